// The register's one failure type, and the folders a missing data file was looked for in.
#pragma once

#include <filesystem>
#include <stdexcept>
#include <vector>

namespace velmoro::registry {

// Any failure of the data file or of the database layer. The message names the
// data file and carries SQLite's own text (UTF-8).
class RegisterError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Keeps the folders that a search for the data file looked in without finding
// it, and the plain name it then gave; an empty list when it found the file.
void RememberPlacesLookedIn(const std::filesystem::path& plainName,
                            std::vector<std::filesystem::path> folders);

// The folders that the last search looked in without finding the file, when
// `file` is the plain name it then gave; otherwise none. Messages of a missing
// data file name them.
std::vector<std::filesystem::path> PlacesLookedIn(const std::filesystem::path& file);

}  // namespace velmoro::registry
