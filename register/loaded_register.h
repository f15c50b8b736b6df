// The municipality table read once into memory, for runs over many codes or persons.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "register/municipality_register.h"
#include "rules/birthplace.h"
#include "rules/place_lookup.h"

namespace velmoro::registry {

// Opens the data file once, reads comuni1 in table order and closes it again.
// Lookups choose the place for the birth date as the register does, by the
// rules of rules/birthplace.h. Failures throw RegisterError.
//
// A cadastral code is a letter and three digits, so the rows of a code are
// found in a flat table indexed by them, with no hashing; a code of another
// form (no shipped one is) goes through a map.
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
    // The rows of one code: a run of codeRows_, in table order.
    struct CodeRows {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    static constexpr std::size_t CodeSlots = 26 * 1000;

    // The slot of a code: its letter and number for a letter and three
    // digits, past CodeSlots for another form; -1 when the table lacks it.
    std::ptrdiff_t SlotOf(std::string_view code) const;

    std::vector<MunicipalityRow> rows_;
    std::vector<CodeRows> codes_;  // CodeSlots slots, then the codes of other forms
    std::vector<const MunicipalityRow*> codeRows_;
    std::unordered_map<std::string, std::size_t, Hash, std::equal_to<>> otherCodes_;
    // A name's rows in table order, with the lives of their codes, and the
    // name's periods joined. Names compare as SQLite's NOCASE does: ASCII
    // letters without case.
    struct Name {
        Text name;  // ASCII letters in capitals
        std::vector<rules::NameCandidate> candidates;
        std::vector<rules::Period> periods;
    };
    // The name's entry, or nullptr.
    const Name* FindName(std::string_view name) const;

    std::vector<Name> names_;
    // Open addressing over names_: index + 1, 0 for an empty slot; a power of two long.
    std::vector<std::uint32_t> nameSlots_;
};

}  // namespace velmoro::registry
