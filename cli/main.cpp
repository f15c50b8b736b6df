// velmoro-cli: fiscal codes and VAT numbers from the command line.
#include <cstdio>
#include <ctime>
#include <exception>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

#include "cli/tool.h"

namespace {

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

// Today's local date.
velmoro::rules::Date Today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return velmoro::rules::Date{std::chrono::year(local.tm_year + 1900),
                                std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                                std::chrono::day(static_cast<unsigned>(local.tm_mday))};
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
        velmoro::cli::Environment environment;
        environment.executableDir = ExecutableDir(argc > 0 ? argv[0] : nullptr);
        environment.today = Today();
        return velmoro::cli::RunTool(arguments, environment);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "velmoro-cli: errore inatteso: %s\n", error.what());
        return velmoro::cli::Unexpected;
    }
}
