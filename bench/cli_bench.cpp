// Batch verification through the tool: `velmoro-cli verifica -` reading a
// million codes from a file, its output thrown away.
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

#include "sample_codes.h"

namespace velmoro::bench {
namespace {

namespace fs = std::filesystem;

constexpr std::size_t BatchSize = 1'000'000;

// The batch file, written once per run of the benchmarks and removed at exit.
const fs::path& BatchFile() {
    static const fs::path file = [] {
        std::string pattern = (fs::temp_directory_path() / "velmoro-codes-XXXXXX").string();
        const int fd = mkstemp(pattern.data());
        if (fd < 0) {
            throw std::runtime_error("cannot create " + pattern);
        }
        close(fd);
        std::ofstream out(pattern, std::ios::binary);
        for (const std::string& code : SampleCodes(PlaceCodes(VELMORO_COMUNI_DB), BatchSize)) {
            out << code << '\n';
        }
        static const struct Remover {
            std::string path;
            ~Remover() { std::remove(path.c_str()); }
        } remover{pattern};
        return fs::path(pattern);
    }();
    return file;
}

// Runs the tool with the file as its standard input; the exit status.
int VerifyBatch(const fs::path& codes) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, codes.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    std::string program = VELMORO_CLI;
    std::string dataOption = "--dati";
    std::string dataFile = VELMORO_COMUNI_DB;
    std::string command = "verifica";
    std::string fromInput = "-";
    char* argv[] = {program.data(), dataOption.data(), dataFile.data(),
                    command.data(), fromInput.data(),  nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv, environ);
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

void VerifyBatchThroughTool(benchmark::State& state) {
    const fs::path& codes = BatchFile();
    const double cpuBefore = ChildCpuSeconds();
    int status = 0;
    double seconds = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        status = VerifyBatch(codes);
        const double elapsed =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(elapsed);
        seconds += elapsed;
        if (status < 0 || status > 1) {
            state.SkipWithError("velmoro-cli verifica - failed");
            break;
        }
    }
    const double cpu = ChildCpuSeconds() - cpuBefore;
    const double iterations = static_cast<double>(state.iterations());
    state.counters["codes/s"] = static_cast<double>(BatchSize) * iterations / seconds;
    state.counters["cpu_s"] = cpu / iterations;
    state.counters["exit"] = status;
}
BENCHMARK(VerifyBatchThroughTool)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace velmoro::bench
