// Check character, decoding and omocodia flag of an entered code.
#include "rules/verify.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>

#include "rules/birth_date.h"
#include "rules/birthplace.h"
#include "rules/code_body.h"
#include "rules/code_layout.h"
#include "rules/omocodia.h"
#include "rules/period.h"

namespace velmoro::rules {
namespace {

int DigitValue(char c, bool hex) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (hex && c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (hex && c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// The digit an omocodia letter stands for, or the character itself.
char Desubstitute(char c, bool& substituted) {
    const char digit = OmocodiaDigit(c);
    if (digit == '\0') {
        return c;
    }
    substituted = true;
    return digit;
}

// Writes the last two characters of "0" followed by the number (7 gives 07,
// -3 gives -3); their count.
std::size_t AppendTwoCharacters(char* text, int number) {
    if (number >= 0 && number <= 99) {
        text[0] = static_cast<char>('0' + number / 10);
        text[1] = static_cast<char>('0' + number % 10);
        return 2;
    }
    char buffer[16];
    const int length = std::snprintf(buffer, sizeof buffer, "0%d", number);
    const int kept = length > 2 ? 2 : length;
    std::copy_n(buffer + length - kept, kept, text);
    return static_cast<std::size_t>(kept);
}

constexpr bool IsUpperLetter(char c) {
    return c >= 'A' && c <= 'Z';
}

constexpr bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

FormalFault LetterFault(char c) {
    if (IsUpperLetter(c)) {
        return FormalFault::None;
    }
    if (IsDigit(c)) {
        return FormalFault::DigitForLetter;
    }
    return c == ' ' ? FormalFault::BlankForLetter : FormalFault::OtherForLetter;
}

FormalFault DigitFault(char c) {
    if (IsDigit(c) || OmocodiaDigit(c) != '\0') {
        return FormalFault::None;
    }
    if (IsUpperLetter(c)) {
        return FormalFault::LetterForDigit;
    }
    return c == ' ' ? FormalFault::BlankForDigit : FormalFault::OtherForDigit;
}

using detail::IsPlaceLetter;

FormalCheck CheckFormalOf(const CodeCharacters& c) {
    // Nearly every code has in each position what its part needs: then only
    // the place number 000 is left to judge, as the check part by part does.
    if (!detail::FitsEveryPart(c.data())) {
        return detail::CheckFormalPartByPart(CodeView(c));
    }
    bool substituted = false;
    if (Desubstitute(c[12], substituted) == '0' && Desubstitute(c[13], substituted) == '0' &&
        Desubstitute(c[14], substituted) == '0') {
        return {FormalFault::PlaceNumberZero, 13, 15};
    }
    return {};
}

}  // namespace

FormalCheck CheckFormal(std::string_view code) {
    return CheckFormalOf(PaddedCode(code));
}

FormalCheck detail::CheckFormalPartByPart(std::string_view code) {
    const CodeCharacters c = PaddedCode(code);
    FormalCheck check;
    const auto fault = [&check](FormalFault why, int first, int last) {
        check.fault = why;
        check.position = first;
        check.lastPosition = last;
        return check;
    };
    for (int position = 1; position <= 6; ++position) {
        if (const FormalFault why = LetterFault(c[position - 1]); why != FormalFault::None) {
            return fault(why, position, position);
        }
    }
    // The digit fields, each judged whole.
    const auto digitsFault = [&c](int first, int last) {
        for (int position = first; position <= last; ++position) {
            if (const FormalFault why = DigitFault(c[position - 1]); why != FormalFault::None) {
                return why;
            }
        }
        return FormalFault::None;
    };
    if (const FormalFault why = digitsFault(7, 8); why != FormalFault::None) {
        return fault(why, 7, 8);
    }
    if (MonthOfLetter(c[8]) == 0) {
        return fault(FormalFault::NotMonthLetter, 9, 9);
    }
    if (const FormalFault why = digitsFault(10, 11); why != FormalFault::None) {
        return fault(why, 10, 11);
    }
    if (!IsPlaceLetter(c[11])) {
        return fault(FormalFault::NotPlaceLetter, 12, 12);
    }
    if (const FormalFault why = digitsFault(13, 15); why != FormalFault::None) {
        return fault(why, 13, 15);
    }
    bool substituted = false;
    if (Desubstitute(c[12], substituted) == '0' && Desubstitute(c[13], substituted) == '0' &&
        Desubstitute(c[14], substituted) == '0') {
        return fault(FormalFault::PlaceNumberZero, 13, 15);
    }
    return check;
}

int LenientIntRead(std::string_view text) {
    // Two digits, as a code's day mostly is.
    if (text.size() == 2 && text[0] >= '0' && text[0] <= '9' && text[1] >= '0' && text[1] <= '9') {
        return (text[0] - '0') * 10 + (text[1] - '0');
    }
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < text.size() && (text[i] == '$' || text[i] == 'X' || text[i] == 'x')) {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'X' || text[i + 1] == 'x')) {
        hex = true;
        i += 2;
    }
    long long value = 0;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i], hex);
        if (digit < 0) {
            break;
        }
        value = std::min<long long>(value * (hex ? 16 : 10) + digit, INT_MAX);
    }
    // The sign counts only when the digits run to the end of the text.
    if (negative && i == text.size()) {
        value = -value;
    }
    return static_cast<int>(value);
}

CodeReading ReadCode(std::string_view code, Date today) {
    CodeReading out;
    out.code = PaddedCode(code);
    const CodeCharacters& c = out.code;
    using L = CodeLayout;

    out.checkMismatch = c[L::Check.offset] != CheckCharacter(CodeView(c));

    CodeCharacters digits = c;
    for (int position : OmocodiaPositions) {
        digits[position - 1] = Desubstitute(c[position - 1], out.hasOmocodia);
    }

    int day = LenientIntRead(L::Day.Of(CodeView(digits)));
    if (day > 40) {
        out.sex = 'F';
        day -= 40;
    } else if (day > 0) {
        out.sex = 'M';
    }

    // The place as it was named on the birth date the code carries.
    L::Place.Of(CodeView(digits)).copy(out.placeCode.data(), L::Place.length);
    const char yearTens = digits[L::Year.offset];
    const char yearUnits = digits[L::Year.offset + 1];
    const char monthLetter = c[L::Month.offset];
    out.placeDate = BirthDateForPeriod(yearTens, yearUnits, monthLetter, day, today);
    out.placeDay = DayNumber(out.placeDate);

    // Written in place: "DD/MM/YY", the month left out for a letter outside the table.
    std::array<char, 16> dateText;
    std::size_t length = AppendTwoCharacters(dateText.data(), day);
    dateText[length++] = '/';
    const int month = MonthOfLetter(monthLetter);
    if (month != 0) {
        length += AppendTwoCharacters(dateText.data() + length, month);
    }
    dateText[length++] = '/';
    dateText[length++] = yearTens;
    dateText[length++] = yearUnits;

    // Six digits, as nearly every code gives, are read as ConvertDate reads
    // them, without reading the text again.
    const bool sixDigits =
        day >= 0 && day <= 99 && month != 0 && IsDigit(yearTens) && IsDigit(yearUnits);
    if (const std::optional<Date> converted =
            sixDigits ? DateOfParts(day, month, (yearTens - '0') * 10 + (yearUnits - '0'), 2,
                                    today.year())
                      : ConvertDate(std::string_view(dateText.data(), length), today.year())) {
        // A date that converts has two characters in each of its three parts.
        out.dateLength = std::min(length, out.dateText.size());
        std::copy_n(dateText.data(), out.dateLength, out.dateText.data());
        // The day that picks the place's period is the birth date by the same
        // century rule whenever it kept the code's month and day (all but a 29
        // February its year lacks).
        const bool sameDay = out.placeDate.month() == converted->month() &&
                             out.placeDate.day() == converted->day() &&
                             static_cast<int>(out.placeDate.year()) % 100 ==
                                 static_cast<int>(converted->year()) % 100;
        if (sameDay) {
            out.birthDate.emplace(out.placeDate);
        } else {
            out.birthDate = FullBirthDate(static_cast<int>(converted->year()) % 100,
                                          converted->month() / converted->day(), today);
        }
    } else {
        out.dateInvalid = true;
    }

    out.codeError = out.checkMismatch || out.dateInvalid;
    out.omocodiaWarning = out.hasOmocodia && !out.codeError;
    out.formal = CheckFormalOf(c);
    return out;
}

CodeReader::CodeReader(Date today)
    : today_(today),
      todayTwoDigits_(static_cast<int>(today.year()) % 100),
      todayMonthDay_(static_cast<int>(unsigned{today.month()} * 32 + unsigned{today.day()})) {
    for (int slot = 0; slot <= LaterThanToday; ++slot) {
        // A year of two digits but today's does not depend on the day; today's
        // gives today's year up to today (slot todayTwoDigits_) and the year a
        // hundred years earlier after it (slot LaterThanToday).
        const int twoDigits = slot == LaterThanToday ? todayTwoDigits_ : slot;
        const std::chrono::month_day monthDay = slot == LaterThanToday
                                                    ? std::chrono::December / std::chrono::day{31}
                                                    : std::chrono::January / std::chrono::day{1};
        const std::chrono::year year = LatestYearNotAfter(twoDigits, monthDay, today);
        years_[static_cast<std::size_t>(slot)] = static_cast<std::int16_t>(int{year});
        const std::chrono::year yearBefore = year - std::chrono::years{100};
        for (unsigned month = 1; month <= 12; ++month) {
            const std::size_t at = static_cast<std::size_t>(slot * 12) + month - 1;
            monthStarts_[at] = DayNumber(year / std::chrono::month{month} / std::chrono::day{1});
            monthStartsBefore_[at] =
                DayNumber(yearBefore / std::chrono::month{month} / std::chrono::day{1});
            monthDaysBefore_[at] = static_cast<std::uint8_t>(
                unsigned{(yearBefore / std::chrono::month{month} / std::chrono::last).day()});
        }
    }
}

VerifyOutcome VerifyCode(std::string_view code, PlaceLookup& places, Date today) {
    const CodeReading reading = ReadCode(code, today);
    const std::string_view c = CodeView(reading.code);
    VerifyOutcome out;
    out.checkMismatch = reading.checkMismatch;
    // Each letter behind a dot: ".P.R.V.".
    const auto shown = [&c](CodeField field) {
        Text text(2 * field.length + 1, '.');
        for (std::size_t i = 0; i < field.length; ++i) {
            text[2 * i + 1] = c[field.offset + i];
        }
        return text;
    };
    out.surnameShown = shown(CodeLayout::Surname);
    out.nameShown = shown(CodeLayout::Name);
    out.placeCode = reading.PlaceCode();
    auto [place, placeDate] = CenturyByPlace(
        reading.placeDate, [&](Date date) { return places.FindByCode(out.placeCode, date); });
    if (place.rowCount > 0) {
        out.placeFound = true;
        out.municipality = std::move(place.comune);
        out.province = std::move(place.provincia);
    }
    if (reading.sex != '\0') {
        out.sex = reading.sex;
    }
    out.dateText = reading.DateText();
    out.birthDate = reading.birthDate;
    out.dateInvalid = reading.dateInvalid;
    out.hasOmocodia = reading.hasOmocodia;
    out.codeError = reading.codeError;
    out.omocodiaWarning = reading.omocodiaWarning;
    out.formal = reading.formal;
    if (out.birthDate && placeDate != reading.placeDate) {
        out.birthDate = CenturyBefore(*out.birthDate);
    }
    return out;
}

Date CenturyBefore(Date date) {
    const Date before{date.year() - std::chrono::years(100), date.month(), date.day()};
    if (before.ok()) {
        return before;
    }
    return Date(std::chrono::year_month_day_last(before.year(),
                                                 std::chrono::month_day_last(before.month())));
}

}  // namespace velmoro::rules
