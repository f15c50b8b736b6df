// The birth date of a code in full: the code carries only two digits of the year.
#include "rules/birth_date.h"

#include <cstdio>

namespace velmoro::rules {

std::optional<Date> FullBirthDate(std::string_view dateText, Date today) {
    const std::optional<Date> converted = ConvertDate(dateText, today.year());
    if (!converted) {
        return std::nullopt;
    }
    const int twoDigits = static_cast<int>(converted->year()) % 100;
    const int todayYear = static_cast<int>(today.year());
    int year = todayYear - ((todayYear % 100 - twoDigits + 100) % 100);
    // Go back a century while the date would lie after today or does not
    // exist in that year (29 February of a century not a leap year).
    for (int tries = 0; tries < 8; ++tries, year -= 100) {
        const Date date{std::chrono::year(year), converted->month(), converted->day()};
        if (date.ok() && date <= today) {
            return date;
        }
    }
    return std::nullopt;
}

Text IsoDate(Date date) {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

}  // namespace velmoro::rules
