// The copy of comuni1 and successori that a register held in memory loads at
// once: the table indice_caricamento, written with the two tables.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "register/sqlite_handles.h"
#include "register/stored_row.h"
#include "rules/period.h"
#include "rules/place_lookup.h"

namespace velmoro::registry {

// The layout of the copy that this program writes and reads. The table has
// one row: this version, the number of rows of comuni1 and of successori it
// was made from, the schema version of the file once written (SQLite's
// schema_version, which every change to a table, an index or a trigger moves
// on) and the bytes of PackStoredTable.
inline constexpr std::int64_t LoadingCopyVersion = 1;

// The largest copy written or read, in bytes: well below the longest value a
// reader takes (some 600 KB for the shipped register).
inline constexpr std::size_t LongestLoadingCopy = 8'000'000;

// The bytes of the copy of `table`: the distinct days, each row's texts with
// their lengths and its days by their index among them, each succession's
// codes and day, and a checksum of all of it. Nullopt when the table does not
// fit that layout (a name or province longer than 255 bytes, 65,535 distinct
// days or more, a copy longer than LongestLoadingCopy): such a file is read
// from its rows. It checks nothing else: it packs what ReadStoredTable read.
std::optional<std::string> PackStoredTable(const StoredTable& table);

// `body` followed by its checksum, as PackStoredTable ends its bytes.
std::string SealedLoadingCopy(std::string body);

// A copy's bytes as checked, with where each row's record lies in them: the
// rows are made from them when first needed (MakeRows), and their texts read
// in place before (TextsOfRow).
struct PackedRows {
    std::string bytes;
    std::vector<std::uint32_t> rowAt;    // each row's record, in table order
    std::vector<rules::DayPeriod> days;  // each row's period
    std::vector<rules::Succession> successions;
};

// Checks bytes of PackStoredTable made from `rows` rows and `successions`
// successions and takes them into `packed` (its contents replaced); false,
// and `packed` in no particular state, unless they parse to their end within
// bounds, match their checksum, and hold only codes of a capital letter and
// three digits and days YYYY-MM-DD, the checks of ReadStoredRow and
// ReadStoredSuccession.
bool UnpackStoredTable(std::string bytes, std::size_t rows, std::size_t successions,
                       PackedRows& packed);

// The texts of row `index` of a checked copy, where they lie in its bytes.
struct RowTexts {
    std::string_view comune;
    std::string_view provincia;
    std::string_view codice;
    std::string_view dal;
    std::string_view al;
};
RowTexts TextsOfRow(const PackedRows& packed, std::size_t index);

// The rows of a checked copy, in table order, into `rows` (replaced).
void MakeRows(const PackedRows& packed, std::vector<rules::MunicipalityRow>& rows);

// Writes into a file being written, inside its transaction and after every
// other change of its schema, the table indice_caricamento with the copy of
// the two tables as ReadStoredTable reads them back, and the triggers that
// delete the copy when a row of comuni1 or successori is inserted, updated or
// deleted. Throws RegisterError (as ReadStoredTable, for a row it refuses).
void WriteLoadingCopy(Connection& connection);

// Reads the copy of a file opened for reading into `packed`: true when the
// file holds a copy of this version made from its tables as they stand (the
// same schema version and row counts) that passes UnpackStoredTable; false
// otherwise, and the tables are then read. Throws RegisterError only for a
// failure of the file itself, as reading its rows would.
bool ReadLoadingCopy(const Connection& connection, PackedRows& packed);

}  // namespace velmoro::registry
