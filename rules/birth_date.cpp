// The birth date of a code in full: the code carries only two digits of the year.
#include "rules/birth_date.h"

#include <cstdio>

namespace velmoro::rules {

std::chrono::year LatestYearNotAfter(int twoDigits, std::chrono::month_day monthDay, Date today) {
    const int todayYear = static_cast<int>(today.year());
    int year = todayYear - ((todayYear % 100 - twoDigits % 100 + 100) % 100);
    if (year == todayYear && monthDay > today.month() / today.day()) {
        year -= 100;
    }
    return std::chrono::year(year);
}

std::optional<Date> FullBirthDate(int twoDigits, std::chrono::month_day monthDay, Date today) {
    int year = static_cast<int>(LatestYearNotAfter(twoDigits, monthDay, today));
    // 29 February: back a century while the year is no leap year (1600 holds it).
    for (int tries = 0; tries < 8; ++tries, year -= 100) {
        const Date date = std::chrono::year(year) / monthDay;
        if (date.ok()) {
            return date;
        }
    }
    return std::nullopt;
}

std::optional<Date> FullBirthDate(std::string_view dateText, Date today) {
    const std::optional<Date> converted = ConvertDate(dateText, today.year());
    if (!converted) {
        return std::nullopt;
    }
    return FullBirthDate(static_cast<int>(converted->year()) % 100,
                         converted->month() / converted->day(), today);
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
