// Runs a program the tests built, as a user would, with its streams captured.
#include "support/process.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <cstdio>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "register/sample_database.h"

namespace velmoro::testing {

namespace {

std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

#ifdef _WIN32

constexpr DWORD TimeLimitMilliseconds = 60'000;

// An argument as the UTF-16 that Windows hands over; bytes that are no UTF-8
// are taken in the Windows code page, as a console there would have typed them.
std::wstring Wide(const std::string& text) {
    if (text.empty()) {
        return {};
    }
    const int length = static_cast<int>(text.size());
    UINT codePage = CP_UTF8;
    int size = MultiByteToWideChar(codePage, MB_ERR_INVALID_CHARS, text.data(), length, nullptr, 0);
    if (size == 0) {
        codePage = 1252;
        size = MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0);
    }
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), length, wide.data(), size);
    return wide;
}

// One argument of a command line as the C runtime splits it again: quoted when
// it holds blanks or quotes, backslashes doubled before a quote.
void AppendQuoted(std::wstring& line, const std::wstring& argument) {
    if (!line.empty()) {
        line += L' ';
    }
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += argument;
        return;
    }
    line += L'"';
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line += c;
    }
    line.append(backslashes * 2, L'\\');
    line += L'"';
}

HANDLE OpenInherited(const std::filesystem::path& file, bool write) {
    SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
    return CreateFileW(file.c_str(), write ? GENERIC_WRITE : GENERIC_READ,
                       FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                       write ? CREATE_ALWAYS : OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

int Spawn(const std::filesystem::path& program, const std::vector<std::string>& arguments,
          const std::filesystem::path& inFile, const std::filesystem::path& outFile,
          const std::filesystem::path& errFile, const std::filesystem::path& workingDir,
          bool inputOpen) {
    std::wstring commandLine;
    AppendQuoted(commandLine, program.wstring());
    for (const std::string& argument : arguments) {
        AppendQuoted(commandLine, Wide(argument));
    }
    const HANDLE in = inputOpen ? OpenInherited(inFile, false) : nullptr;
    const HANDLE out = OpenInherited(outFile, true);
    const HANDLE err = OpenInherited(errFile, true);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = in;
    startup.hStdOutput = out;
    startup.hStdError = err;
    PROCESS_INFORMATION process{};
    const std::wstring folder = workingDir.wstring();
    const bool started =
        in != INVALID_HANDLE_VALUE && out != INVALID_HANDLE_VALUE && err != INVALID_HANDLE_VALUE &&
        CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                       folder.empty() ? nullptr : folder.c_str(), &startup, &process);
    for (const HANDLE handle : {in, out, err}) {
        if (handle != nullptr && handle != INVALID_HANDLE_VALUE) {
            CloseHandle(handle);
        }
    }
    if (!started) {
        std::fprintf(stderr, "cannot start %ls: Windows error %lu\n", program.c_str(),
                     GetLastError());
        return -1;
    }
    DWORD exitCode = 0;
    int result = -1;
    if (WaitForSingleObject(process.hProcess, TimeLimitMilliseconds) == WAIT_OBJECT_0 &&
        GetExitCodeProcess(process.hProcess, &exitCode)) {
        result = static_cast<int>(exitCode);
    } else {
        TerminateProcess(process.hProcess, 1);
        WaitForSingleObject(process.hProcess, INFINITE);
    }
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return result;
}

#else

constexpr rlim_t OutputLimit = 16 << 20;
constexpr rlim_t ProcessorSeconds = 60;

int Spawn(const std::filesystem::path& program, const std::vector<std::string>& arguments,
          const std::filesystem::path& inFile, const std::filesystem::path& outFile,
          const std::filesystem::path& errFile, const std::filesystem::path& workingDir,
          bool inputOpen) {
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
        // A program caught in a loop is stopped, and its test fails, before its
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
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

#endif

}  // namespace

ProcessRun RunProcess(const std::filesystem::path& program,
                      const std::vector<std::string>& arguments, const std::string& input,
                      const std::filesystem::path& workingDir, bool inputOpen) {
    // The captured streams live in a folder of their own, so that a test's
    // folder holds only what the test put there.
    const TemporaryFolder streams;
    const auto inFile = streams / "in";
    const auto outFile = streams / "out";
    const auto errFile = streams / "err";
    WriteBytes(inFile, input);
    ProcessRun run;
    run.exitCode = Spawn(program, arguments, inFile, outFile, errFile, workingDir, inputOpen);
    run.out = ReadAll(outFile);
    run.err = ReadAll(errFile);
    return run;
}

}  // namespace velmoro::testing
