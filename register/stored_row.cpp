// One row of comuni1 read from a statement, with the checks of its cells.
#include "register/stored_row.h"

#include <sqlite3.h>

#include <algorithm>
#include <optional>
#include <span>
#include <string>

#include "register/register_error.h"
#include "rules/dates.h"
#include "rules/text.h"

namespace velmoro::registry {

namespace {

const char* StorageClass(int type) {
    switch (type) {
        case SQLITE_INTEGER:
            return "un numero intero";
        case SQLITE_FLOAT:
            return "un numero";
        case SQLITE_BLOB:
            return "un dato binario";
        case SQLITE_NULL:
            return "vuota (NULL)";
        default:
            return "un testo";
    }
}

// A cell's text for a message: a long one is cut, on a character boundary,
// and controls that a terminal would act on are left out.
std::string Shown(std::string_view text) {
    constexpr std::size_t Longest = 24;
    std::string shown(1, '"');
    shown += rules::ShownText(text, Longest);
    shown += '"';
    return shown;
}

}  // namespace

void ReadStoredRow(const Statement& statement, int first, bool periods, int rowidColumn,
                   const Connection& connection, rules::MunicipalityRow& row,
                   rules::DayPeriod* days) {
    // Each cell read once, its storage class first: reading a cell as text
    // converts it, and ColumnCells reads the text of text cells alone. The
    // texts stay valid until the next step.
    Statement::Cell cells[5];
    statement.ColumnCells(first, std::span(cells, periods ? 5 : 3));
    const auto fail = [&](const std::string& what) {
        std::string where = "la riga " + std::to_string(statement.ColumnInt64(rowidColumn));
        if (cells[0].type == SQLITE_TEXT) {
            where += " (" + Shown(cells[0].Text()) + ")";
        }
        throw RegisterError(FailureMessage(connection.File(), where + " " + what, ""));
    };
    const char* names[] = {"comune", "provincia"};
    for (int i = 0; i < 2; ++i) {
        if (cells[i].type != SQLITE_TEXT) {
            fail(std::string("ha nella colonna ") + names[i] + " " + StorageClass(cells[i].type) +
                 ", non un testo");
        }
    }
    if (cells[2].type != SQLITE_TEXT) {
        fail(std::string("ha nella colonna codice ") + StorageClass(cells[2].type) +
             ", non un testo");
    }
    const std::string_view codice = cells[2].Text();
    if (!IsPlaceCode(codice)) {
        fail("ha il codice " + Shown(codice) +
             ", che non è una lettera maiuscola seguita da tre cifre");
    }
    std::string_view dayTexts[2] = {};
    if (days != nullptr) {
        *days = {};
    }
    if (periods) {
        const char* dateNames[] = {"dal", "al"};
        for (int i = 0; i < 2; ++i) {
            const int type = cells[3 + i].type;
            const std::string_view text = cells[3 + i].Text();
            if (type == SQLITE_NULL) {
                continue;
            }
            dayTexts[i] = text;
            const std::optional<rules::Date> date =
                type == SQLITE_TEXT && !text.empty() ? rules::ParseIsoDate(text) : std::nullopt;
            if (type != SQLITE_TEXT || (!text.empty() && !date)) {
                fail(std::string("ha nella colonna ") + dateNames[i] + " " +
                     (type == SQLITE_TEXT ? Shown(text) : StorageClass(type)) +
                     ", che non è una data AAAA-MM-GG");
            }
            if (days != nullptr && date) {
                (i == 0 ? days->dal : days->al) = rules::DayNumber(*date);
            }
        }
    }
    rules::Utf8ToText(cells[0].Text(), row.comune);
    rules::Utf8ToText(cells[1].Text(), row.provincia);
    // A code and a day, as checked above, are ASCII: the same bytes in UTF-8
    // and in the program's text.
    row.codice.assign(codice);
    row.dal.assign(dayTexts[0]);
    row.al.assign(dayTexts[1]);
}

rules::MunicipalityRow ReadStoredRow(const Statement& statement, int first, bool periods,
                                     int rowidColumn, const Connection& connection,
                                     rules::DayPeriod* days) {
    rules::MunicipalityRow row;
    ReadStoredRow(statement, first, periods, rowidColumn, connection, row, days);
    return row;
}

bool HasSuccessions(const Connection& connection) {
    return connection.HasColumns("successori", {"codice", "al", "successore"});
}

rules::Succession ReadStoredSuccession(const Statement& statement, int first, int rowidColumn,
                                       const Connection& connection) {
    const auto fail = [&](const std::string& what) {
        throw RegisterError(FailureMessage(connection.File(),
                                           "la riga " +
                                               std::to_string(statement.ColumnInt64(rowidColumn)) +
                                               " di successori " + what,
                                           ""));
    };
    Statement::Cell cells[3];
    statement.ColumnCells(first, cells);
    const char* names[] = {"codice", "al", "successore"};
    for (int i = 0; i < 3; ++i) {
        if (cells[i].type != SQLITE_TEXT) {
            fail(std::string("ha nella colonna ") + names[i] + " " + StorageClass(cells[i].type) +
                 ", non un testo");
        }
    }
    rules::Succession succession{rules::Utf8ToText(cells[0].Text()),
                                 rules::Utf8ToText(cells[1].Text()),
                                 rules::Utf8ToText(cells[2].Text())};
    for (const rules::Text* code : {&succession.codice, &succession.successore}) {
        if (!IsPlaceCode(*code)) {
            fail("ha il codice " + Shown(*code) +
                 ", che non è una lettera maiuscola seguita da tre cifre");
        }
    }
    if (!rules::ParseIsoDate(succession.al)) {
        fail("ha nella colonna al " + Shown(succession.al) + ", che non è una data AAAA-MM-GG");
    }
    return succession;
}

void ReadStoredTable(const Connection& connection, StoredTable& table) {
    table.rows.clear();
    table.days.clear();
    table.successions.clear();
    const bool periods = HasPeriods(connection);
    {
        // The rows are read into room made once (for at most a million rows;
        // a larger table grows as it is read).
        Statement count(connection, "select count(*) from comuni1");
        if (count.Step()) {
            const auto rows =
                static_cast<std::size_t>(std::clamp<long long>(count.ColumnInt64(0), 0, 1 << 20));
            table.rows.reserve(rows);
            table.days.reserve(rows);
        }
    }
    Statement statement(connection,
                        periods ? "select comune, provincia, codice, dal, al, rowid from comuni1"
                                : "select comune, provincia, codice, rowid from comuni1");
    while (statement.Step()) {
        ReadStoredRow(statement, 0, periods, periods ? 5 : 3, connection, table.rows.emplace_back(),
                      &table.days.emplace_back());
    }
    if (HasSuccessions(connection)) {
        Statement successions(
            connection, "select codice, al, successore, rowid from successori order by rowid");
        while (successions.Step()) {
            table.successions.push_back(ReadStoredSuccession(successions, 0, 3, connection));
        }
    }
}

}  // namespace velmoro::registry
