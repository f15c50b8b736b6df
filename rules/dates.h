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

// The short date format: two-digit day, "/", two-digit month, "/", four-digit year.
Text FormatShortDate(Date date);

// The stored form of a date: YYYY-MM-DD.
Text IsoDate(Date date);

// Reads exactly YYYY-MM-DD, a day that exists; nullopt for anything else.
std::optional<Date> ParseIsoDate(std::string_view text);

}  // namespace velmoro::rules
