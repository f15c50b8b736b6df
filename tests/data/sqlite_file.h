// Read-only access to a comuni.db for the data tests: a few queries, rows as text.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

namespace velmoro::data::testing {

using Row = std::vector<std::string>;

class SqliteFile {
  public:
    explicit SqliteFile(const std::filesystem::path& file);
    ~SqliteFile();
    SqliteFile(const SqliteFile&) = delete;
    SqliteFile& operator=(const SqliteFile&) = delete;

    // Every row of a statement, each column as text; `parameters` are bound in order.
    std::vector<Row> Query(const std::string& sql, const std::vector<std::string>& parameters = {});

  private:
    sqlite3* db_ = nullptr;
};

}  // namespace velmoro::data::testing
