// The user's own register, written by `velmoro-cli aggiorna`, and the choice
// between it and the shipped one.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace velmoro::registry {

// $XDG_DATA_HOME/velmoro/comuni.db, by default ~/.local/share/velmoro/comuni.db;
// %APPDATA%\Velmoro\comuni.db on Windows. Nothing when neither the variable nor
// the home folder is known.
std::optional<std::filesystem::path> UserRegisterFile();

// The user's register when it is there and newer than the shipped one (or the
// shipped one is not there), else the shipped one.
std::filesystem::path PreferUserRegister(const std::filesystem::path& shipped,
                                         const std::optional<std::filesystem::path>& user);

// The folder of the shipped supplement files (variazioni.csv and the others):
// beside the executable, then the installed data folder as seen from the
// executable's folder, then the configured one. Nothing when none holds them.
std::optional<std::filesystem::path> LocateSupplements(const std::filesystem::path& executableDir);

}  // namespace velmoro::registry
