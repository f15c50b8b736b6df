// Fiscal codes for the benchmarks: plausible persons born in the places of comuni.db.
#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <unordered_map>
#include <vector>

#include "rules/dates.h"
#include "rules/place_lookup.h"

namespace velmoro::bench {

inline constexpr rules::Date Today =
    std::chrono::year{2026} / std::chrono::month{12} / std::chrono::day{24};

struct Place {
    std::string comune;
    std::string provincia;
    std::string codice;
};

// Every place of the data file, in table order.
std::vector<Place> ReadPlaces(const std::filesystem::path& dataFile);

// Every cadastral code of the data file, in table order.
std::vector<std::string> PlaceCodes(const std::filesystem::path& dataFile);

// The places held in memory, looked up by name and by code.
class InMemoryPlaces : public rules::PlaceLookup {
  public:
    explicit InMemoryPlaces(const std::filesystem::path& dataFile);
    rules::NameMatch FindByName(const rules::Text& name) override;
    rules::CodeMatch FindByCode(const rules::Text& code) override;

  private:
    std::unordered_map<std::string, Place> byName_;
    std::unordered_map<std::string, Place> byCode_;
};

// `count` codes over the given places, the same on every run: most correct,
// about one in ten with a wrong check character and one in twenty with
// omocodia letters.
std::vector<std::string> SampleCodes(const std::vector<std::string>& placeCodes, std::size_t count);

// `count` rows "cognome;nome;datanasc;sesso;comune" of persons born before
// Today in the given places, the same on every run; with `declaredCode`, a
// sixth cell with the code they declare: mostly their own, about one in ten
// with one wrong character and one in twenty an omocodia variant.
std::vector<std::string> SamplePersons(const std::vector<Place>& places, std::size_t count,
                                       bool declaredCode);

}  // namespace velmoro::bench
