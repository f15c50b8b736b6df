// The birth date of a code in full: the code carries only two digits of the year.
#pragma once

#include <optional>
#include <string_view>

#include "rules/dates.h"

namespace velmoro::rules {

// The date of a decoded date text (day/month/two-digit year, as verification
// gives it) in the latest year ending in those two digits that puts it on or
// before today; nullopt when the text is no date.
std::optional<Date> FullBirthDate(std::string_view dateText, Date today);

// YYYY-MM-DD.
Text IsoDate(Date date);

}  // namespace velmoro::rules
