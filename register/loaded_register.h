// The municipality table read once into memory, for runs over many codes or persons.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "register/municipality_register.h"
#include "rules/place_lookup.h"

namespace velmoro::registry {

// Opens the data file once, reads comuni1 in table order and closes it again.
// Lookups answer as the register's statements do: the number of rows that
// match and the first of them in table order. Failures throw RegisterError.
class LoadedRegister : public rules::PlaceLookup {
  public:
    explicit LoadedRegister(const std::filesystem::path& dataFile);

    rules::NameMatch FindByName(const Text& name) override;
    rules::CodeMatch FindByCode(const Text& code) override;

    std::size_t RowCount() const { return rows_.size(); }

  private:
    struct Matches {
        int count = 0;
        std::size_t first = 0;
    };
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    using Index = std::unordered_map<std::string, Matches, Hash, std::equal_to<>>;

    std::vector<MunicipalityRow> rows_;
    Index byName_;
    Index byCode_;
};

}  // namespace velmoro::registry
