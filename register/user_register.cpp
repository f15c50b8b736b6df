// The user's own register and the shipped supplements.
#include "register/user_register.h"

#include <cstdlib>
#include <system_error>
#include <vector>

namespace velmoro::registry {

namespace fs = std::filesystem;

namespace {

#ifndef _WIN32
std::optional<fs::path> Variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') {
        return std::nullopt;
    }
    return fs::path(value);
}
#endif

}  // namespace

std::optional<fs::path> UserRegisterFile() {
#ifdef _WIN32
    const wchar_t* appData = _wgetenv(L"APPDATA");
    if (appData == nullptr || *appData == L'\0') {
        return std::nullopt;
    }
    return fs::path(appData) / "Velmoro" / "comuni.db";
#else
    // A relative XDG_DATA_HOME is invalid and ignored, as the XDG base
    // directory rules say.
    if (const auto dataHome = Variable("XDG_DATA_HOME"); dataHome && dataHome->is_absolute()) {
        return *dataHome / "velmoro" / "comuni.db";
    }
    if (const auto home = Variable("HOME")) {
        return *home / ".local" / "share" / "velmoro" / "comuni.db";
    }
    return std::nullopt;
#endif
}

fs::path PreferUserRegister(const fs::path& shipped, const std::optional<fs::path>& user) {
    if (!user) {
        return shipped;
    }
    std::error_code error;
    if (!fs::is_regular_file(*user, error)) {
        return shipped;
    }
    const auto userTime = fs::last_write_time(*user, error);
    if (error) {
        return shipped;
    }
    if (!fs::is_regular_file(shipped, error)) {
        return *user;
    }
    const auto shippedTime = fs::last_write_time(shipped, error);
    return error || userTime > shippedTime ? *user : shipped;
}

std::optional<fs::path> LocateSupplements(const fs::path& executableDir) {
    std::vector<fs::path> folders;
    if (!executableDir.empty()) {
        folders.push_back(executableDir);
        folders.push_back((executableDir / VELMORO_DATADIR_FROM_BINDIR).lexically_normal());
    }
    folders.push_back(VELMORO_INSTALL_DATADIR);
    for (const fs::path& folder : folders) {
        std::error_code error;
        if (fs::is_regular_file(folder / "variazioni.csv", error)) {
            return folder;
        }
    }
    return std::nullopt;
}

}  // namespace velmoro::registry
