// The municipality table read once into memory, for runs over many codes or persons.
#include "register/loaded_register.h"

#include <algorithm>
#include <span>

#include "register/sqlite_handles.h"
#include "register/stored_row.h"

namespace velmoro::registry {

namespace {

// The slot of a letter and three digits, or -1 for a code of another form.
std::ptrdiff_t FlatSlot(std::string_view code) {
    if (code.size() != 4 || code[0] < 'A' || code[0] > 'Z') {
        return -1;
    }
    int number = 0;
    for (std::size_t i = 1; i < 4; ++i) {
        if (code[i] < '0' || code[i] > '9') {
            return -1;
        }
        number = number * 10 + (code[i] - '0');
    }
    return (code[0] - 'A') * 1000 + number;
}

// A name as the lookups compare it: ASCII letters without case, as SQLite's
// NOCASE, every other byte as it is.
void FoldName(std::string_view name, Text& folded) {
    folded.assign(name);
    for (char& c : folded) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
}

}  // namespace

LoadedRegister::LoadedRegister(const std::filesystem::path& dataFile) {
    {
        const Connection connection(dataFile);
        const bool periods = HasPeriods(connection);
        Statement statement(
            connection, periods ? "select comune, provincia, codice, dal, al, rowid from comuni1"
                                : "select comune, provincia, codice, rowid from comuni1");
        while (statement.Step()) {
            rows_.push_back(ReadStoredRow(statement, 0, periods, periods ? 5 : 3, connection));
        }
        connection.ConfirmUnchanged();
    }
    // The rows stay where they are from here on; the indexes point into them.
    codes_.resize(CodeSlots);
    std::vector<std::size_t> slotOfRow(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        std::ptrdiff_t slot = FlatSlot(rows_[i].codice);
        if (slot < 0) {
            const auto [other, added] = otherCodes_.try_emplace(rows_[i].codice, codes_.size());
            if (added) {
                codes_.emplace_back();
            }
            slot = static_cast<std::ptrdiff_t>(other->second);
        }
        slotOfRow[i] = static_cast<std::size_t>(slot);
        ++codes_[slotOfRow[i]].count;
    }
    std::uint32_t first = 0;
    for (CodeRows& code : codes_) {
        code.first = first;
        first += code.count;
        code.count = 0;
    }
    codeRows_.resize(rows_.size());
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        CodeRows& code = codes_[slotOfRow[i]];
        codeRows_[code.first + code.count++] = &rows_[i];
    }

    // The life of each code: from the start of its first period to the end of its last.
    std::vector<rules::Period> lives(codes_.size());
    for (std::size_t slot = 0; slot < codes_.size(); ++slot) {
        const CodeRows& code = codes_[slot];
        for (std::uint32_t i = 0; i < code.count; ++i) {
            const MunicipalityRow& row = *codeRows_[code.first + i];
            const rules::Period period{row.dal, row.al};
            lives[slot] = i == 0 ? period : rules::SpanOfBoth(lives[slot], period);
        }
    }
    std::unordered_map<Text, std::size_t> nameIndex;
    Text folded;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        FoldName(rows_[i].comune, folded);
        const auto [entry, added] = nameIndex.try_emplace(folded, names_.size());
        if (added) {
            names_.push_back({folded, {}, {}});
        }
        names_[entry->second].candidates.push_back({&rows_[i], lives[slotOfRow[i]]});
    }
    std::size_t slots = 16;
    while (slots < names_.size() * 2) {
        slots *= 2;
    }
    nameSlots_.assign(slots, 0);
    for (std::size_t index = 0; index < names_.size(); ++index) {
        Name& name = names_[index];
        std::vector<rules::Period> periods;
        for (const rules::NameCandidate& candidate : name.candidates) {
            periods.push_back({candidate.row->dal, candidate.row->al});
        }
        name.periods = rules::JoinedPeriods(periods);
        std::size_t slot = std::hash<std::string_view>{}(name.name) & (slots - 1);
        while (nameSlots_[slot] != 0) {
            slot = (slot + 1) & (slots - 1);
        }
        nameSlots_[slot] = static_cast<std::uint32_t>(index + 1);
    }
}

const LoadedRegister::Name* LoadedRegister::FindName(std::string_view asked) const {
    thread_local Text name;
    FoldName(asked, name);
    const std::size_t mask = nameSlots_.size() - 1;
    for (std::size_t slot = std::hash<std::string_view>{}(name)&mask; nameSlots_[slot] != 0;
         slot = (slot + 1) & mask) {
        const Name& entry = names_[nameSlots_[slot] - 1];
        if (entry.name == name) {
            return &entry;
        }
    }
    return nullptr;
}

std::ptrdiff_t LoadedRegister::SlotOf(std::string_view code) const {
    const std::ptrdiff_t slot = FlatSlot(code);
    if (slot >= 0) {
        return slot;
    }
    const auto other = otherCodes_.find(code);
    return other == otherCodes_.end() ? -1 : static_cast<std::ptrdiff_t>(other->second);
}

rules::NameMatch LoadedRegister::FindByName(const Text& name, rules::Date birthDate) {
    const Name* entry = FindName(name);
    if (entry == nullptr) {
        return {};
    }
    return rules::ChooseByName(entry->candidates, entry->periods, birthDate);
}

rules::CodeMatch LoadedRegister::FindByCode(const Text& code, rules::Date birthDate) {
    const std::ptrdiff_t slot = SlotOf(code);
    if (slot < 0) {
        return {};
    }
    const CodeRows& rows = codes_[static_cast<std::size_t>(slot)];
    return rules::ChooseByCode(
        std::span<const MunicipalityRow* const>(codeRows_.data() + rows.first, rows.count),
        birthDate);
}

}  // namespace velmoro::registry
