// One row of comuni1 read from a statement, with the checks of its cells.
#pragma once

#include <string_view>
#include <vector>

#include "register/place_code.h"
#include "register/sqlite_handles.h"
#include "rules/period.h"
#include "rules/place_lookup.h"

namespace velmoro::registry {

// Reads the row whose columns comune, provincia, codice (and, with periods,
// dal and al) start at column `first`, the row's rowid at `rowidColumn`. A
// row whose codice is not a capital letter and three digits, whose comune or
// provincia is not text, or whose dal or al is neither empty nor a date
// YYYY-MM-DD, is a failure of the data file: it throws RegisterError naming
// the file and the row.
// With `days`, its dal and al also as day numbers (as DayPeriodOf reads them).
rules::MunicipalityRow ReadStoredRow(const Statement& statement, int first, bool periods,
                                     int rowidColumn, const Connection& connection,
                                     rules::DayPeriod* days = nullptr);
// The same into `row`, whose texts are replaced (and left partly written when
// it throws).
void ReadStoredRow(const Statement& statement, int first, bool periods, int rowidColumn,
                   const Connection& connection, rules::MunicipalityRow& row,
                   rules::DayPeriod* days);

// Whether the data file holds the table successori; a file without it has no
// successions.
bool HasSuccessions(const Connection& connection);

// Reads the succession whose columns codice, al and successore start at column
// `first`, the row's rowid at `rowidColumn`. Two codes that are not a capital
// letter and three digits, or a day al that is not a date YYYY-MM-DD, are a
// failure of the data file: it throws RegisterError naming the file and the row.
rules::Succession ReadStoredSuccession(const Statement& statement, int first, int rowidColumn,
                                       const Connection& connection);

// What a file's tables give a register held in memory: the rows of comuni1
// in table order, each with its period as day numbers, and the table
// successori in rowid order (empty in a file without it).
struct StoredTable {
    std::vector<rules::MunicipalityRow> rows;
    std::vector<rules::DayPeriod> days;  // of each row
    std::vector<rules::Succession> successions;
};

// Reads the two tables into `table` (replacing what it held) with the checks
// of ReadStoredRow and ReadStoredSuccession. Throws RegisterError.
void ReadStoredTable(const Connection& connection, StoredTable& table);

}  // namespace velmoro::registry
