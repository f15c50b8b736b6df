// Runs the built velmoro-cli as a user would, with its output captured.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/process.h"

namespace velmoro::testing {

using ToolRun = ProcessRun;

// Runs `program` with these arguments in `workingDir` (the current one when
// empty), feeding `input` to its standard input, or leaving it not open.
ToolRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                   const std::string& input = {}, const std::filesystem::path& workingDir = {},
                   bool inputOpen = true);

// Runs the built tool with these arguments in `workingDir`, feeding `input` to its
// standard input.
ToolRun RunTool(const std::vector<std::string>& arguments, const std::string& input = {},
                const std::filesystem::path& workingDir = {});

// Runs the built tool with its standard input not open at all.
ToolRun RunToolWithoutInput(const std::vector<std::string>& arguments);

// The lines of a text, without their ends.
std::vector<std::string> Lines(const std::string& text);

}  // namespace velmoro::testing
