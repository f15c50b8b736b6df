// CSV as offices exchange it: cells in double quotes where needed, ";", ","
// or tab between cells. Pure functions over bytes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace velmoro::cli::csv {

// The separator of a file: the one of ";", "," and tab that its first line
// holds outside quotes; ";" when it holds several of them or none.
char DetectSeparator(std::string_view firstLine);

// True when the text ends inside a quoted cell, so that the record goes on
// in the next line.
bool EndsInsideQuotes(std::string_view record, char separator);

// Splits a record into its cells into `cells` (reused). A cell that begins
// with a double quote is quoted: up to the closing quote separators and line
// breaks are part of it and "" stands for one quote; what follows the closing
// quote up to the separator is kept as written. Any other cell is taken as it
// is. An empty record is one empty cell. The cells point into the record, and
// quoted ones into `unquoted`, which holds them until the next call.
void SplitRecord(std::string_view record, char separator, std::vector<std::string_view>& cells,
                 std::string& unquoted);

// True when the cell must be written in quotes: it holds the separator, a
// double quote or a line break.
bool NeedsQuotes(std::string_view cell, char separator);

// Appends a cell, in double quotes with its quotes doubled when it needs them.
void AppendCell(std::string& out, std::string_view cell, char separator);

}  // namespace velmoro::cli::csv
