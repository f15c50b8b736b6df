// A small municipality register made by the tests in a folder of their own.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace velmoro::ui::testing {

// One row of comuni1, in UTF-8 as the data file holds it.
struct FixtureRow {
    std::string comune;
    std::string provincia;
    std::string codice;
};

// The rows most window tests use: ROMA (H501, RM) and longer names beginning
// with ROMA, six names with R, three with C of which CASTRO twice, names with
// an apostrophe inside and at the end.
const std::vector<FixtureRow>& StandardRows();

// Writes comuni.db with the table comuni1 and the given rows into the folder.
std::filesystem::path WriteRegister(const std::filesystem::path& folder,
                                    const std::vector<FixtureRow>& rows = StandardRows());

}  // namespace velmoro::ui::testing
