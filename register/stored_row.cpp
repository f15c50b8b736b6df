// One row of comuni1 read from a statement, with the checks of its cells.
#include "register/stored_row.h"

#include <sqlite3.h>

#include <optional>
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

bool IsPlaceCode(std::string_view code) {
    if (code.size() != 4 || code[0] < 'A' || code[0] > 'Z') {
        return false;
    }
    for (std::size_t i = 1; i < 4; ++i) {
        if (code[i] < '0' || code[i] > '9') {
            return false;
        }
    }
    return true;
}

rules::MunicipalityRow ReadStoredRow(const Statement& statement, int first, bool periods,
                                     int rowidColumn, const Connection& connection,
                                     rules::DayPeriod* days) {
    // The storage classes first: reading a cell as text converts it.
    int types[5] = {};
    for (int i = 0; i < (periods ? 5 : 3); ++i) {
        types[i] = statement.ColumnType(first + i);
    }
    const auto fail = [&](const std::string& what) {
        std::string where = "la riga " + std::to_string(statement.ColumnInt64(rowidColumn));
        if (types[0] == SQLITE_TEXT) {
            where += " (" + Shown(statement.ColumnText(first)) + ")";
        }
        throw RegisterError(FailureMessage(connection.File(), where + " " + what, ""));
    };
    const char* names[] = {"comune", "provincia"};
    for (int i = 0; i < 2; ++i) {
        if (types[i] != SQLITE_TEXT) {
            fail(std::string("ha nella colonna ") + names[i] + " " + StorageClass(types[i]) +
                 ", non un testo");
        }
    }
    if (types[2] != SQLITE_TEXT) {
        fail(std::string("ha nella colonna codice ") + StorageClass(types[2]) + ", non un testo");
    }
    // Each cell's text is read once: the texts stay valid until the next step.
    const std::string_view codice = statement.ColumnText(first + 2);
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
            const int type = types[3 + i];
            if (type == SQLITE_NULL) {
                continue;
            }
            const std::string_view text = statement.ColumnText(first + 3 + i);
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
    rules::MunicipalityRow row{rules::Utf8ToText(statement.ColumnText(first)),
                               rules::Utf8ToText(statement.ColumnText(first + 1)),
                               rules::Utf8ToText(codice),
                               {},
                               {}};
    if (periods) {
        row.dal = rules::Utf8ToText(dayTexts[0]);
        row.al = rules::Utf8ToText(dayTexts[1]);
    }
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
    const char* names[] = {"codice", "al", "successore"};
    for (int i = 0; i < 3; ++i) {
        const int type = statement.ColumnType(first + i);
        if (type != SQLITE_TEXT) {
            fail(std::string("ha nella colonna ") + names[i] + " " + StorageClass(type) +
                 ", non un testo");
        }
    }
    rules::Succession succession{rules::Utf8ToText(statement.ColumnText(first)),
                                 rules::Utf8ToText(statement.ColumnText(first + 1)),
                                 rules::Utf8ToText(statement.ColumnText(first + 2))};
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

}  // namespace velmoro::registry
