// The municipality table read once into memory, for runs over many codes or persons.
#include "register/loaded_register.h"

#include "register/sqlite_handles.h"
#include "rules/birthplace.h"

namespace velmoro::registry {

LoadedRegister::LoadedRegister(const std::filesystem::path& dataFile) {
    {
        const Connection connection(dataFile);
        const bool periods = HasPeriods(connection);
        Statement statement(connection,
                            periods ? "select comune, provincia, codice, dal, al from comuni1"
                                    : "select comune, provincia, codice from comuni1");
        while (statement.Step()) {
            MunicipalityRow row{rules::Utf8ToText(statement.ColumnText(0)),
                                rules::Utf8ToText(statement.ColumnText(1)),
                                rules::Utf8ToText(statement.ColumnText(2)),
                                {},
                                {}};
            if (periods) {
                row.dal = rules::Utf8ToText(statement.ColumnText(3));
                row.al = rules::Utf8ToText(statement.ColumnText(4));
            }
            rows_.push_back(std::move(row));
        }
    }
    // The rows stay where they are from here on; the indexes point into them.
    byName_.reserve(rows_.size());
    byCode_.reserve(rows_.size());
    for (const MunicipalityRow& row : rows_) {
        byName_[row.comune].push_back(&row);
        const rules::Period period{row.dal, row.al};
        const auto [code, added] = byCode_.try_emplace(row.codice, Code{{}, period});
        code->second.rows.push_back(&row);
        if (!added) {
            code->second.life = rules::SpanOfBoth(code->second.life, period);
        }
    }
}

rules::NameMatch LoadedRegister::FindByName(const Text& name, rules::Date birthDate) {
    const auto entry = byName_.find(std::string_view(name));
    if (entry == byName_.end()) {
        return {};
    }
    std::vector<rules::NameCandidate> candidates;
    candidates.reserve(entry->second.size());
    for (const MunicipalityRow* row : entry->second) {
        candidates.push_back({row, byCode_.find(std::string_view(row->codice))->second.life});
    }
    return rules::ChooseByName(candidates, birthDate);
}

rules::CodeMatch LoadedRegister::FindByCode(const Text& code, rules::Date birthDate) {
    const auto entry = byCode_.find(std::string_view(code));
    if (entry == byCode_.end()) {
        return {};
    }
    return rules::ChooseByCode(entry->second.rows, birthDate);
}

}  // namespace velmoro::registry
