// The register's one failure type, and the folders a missing data file was looked for in.
#include "register/register_error.h"

#include <utility>

namespace velmoro::registry {

namespace fs = std::filesystem;

namespace {

// The last search: the plain name it gave and the folders it looked in.
struct LastSearch {
    fs::path plainName;
    std::vector<fs::path> folders;
};

LastSearch& Last() {
    static LastSearch search;
    return search;
}

}  // namespace

void RememberPlacesLookedIn(const fs::path& plainName, std::vector<fs::path> folders) {
    Last() = {plainName, std::move(folders)};
}

std::vector<fs::path> PlacesLookedIn(const fs::path& file) {
    const LastSearch& last = Last();
    if (last.folders.empty() || file != last.plainName) {
        return {};
    }
    return last.folders;
}

}  // namespace velmoro::registry
