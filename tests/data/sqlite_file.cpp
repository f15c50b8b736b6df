// Read-only access to a comuni.db for the data tests.
#include "sqlite_file.h"

namespace velmoro::data::testing {

SqliteFile::SqliteFile(const std::filesystem::path& file) : connection_(file) {}

std::vector<Row> SqliteFile::Query(const std::string& sql,
                                   const std::vector<std::string>& parameters) {
    registry::Statement statement(connection_, sql);
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        statement.BindText(static_cast<int>(i + 1), parameters[i]);
    }
    std::vector<Row> rows;
    while (statement.Step()) {
        Row row;
        for (int column = 0; column < statement.ColumnCount(); ++column) {
            row.emplace_back(statement.ColumnText(column));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace velmoro::data::testing
