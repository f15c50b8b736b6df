// velmoro-cli: runs one request of the command line.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string_view>
#include <vector>

#include "rules/dates.h"

namespace velmoro::cli {

// Exit codes of the tool.
enum ExitCode : int {
    Success = 0,
    Failed = 1,  // invalid data, wrong code or VAT number, a batch line that failed
    PlaceNotFound = 2,
    PlaceAmbiguous = 3,
    RegisterFailed = 4,
    UsageError = 64,
    InputUnreadable = 66,
    OutputFailed = 74,
    Unexpected = 70,
};

struct Environment {
    std::FILE* in = stdin;
    bool inputOpen = true;  // false when the program started without a standard input
    std::FILE* out = stdout;
    std::FILE* err = stderr;
    std::filesystem::path executableDir;  // where comuni.db is looked for after the working dir
    rules::Date today;
};

// Runs the arguments that follow the program name and gives the exit code.
int RunTool(const std::vector<std::string_view>& arguments, const Environment& environment);

}  // namespace velmoro::cli
