// Runs the built velmoro-cli as a user would, with its output captured.
#include "run_tool.h"

#include <sstream>

namespace velmoro::testing {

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
    return RunProcess(program, arguments, input, workingDir, inputOpen);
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
