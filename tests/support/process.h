// Runs a program the tests built, as a user would, with its streams captured.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velmoro::testing {

struct ProcessRun {
    int exitCode = -1;  // -1 when it could not start or did not end by itself
    std::string out;
    std::string err;
};

// Runs `program` with these arguments (UTF-8) in `workingDir` (the current one
// when empty), feeding `input` to its standard input, or leaving the standard
// input not open when `inputOpen` is false. A program caught in a loop is
// stopped before its output fills the disk.
ProcessRun RunProcess(const std::filesystem::path& program,
                      const std::vector<std::string>& arguments, const std::string& input = {},
                      const std::filesystem::path& workingDir = {}, bool inputOpen = true);

}  // namespace velmoro::testing
