// Runs the built velmoro-cli as a user would, with its output captured.
#include "run_tool.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>

#include "register/sample_database.h"

namespace velmoro::testing {

namespace {

constexpr rlim_t OutputLimit = 16 << 20;
constexpr rlim_t ProcessorSeconds = 60;

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

ToolRun RunTool(const std::vector<std::string>& arguments, const std::string& input,
                const std::filesystem::path& workingDir) {
    return RunProgram(VELMORO_CLI_PATH, arguments, input, workingDir);
}

ToolRun RunToolWithoutInput(const std::vector<std::string>& arguments) {
    return RunProgram(VELMORO_CLI_PATH, arguments, {}, {}, false);
}

ToolRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const std::string& input, const std::filesystem::path& workingDir,
                   bool inputOpen) {
    // The captured streams live in a folder of their own, so that a test's
    // folder holds only what the test put there.
    const TemporaryFolder streams;
    const auto inFile = streams / "in";
    const auto outFile = streams / "out";
    const auto errFile = streams / "err";
    WriteBytes(inFile, input);

    std::vector<std::string> argv = {program.string()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    std::vector<char*> argvPointers;
    for (std::string& argument : argv) {
        argvPointers.push_back(argument.data());
    }
    argvPointers.push_back(nullptr);

    const pid_t child = fork();
    if (child < 0) {
        throw std::runtime_error("fork failed");
    }
    if (child == 0) {
        const int in = open(inFile.c_str(), O_RDONLY);
        const int out = open(outFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 ||
            dup2(err, 2) < 0) {
            _exit(127);
        }
        if (!inputOpen) {
            close(0);
        }
        if (!workingDir.empty() && chdir(workingDir.c_str()) != 0) {
            _exit(127);
        }
        // A tool caught in a loop is stopped, and its test fails, before its
        // output fills the disk.
        const rlimit fileSize{OutputLimit, OutputLimit};
        const rlimit processorTime{ProcessorSeconds, ProcessorSeconds};
        if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0 || setrlimit(RLIMIT_CPU, &processorTime) != 0) {
            _exit(127);
        }
        execv(argvPointers[0], argvPointers.data());
        _exit(127);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) {
        throw std::runtime_error("waitpid failed");
    }
    ToolRun run;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.out = ReadAll(outFile);
    run.err = ReadAll(errFile);
    return run;
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

}  // namespace velmoro::testing
