// The municipality table read once into memory, for runs over many codes or persons.
#include "register/loaded_register.h"

#include "register/sqlite_handles.h"

namespace velmoro::registry {

LoadedRegister::LoadedRegister(const std::filesystem::path& dataFile) {
    {
        const Connection connection(dataFile);
        Statement statement(connection, "select comune, provincia, codice from comuni1");
        while (statement.Step()) {
            rows_.push_back({rules::Utf8ToText(statement.ColumnText(0)),
                             rules::Utf8ToText(statement.ColumnText(1)),
                             rules::Utf8ToText(statement.ColumnText(2))});
        }
    }
    byName_.reserve(rows_.size());
    byCode_.reserve(rows_.size());
    const auto add = [](Index& index, const Text& key, std::size_t row) {
        ++index.try_emplace(key, Matches{0, row}).first->second.count;
    };
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        add(byName_, rows_[row].comune, row);
        add(byCode_, rows_[row].codice, row);
    }
}

rules::NameMatch LoadedRegister::FindByName(const Text& name) {
    rules::NameMatch match;
    if (const auto entry = byName_.find(std::string_view(name)); entry != byName_.end()) {
        const MunicipalityRow& row = rows_[entry->second.first];
        match.rowCount = entry->second.count;
        match.codice = row.codice;
        match.provincia = row.provincia;
    }
    return match;
}

rules::CodeMatch LoadedRegister::FindByCode(const Text& code) {
    rules::CodeMatch match;
    if (const auto entry = byCode_.find(std::string_view(code)); entry != byCode_.end()) {
        const MunicipalityRow& row = rows_[entry->second.first];
        match.rowCount = entry->second.count;
        match.comune = row.comune;
        match.provincia = row.provincia;
    }
    return match;
}

}  // namespace velmoro::registry
