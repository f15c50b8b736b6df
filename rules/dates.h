// The program's own date conversion and short date format: day/month/year with "/".
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

#include "rules/text.h"

namespace velmoro::rules {

using Date = std::chrono::year_month_day;

// Converts a text to a date, reading day, month and year in this order,
// separated by "/". Blanks are allowed before and after each part, and one "/"
// after the year. A year of one or two digits falls into the hundred years
// that start fifty years before `currentYear`. Fails (nullopt) for an empty
// part, a sign or letter, anything left over, a month outside 1-12 and a day
// outside the month.
std::optional<Date> ConvertDate(std::string_view text, std::chrono::year currentYear);

// The same for a text already read into its day, month and year, the year
// written with `yearDigits` digits.
std::optional<Date> DateOfParts(int day, int month, int year, int yearDigits,
                                std::chrono::year currentYear);

// The short date format: two-digit day, "/", two-digit month, "/", four-digit year.
Text FormatShortDate(Date date);

// Whether `text` is FormatShortDate(date), told without writing a text:
// batch runs ask it for every row.
bool IsShortDateOf(std::string_view text, Date date);

// Reads exactly YYYY-MM-DD, a day that exists; nullopt for anything else.
std::optional<Date> ParseIsoDate(std::string_view text);
// A date pasted into the date field in one of the common forms with a
// four-digit year: day, month and year separated by "/", "-" or "." (the same
// one twice: 1/2/1990, 01-02-1990, 01.02.1990), or year, month and day
// separated by "-" (1990-02-01); blanks, tabs and line breaks around it are
// ignored. Gives the field's text "01/02/1990". Nothing for any other text, a
// two-digit year or a day or month out of range (31/02 passes: the
// computation judges the date); such a text goes through the field's mask.
std::optional<Text> PastedDateText(std::string_view pasted);

}  // namespace velmoro::rules
