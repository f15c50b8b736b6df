// Read-only access to a comuni.db for the data tests: a few queries, rows as text.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "register/sqlite_handles.h"

namespace velmoro::data::testing {

using Row = std::vector<std::string>;

// Through the register's own handles; every failure throws RegisterError.
class SqliteFile {
  public:
    explicit SqliteFile(const std::filesystem::path& file);

    // Every row of a statement, each column as text (NULL as empty);
    // `parameters` are bound in order.
    std::vector<Row> Query(const std::string& sql, const std::vector<std::string>& parameters = {});

  private:
    registry::Connection connection_;
};

}  // namespace velmoro::data::testing
