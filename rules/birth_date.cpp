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
    const auto day = static_cast<unsigned>(date.day());
    const auto month = static_cast<unsigned>(date.month());
    const int year = static_cast<int>(date.year());
    // Written in place: batch runs choose a period by it for every row.
    if (day < 100 && month < 100 && year >= 0 && year <= 9999) {
        Text text(10, '-');
        text[0] = static_cast<char>('0' + year / 1000);
        text[1] = static_cast<char>('0' + year / 100 % 10);
        text[2] = static_cast<char>('0' + year / 10 % 10);
        text[3] = static_cast<char>('0' + year % 10);
        text[5] = static_cast<char>('0' + month / 10);
        text[6] = static_cast<char>('0' + month % 10);
        text[8] = static_cast<char>('0' + day / 10);
        text[9] = static_cast<char>('0' + day % 10);
        return text;
    }
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    return text;
}

}  // namespace velmoro::rules
