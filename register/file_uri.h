// The "file:" URI through which SQLite opens a data file, for POSIX and Windows paths.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace velmoro::registry {

enum class PathStyle { Posix, Windows };

#ifdef _WIN32
inline constexpr PathStyle HostPathStyle = PathStyle::Windows;
#else
inline constexpr PathStyle HostPathStyle = PathStyle::Posix;
#endif

// The URI of the file named `path` (UTF-8), without a query. Every byte outside the
// unreserved set is percent-encoded, so that "?", "#" and "%" in a folder name keep
// their meaning. Windows paths take slashes for backslashes; a drive letter ("C:\..."),
// a UNC share ("\\server\share\...") and a "\\?\" long path are absolute.
std::string FileUri(std::string_view path, PathStyle style);

// The path as UTF-8 text, as SQLite and the messages want it, on every platform.
std::string PathText(const std::filesystem::path& path);

// The path named by UTF-8 text (a command-line argument), on every platform.
std::filesystem::path PathFromText(std::string_view text);

}  // namespace velmoro::registry
