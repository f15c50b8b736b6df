// Fiscal codes for the benchmarks: plausible persons born in the places of comuni.db.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "register/municipality_register.h"
#include "rules/dates.h"

namespace velmoro::bench {

inline constexpr rules::Date Today =
    std::chrono::year{2026} / std::chrono::month{12} / std::chrono::day{24};

// Every row of the data file, in table order, its texts as stored (the
// shipped names are plain ASCII).
std::vector<registry::MunicipalityRow> ReadPlaces(const std::filesystem::path& dataFile);

// Every cadastral code of the data file, each once, in table order.
std::vector<std::string> PlaceCodes(const std::filesystem::path& dataFile);

// `count` codes over the given places, the same on every run: most correct,
// about one in ten with a wrong check character and one in twenty with
// omocodia letters.
std::vector<std::string> SampleCodes(const std::vector<std::string>& placeCodes, std::size_t count);

// `count` rows "cognome;nome;datanasc;sesso;comune" of persons born before
// Today in the given places, while the row's name was the place's, the same on every run; with
// `declaredCode`, a sixth cell with the code they declare: mostly their own, about one in ten with
// one wrong character and one in twenty an omocodia variant.
std::vector<std::string> SamplePersons(const std::vector<registry::MunicipalityRow>& places,
                                       std::size_t count, bool declaredCode);

}  // namespace velmoro::bench
