// Small comuni1 data files made by the tests in a temporary folder.
#include "register/sample_database.h"

#include <sqlite3.h>
#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace velmoro::testing {

TemporaryFolder::TemporaryFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "velmoro-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
}

void RunSql(const std::filesystem::path& file, std::string_view sql) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + file.string());
    }
    char* error = nullptr;
    const std::string statements(sql);
    if (sqlite3_exec(db, statements.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error != nullptr ? error : "unknown error";
        sqlite3_free(error);
        sqlite3_close(db);
        throw std::runtime_error(message);
    }
    sqlite3_close(db);
}

namespace {

std::string Quoted(std::string_view text) {
    std::string quoted = "'";
    for (const char c : text) {
        quoted += c;
        if (c == '\'') {
            quoted += '\'';
        }
    }
    return quoted + "'";
}

}  // namespace

void WriteDataFile(const std::filesystem::path& file, const std::vector<StoredRow>& rows) {
    std::string sql =
        "PRAGMA journal_mode=DELETE; BEGIN; "
        "CREATE TABLE comuni1 (comune TEXT, provincia TEXT, codice TEXT);";
    for (const StoredRow& row : rows) {
        sql += "INSERT INTO comuni1 VALUES (" + Quoted(row.comune) + ", " + Quoted(row.provincia) +
               ", " + Quoted(row.codice) + ");";
    }
    sql += "COMMIT;";
    RunSql(file, sql);
}

void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

FolderState ReadFolderState(const std::filesystem::path& folder) {
    FolderState state;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        FileState file;
        file.modified = entry.last_write_time();
        std::ifstream in(entry.path(), std::ios::binary);
        file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        state.emplace(entry.path().filename().string(), std::move(file));
    }
    return state;
}

}  // namespace velmoro::testing
