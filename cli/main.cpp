// velmoro-cli: fiscal codes and VAT numbers from the command line.
#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <fcntl.h>
#ifdef _WIN32
#include <io.h>
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <unistd.h>
#endif

#include "cli/tool.h"

namespace {

#ifdef _WIN32

// The folder of the running program, for finding comuni.db beside it.
std::filesystem::path ExecutableDir() {
    std::wstring name(MAX_PATH, L'\0');
    while (true) {
        const DWORD length =
            GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (length == 0) {
            return {};
        }
        if (length < name.size()) {
            name.resize(length);
            return std::filesystem::path(name).parent_path();
        }
        name.resize(name.size() * 2);
    }
}

// A UTF-16 argument as UTF-8, the tool's text.
std::string Utf8(const wchar_t* wide) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, wide, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) {
        return {};
    }
    std::string text(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, text.data(), size, nullptr, nullptr);
    text.pop_back();
    return text;
}

#else

// The folder of the running program, for finding comuni.db beside it.
std::filesystem::path ExecutableDir(const char* argv0) {
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (!error) {
        return self.parent_path();
    }
    const std::filesystem::path invoked = argv0 != nullptr ? argv0 : "";
    if (!invoked.has_parent_path()) {
        return {};
    }
    return std::filesystem::absolute(invoked, error).parent_path();
}

#endif

// Today's local date.
velmoro::rules::Date Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    return velmoro::rules::Date{std::chrono::year(local.tm_year + 1900),
                                std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                std::chrono::day(static_cast<unsigned>(local.tm_mday))};
}

int Run(const std::vector<std::string>& texts, std::filesystem::path executableDir) {
    try {
        const std::vector<std::string_view> arguments(texts.begin(), texts.end());
        velmoro::cli::Environment environment;
        // Asked before anything is opened: the first file opened would
        // otherwise take the free descriptor 0.
#ifdef _WIN32
        environment.inputOpen = _get_osfhandle(0) != -1;
#else
        environment.inputOpen = fcntl(STDIN_FILENO, F_GETFD) >= 0;
#endif
        environment.executableDir = std::move(executableDir);
        environment.today = Today();
        return velmoro::cli::RunTool(arguments, environment);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velmoro-cli: errore inatteso: %s\n", error.what());
        return velmoro::cli::Unexpected;
    }
}

}  // namespace

#ifdef _WIN32

// Windows hands the arguments over in UTF-16 here, whatever the console's code
// page; the streams carry the same bytes as elsewhere (UTF-8, lines ending in
// "\n"), and a console shows them as UTF-8.
int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i) {
        arguments.push_back(Utf8(argv[i]));
    }
    _setmode(_fileno(stdin), _O_BINARY);
    _setmode(_fileno(stdout), _O_BINARY);
    _setmode(_fileno(stderr), _O_BINARY);
    SetConsoleOutputCP(CP_UTF8);
    return Run(arguments, ExecutableDir());
}

#else

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    return Run(arguments, ExecutableDir(argc > 0 ? argv[0] : nullptr));
}

#endif
