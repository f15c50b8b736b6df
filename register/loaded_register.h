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
// Lookups choose the place for the birth date as the register does, by the
// rules of rules/birthplace.h. Failures throw RegisterError.
class LoadedRegister : public rules::PlaceLookup {
  public:
    explicit LoadedRegister(const std::filesystem::path& dataFile);
    LoadedRegister(const LoadedRegister&) = delete;
    LoadedRegister& operator=(const LoadedRegister&) = delete;

    rules::NameMatch FindByName(const Text& name, rules::Date birthDate) override;
    rules::CodeMatch FindByCode(const Text& code, rules::Date birthDate) override;

    std::size_t RowCount() const { return rows_.size(); }

  private:
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const {
            return std::hash<std::string_view>{}(text);
        }
    };
    // The rows of one code in table order, and the code's life.
    struct Code {
        std::vector<const MunicipalityRow*> rows;
        rules::Period life;
    };

    std::vector<MunicipalityRow> rows_;
    std::unordered_map<std::string, std::vector<const MunicipalityRow*>, Hash, std::equal_to<>>
        byName_;
    std::unordered_map<std::string, Code, Hash, std::equal_to<>> byCode_;
};

}  // namespace velmoro::registry
