// The tool's batch commands, each reading a file as its standard input, its
// output thrown away: verifica -, calcola --csv -, confronta --csv -, varianti -.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "sample_codes.h"

namespace velmoro::bench {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t CodeBatch = 1'000'000;
constexpr std::size_t PersonBatch = 1'000'000;
constexpr std::size_t VariantsBatch = 200'000;

// A batch file written once per run of the benchmarks and removed at exit.
class BatchFile {
  public:
    explicit BatchFile(const std::vector<std::string>& lines) {
        std::string pattern = (fs::temp_directory_path() / "velmoro-batch-XXXXXX").string();
        const int fd = mkstemp(pattern.data());
        if (fd < 0) {
            throw std::runtime_error("cannot create " + pattern);
        }
        close(fd);
        std::ofstream out(pattern, std::ios::binary);
        for (const std::string& line : lines) {
            out << line << '\n';
        }
        path_ = pattern;
    }
    ~BatchFile() { std::remove(path_.c_str()); }
    BatchFile(const BatchFile&) = delete;
    BatchFile& operator=(const BatchFile&) = delete;

    const fs::path& Path() const { return path_; }

  private:
    fs::path path_;
};

const BatchFile& Codes() {
    static const BatchFile file(SampleCodes(PlaceCodes(VELMORO_COMUNI_DB), CodeBatch));
    return file;
}

const BatchFile& VariantCodes() {
    static const BatchFile file(SampleCodes(PlaceCodes(VELMORO_COMUNI_DB), VariantsBatch));
    return file;
}

const BatchFile& Persons() {
    static const BatchFile file(SamplePersons(ReadPlaces(VELMORO_COMUNI_DB), PersonBatch, false));
    return file;
}

const BatchFile& DeclaringPersons() {
    static const BatchFile file(SamplePersons(ReadPlaces(VELMORO_COMUNI_DB), PersonBatch, true));
    return file;
}

// Runs the tool with the file as its standard input; the exit status.
int RunBatch(const std::vector<std::string>& command, const fs::path& input) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> arguments = {VELMORO_CLI, "--dati", VELMORO_COMUNI_DB};
    arguments.insert(arguments.end(), command.begin(), command.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

double ChildCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Times whole runs of the tool; "lines/s" is the rate of input lines.
void ThroughTool(benchmark::State& state, const std::vector<std::string>& command,
                 const BatchFile& (*input)(), std::size_t lines) {
    const fs::path& file = input().Path();
    const double cpuBefore = ChildCpuSeconds();
    int status = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        status = RunBatch(command, file);
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
        if (status < 0 || status > 1) {
            state.SkipWithError("the tool failed");
            break;
        }
    }
    const double cpu = ChildCpuSeconds() - cpuBefore;
    const double iterations = static_cast<double>(state.iterations());
    state.counters["lines/s"] = static_cast<double>(lines) * iterations / seconds;
    state.counters["cpu_s"] = cpu / iterations;
    state.counters["exit"] = status;
}

void VerifyBatchThroughTool(benchmark::State& state) {
    ThroughTool(state, {"verifica", "-"}, &Codes, CodeBatch);
}
void ComputeCsvThroughTool(benchmark::State& state) {
    ThroughTool(state, {"calcola", "--csv", "-"}, &Persons, PersonBatch);
}
void CompareCsvThroughTool(benchmark::State& state) {
    ThroughTool(state, {"confronta", "--csv", "-"}, &DeclaringPersons, PersonBatch);
}
void VariantsBatchThroughTool(benchmark::State& state) {
    ThroughTool(state, {"varianti", "-"}, &VariantCodes, VariantsBatch);
}

BENCHMARK(VerifyBatchThroughTool)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(ComputeCsvThroughTool)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(CompareCsvThroughTool)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(VariantsBatchThroughTool)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
}  // namespace velmoro::bench
