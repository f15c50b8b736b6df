// Dates read and written as day/month/year with "/", whatever the machine's locale.
#include "rules/dates.h"

#include <algorithm>
#include <cstdio>

namespace velmoro::rules {
namespace {

struct Cursor {
    std::string_view text;
    std::size_t pos = 0;

    bool AtEnd() const { return pos >= text.size(); }
    char Peek() const { return text[pos]; }
    void SkipBlanks() {
        while (!AtEnd() && Peek() == ' ') {
            ++pos;
        }
    }
    // A run of decimal digits, leading zeros included; fails when there is
    // none. A value past any valid part is held at Huge, so it cannot overflow.
    bool ReadNumber(int& value, int& digits) {
        static constexpr int Huge = 100000;
        value = 0;
        digits = 0;
        while (!AtEnd() && Peek() >= '0' && Peek() <= '9') {
            value = std::min(value * 10 + (Peek() - '0'), Huge);
            ++digits;
            ++pos;
        }
        return digits > 0;
    }
};

// A one- or two-digit year lies in the hundred years starting fifty years ago.
int WindowedYear(int shortYear, std::chrono::year currentYear) {
    const int base = static_cast<int>(currentYear) - 50;
    int year = (base / 100) * 100 + shortYear;
    if (year < base) {
        year += 100;
    }
    return year;
}

// Reads "DD/MM/YY" of six digits, the form of every date a code gives, and
// "DD/MM/YYYY" of eight, the form of every date a field or a list gives, with
// the year's digits; false for any other text, which takes the general
// reading.
bool ReadDigitsOnly(std::string_view text, int (&parts)[3], int& yearDigits) {
    if ((text.size() != 8 && text.size() != 10) || text[2] != '/' || text[5] != '/') {
        return false;
    }
    const auto digit = [text](std::size_t i) { return static_cast<unsigned>(text[i] - '0'); };
    unsigned wrong = 0;
    for (std::size_t i : {0, 1, 3, 4, 6, 7}) {
        wrong |= digit(i) > 9 ? 1U : 0U;
    }
    int year = static_cast<int>(digit(6) * 10 + digit(7));
    if (text.size() == 10) {
        wrong |= (digit(8) > 9 ? 1U : 0U) | (digit(9) > 9 ? 1U : 0U);
        year = year * 100 + static_cast<int>(digit(8) * 10 + digit(9));
    }
    if (wrong != 0) {
        return false;
    }
    parts[0] = static_cast<int>(digit(0) * 10 + digit(1));
    parts[1] = static_cast<int>(digit(3) * 10 + digit(4));
    parts[2] = year;
    yearDigits = static_cast<int>(text.size()) - 6;
    return true;
}

// Reads day, month and year and their separators, as ConvertDate tells; false
// when the text is not of that form.
bool ReadDateParts(std::string_view text, int (&parts)[3], int& yearDigits) {
    if (ReadDigitsOnly(text, parts, yearDigits)) {
        return true;
    }
    Cursor cursor{text};
    for (int part = 0; part < 3; ++part) {
        cursor.SkipBlanks();
        int digits = 0;
        if (!cursor.ReadNumber(parts[part], digits)) {
            return false;
        }
        cursor.SkipBlanks();
        if (part < 2) {
            if (cursor.AtEnd() || cursor.Peek() != '/') {
                return false;
            }
            ++cursor.pos;
        } else {
            yearDigits = digits;
        }
    }
    if (!cursor.AtEnd() && cursor.Peek() == '/') {
        ++cursor.pos;
        cursor.SkipBlanks();
    }
    return cursor.AtEnd();
}

}  // namespace

std::optional<Date> ConvertDate(std::string_view text, std::chrono::year currentYear) {
    int parts[3] = {0, 0, 0};
    int yearDigits = 0;
    if (!ReadDateParts(text, parts, yearDigits)) {
        return std::nullopt;
    }
    return DateOfParts(parts[0], parts[1], parts[2], yearDigits, currentYear);
}

std::optional<Date> DateOfParts(int day, int month, int year, int yearDigits,
                                std::chrono::year currentYear) {
    if (yearDigits <= 2) {
        year = WindowedYear(year, currentYear);
    }
    // No month has more than 31 days; checked before std::chrono::day, which
    // holds only values up to 255.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) {
        return std::nullopt;
    }
    const Date date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                    std::chrono::day{static_cast<unsigned>(day)}};
    if (!date.ok()) {
        return std::nullopt;
    }
    return date;
}

std::optional<Text> PastedDateText(std::string_view pasted) {
    const auto isBlank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!pasted.empty() && isBlank(pasted.front())) {
        pasted.remove_prefix(1);
    }
    while (!pasted.empty() && isBlank(pasted.back())) {
        pasted.remove_suffix(1);
    }
    // Three runs of digits and the two separators between them.
    int numbers[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    char separators[2] = {0, 0};
    Cursor cursor{pasted};
    for (int part = 0; part < 3; ++part) {
        if (!cursor.ReadNumber(numbers[part], digits[part])) {
            return std::nullopt;
        }
        if (part < 2) {
            if (cursor.AtEnd()) {
                return std::nullopt;
            }
            separators[part] = cursor.Peek();
            ++cursor.pos;
        }
    }
    if (!cursor.AtEnd() || separators[0] != separators[1]) {
        return std::nullopt;
    }
    const char separator = separators[0];
    int day = 0;
    int month = 0;
    int year = 0;
    if (digits[0] <= 2 && digits[1] <= 2 && digits[2] == 4 &&
        (separator == '/' || separator == '-' || separator == '.')) {
        day = numbers[0];
        month = numbers[1];
        year = numbers[2];
    } else if (digits[0] == 4 && digits[1] <= 2 && digits[2] <= 2 && separator == '-') {
        year = numbers[0];
        month = numbers[1];
        day = numbers[2];
    } else {
        return std::nullopt;
    }
    if (day < 1 || day > 31 || month < 1 || month > 12) {
        return std::nullopt;
    }
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02d/%02d/%04d", day, month, year);
    return Text(buffer);
}

namespace {

// The short date of a date whose day, month and year have no more digits
// than it writes, into its ten characters; false for any other.
bool ShortDateDigits(Date date, char (&text)[10]) {
    const auto day = static_cast<unsigned>(date.day());
    const auto month = static_cast<unsigned>(date.month());
    const int year = static_cast<int>(date.year());
    if (day >= 100 || month >= 100 || year < 0 || year > 9999) {
        return false;
    }
    text[0] = static_cast<char>('0' + day / 10);
    text[1] = static_cast<char>('0' + day % 10);
    text[2] = '/';
    text[3] = static_cast<char>('0' + month / 10);
    text[4] = static_cast<char>('0' + month % 10);
    text[5] = '/';
    text[6] = static_cast<char>('0' + year / 1000);
    text[7] = static_cast<char>('0' + year / 100 % 10);
    text[8] = static_cast<char>('0' + year / 10 % 10);
    text[9] = static_cast<char>('0' + year % 10);
    return true;
}

}  // namespace

bool IsShortDateOf(std::string_view text, Date date) {
    const auto day = static_cast<unsigned>(date.day());
    const auto month = static_cast<unsigned>(date.month());
    const int year = static_cast<int>(date.year());
    if (day >= 100 || month >= 100 || year < 0 || year > 9999) {
        return text == FormatShortDate(date);
    }
    // The text's digits read where ShortDateDigits writes them, each one
    // checked, rather than the date written and the two compared: the
    // comparison would read back as words what was written byte by byte.
    if (text.size() != 10 || text[2] != '/' || text[5] != '/') {
        return false;
    }
    const auto digit = [text](std::size_t i) {
        return static_cast<unsigned>(static_cast<unsigned char>(text[i])) - '0';
    };
    unsigned notDigit = 0;
    for (const std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9}) {
        notDigit |= digit(i) > 9 ? 1U : 0U;
    }
    return notDigit == 0 && digit(0) * 10 + digit(1) == day && digit(3) * 10 + digit(4) == month &&
           static_cast<int>(digit(6) * 1000 + digit(7) * 100 + digit(8) * 10 + digit(9)) == year;
}

Text FormatShortDate(Date date) {
    // Written in place: batch runs format a date for every row.
    if (char text[10]; ShortDateDigits(date, text)) {
        return Text(text, sizeof text);
    }
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%02u/%02u/%04d", static_cast<unsigned>(date.day()),
                  static_cast<unsigned>(date.month()), static_cast<int>(date.year()));
    return buffer;
}

std::optional<Date> ParseIsoDate(std::string_view text) {
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') {
        return std::nullopt;
    }
    // Read once for every row of the register: the digits all together.
    const auto digit = [text](std::size_t i) { return static_cast<unsigned>(text[i]) - '0'; };
    unsigned digits = 0;
    for (const std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) {
        digits |= digit(i) > 9 ? 1U : 0U;
    }
    if (digits != 0) {
        return std::nullopt;
    }
    const int year = static_cast<int>(digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3));
    const unsigned month = digit(5) * 10 + digit(6);
    const unsigned day = digit(8) * 10 + digit(9);
    const Date date{std::chrono::year{year}, std::chrono::month{month}, std::chrono::day{day}};
    if (year < 1 || !date.ok()) {
        return std::nullopt;
    }
    return date;
}

}  // namespace velmoro::rules
