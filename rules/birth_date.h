// The birth date of a code in full: the code carries only two digits of the year.
#pragma once

#include <optional>
#include <string_view>

#include "rules/dates.h"

namespace velmoro::rules {

// The century of a code's two-digit year: the latest year ending in those
// digits (0-99) that does not put the month and day after today. The one rule
// for every full date read from a code.
std::chrono::year LatestYearNotAfter(int twoDigits, std::chrono::month_day monthDay, Date today);

// The full date of a day, month and two-digit year by that rule; a day that
// year lacks (29 February of a century that is no leap year) goes back a
// century more, to one that has it. Nullopt for no day of any year.
std::optional<Date> FullBirthDate(int twoDigits, std::chrono::month_day monthDay, Date today);

// The same for a decoded date text (day/month/two-digit year, as verification
// gives it); nullopt when the text is no date.
std::optional<Date> FullBirthDate(std::string_view dateText, Date today);

// YYYY-MM-DD.
Text IsoDate(Date date);

}  // namespace velmoro::rules
