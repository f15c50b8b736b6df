// A small municipality register made by the tests in a folder of their own.
#include "fixture_register.h"

#include <sqlite3.h>

#include <stdexcept>

namespace velmoro::ui::testing {

const std::vector<FixtureRow>& StandardRows() {
    static const std::vector<FixtureRow> rows = {
        {"ROMA", "RM", "H501"},
        {"ROMAGNANO SESIA", "NO", "H498"},
        {"ROMANO D'EZZELINO", "VI", "H512"},
        {"RONCO SCRIVIA", "GE", "H536"},
        {"ROVIGO", "RO", "H620"},
        {"RUFINA", "FI", "H635"},
        {"CANTU'", "CO", "B639"},
        {"CASTRO", "BG", "C337"},
        {"CASTRO", "LE", "M261"},
        {"FORLI'", "FC", "D704"},
    };
    return rows;
}

std::filesystem::path WriteRegister(const std::filesystem::path& folder,
                                    const std::vector<FixtureRow>& rows) {
    const std::filesystem::path file = folder / "comuni.db";
    std::filesystem::remove(file);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot create " + file.string());
    }
    const char* create = "create table comuni1 (comune text, provincia text, codice text)";
    sqlite3_stmt* insert = nullptr;
    bool ok = sqlite3_exec(db, create, nullptr, nullptr, nullptr) == SQLITE_OK &&
              sqlite3_prepare_v2(db, "insert into comuni1 values (?, ?, ?)", -1, &insert,
                                 nullptr) == SQLITE_OK;
    for (const FixtureRow& row : rows) {
        if (!ok) {
            break;
        }
        sqlite3_bind_text(insert, 1, row.comune.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 2, row.provincia.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(insert, 3, row.codice.c_str(), -1, SQLITE_TRANSIENT);
        ok = sqlite3_step(insert) == SQLITE_DONE && sqlite3_reset(insert) == SQLITE_OK;
    }
    sqlite3_finalize(insert);
    sqlite3_close(db);
    if (!ok) {
        throw std::runtime_error("cannot fill " + file.string());
    }
    return file;
}

}  // namespace velmoro::ui::testing
