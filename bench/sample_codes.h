// Fiscal codes for the benchmarks: plausible persons born in the places of comuni.db.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "rules/dates.h"

namespace velmoro::bench {

inline constexpr rules::Date Today =
    std::chrono::year{2026} / std::chrono::month{12} / std::chrono::day{24};

// Every cadastral code of the data file, each once, in table order.
std::vector<std::string> PlaceCodes(const std::filesystem::path& dataFile);

// `count` codes over the given places, the same on every run: most correct,
// about one in ten with a wrong check character and one in twenty with
// omocodia letters.
std::vector<std::string> SampleCodes(const std::vector<std::string>& placeCodes, std::size_t count);

}  // namespace velmoro::bench
