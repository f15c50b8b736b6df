// Verification and decoding of an entered fiscal code.
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "rules/code_body.h"
#include "rules/code_bytes.h"
#include "rules/code_layout.h"
#include "rules/dates.h"
#include "rules/omocodia.h"
#include "rules/place_lookup.h"
#include "rules/text.h"

namespace velmoro::rules {

// Why a code fails the Agenzia delle Entrate's formal check.
enum class FormalFault {
    None,
    DigitForLetter,  // positions 1-6
    BlankForLetter,
    OtherForLetter,
    LetterForDigit,  // a letter other than L M N P Q R S T U V in 7-8, 10-11, 13-15
    BlankForDigit,
    OtherForDigit,
    NotMonthLetter,   // position 9 outside A B C D E H L M P R S T
    NotPlaceLetter,   // position 12 outside A-I, L, M, Z
    PlaceNumberZero,  // positions 13-15 read as 000
};

// The formal check of a code: the first part at fault, from the left. A part
// is one position among the letters, the month and the place's letter, and
// the whole year (7-8), day (10-11) or place number (13-15) among the digits.
struct FormalCheck {
    FormalFault fault = FormalFault::None;
    int position = 0;      // first position of the part at fault; 0 when the code passes
    int lastPosition = 0;  // its last position
    bool Passes() const { return fault == FormalFault::None; }
    bool operator==(const FormalCheck&) const = default;
};

// The formal check of the Agenzia's systems on a code of 16 characters (a
// shorter text reads as padded with blanks). The check character is left to
// VerifyCode.
FormalCheck CheckFormal(std::string_view code);

namespace detail {
// The same check read part by part from the left, as CheckFormal reads every
// code that does not hold in each position what its part needs.
FormalCheck CheckFormalPartByPart(std::string_view code);
}  // namespace detail

struct VerifyOutcome {
    bool checkMismatch = false;
    Text surnameShown;  // ".P.R.V."
    Text nameShown;     // ".S.M.P."
    Text placeCode;
    bool placeFound = false;
    Text municipality;
    Text province;
    Text sex;       // "M", "F" or empty
    Text dateText;  // "01/01/80", empty when the date is invalid
    // The birth date in full, nullopt when the date is invalid: by the
    // century rule of rules/birth_date.h, or a hundred years earlier when only
    // then did the place's code live (CenturyByPlace).
    std::optional<Date> birthDate;
    bool dateInvalid = false;
    bool hasOmocodia = false;
    bool codeError = false;
    bool omocodiaWarning = false;
    FormalCheck formal;  // beside the verdict above, which it leaves as it is
};

// What a code tells by itself, before its place is looked up, in fixed places
// (batch runs read millions of codes). VerifyCode gives the same, with the place.
struct CodeReading {
    CodeCharacters code{};  // the code's 16 characters, a shorter text padded with blanks
    bool checkMismatch = false;
    char sex = '\0';  // 'M', 'F' or '\0'
    std::array<char, CodeLayout::Place.length>
        placeCode{};                 // omocodia letters read as their digits
    Date placeDate;                  // the birth date for choosing the place's period
    std::int32_t placeDay = 0;       // the same as a day number (DayNumber)
    std::array<char, 8> dateText{};  // "01/01/80"
    std::size_t dateLength = 0;      // 0 when the date is invalid
    std::optional<Date> birthDate;   // in full, as VerifyOutcome's
    bool dateInvalid = false;
    bool hasOmocodia = false;
    bool codeError = false;
    bool omocodiaWarning = false;
    FormalCheck formal;

    std::string_view PlaceCode() const { return {placeCode.data(), placeCode.size()}; }
    std::string_view DateText() const { return {dateText.data(), dateLength}; }
    bool operator==(const CodeReading&) const = default;
};

// Reads a short text as an integer the lenient way, the error ignored: blanks
// skipped, an optional sign, digits up to the first other character (0 when
// none); "$", "X" or "0X" switch to hexadecimal; a "-" counts only when the
// digits reach the end of the text.
int LenientIntRead(std::string_view text);

// Reads a code of 16 characters (a shorter text reads as padded with blanks,
// only the first 16 of a longer one count) without looking up its place.
CodeReading ReadCode(std::string_view code, Date today);

namespace detail {
// The first letters of a place code: the municipalities' A-I, L, M, the foreign states' Z.
constexpr bool IsPlaceLetter(char c) {
    return (c >= 'A' && c <= 'I') || c == 'L' || c == 'M' || c == 'Z';
}

// What a byte may stand for in the formal check: one bit for each kind of
// position it passes in.
enum PositionKind : std::uint8_t {
    LetterPosition = 1,
    DigitPosition = 2,  // a digit or an omocodia letter
    MonthPosition = 4,
    PlaceLetterPosition = 8,
};

constexpr std::array<std::uint8_t, 256> MakePositionKinds() {
    std::array<std::uint8_t, 256> kinds{};
    for (int b = 0; b < 256; ++b) {
        const auto c = static_cast<char>(b);
        const bool letter = c >= 'A' && c <= 'Z';
        const bool digit = (c >= '0' && c <= '9') || OmocodiaDigit(c) != '\0';
        kinds[static_cast<std::size_t>(b)] =
            static_cast<std::uint8_t>((letter ? LetterPosition : 0) | (digit ? DigitPosition : 0) |
                                      (MonthOfLetter(c) != 0 ? MonthPosition : 0) |
                                      (IsPlaceLetter(c) ? PlaceLetterPosition : 0));
    }
    return kinds;
}
inline constexpr std::array<std::uint8_t, 256> PositionKinds = MakePositionKinds();

// Whether each of the 15 positions of the body at `c` holds what its part
// needs: letters in 1-6, digits or omocodia letters in 7-8, 10-11 and 13-15,
// a month letter in 9, a place's first letter in 12. Each part's kinds are
// taken together: a part holds what it needs when every one of its
// positions does.
inline bool FitsEveryPart(const char* c) {
    const auto kind = [c](std::size_t i) {
        return PositionKinds[static_cast<unsigned char>(c[i])];
    };
    const unsigned letters = kind(0) & kind(1) & kind(2) & kind(3) & kind(4) & kind(5);
    const unsigned digits = kind(6) & kind(7) & kind(9) & kind(10) & kind(12) & kind(13) & kind(14);
    return (letters & LetterPosition) != 0 && (digits & DigitPosition) != 0 &&
           (kind(8) & MonthPosition) != 0 && (kind(11) & PlaceLetterPosition) != 0;
}

// Each byte of a digit position as its digit's value, an omocodia letter as
// the digit it stands for; 0x80 marks the letter.
constexpr std::array<std::uint8_t, 256> MakeDigitValues() {
    std::array<std::uint8_t, 256> values{};
    for (int b = 0; b < 256; ++b) {
        const auto c = static_cast<char>(b);
        if (c >= '0' && c <= '9') {
            values[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(c - '0');
        } else if (const char digit = OmocodiaDigit(c); digit != '\0') {
            values[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(0x80 | (digit - '0'));
        }
    }
    return values;
}
inline constexpr std::array<std::uint8_t, 256> DigitValues = MakeDigitValues();

// The two digits of each number from 0 to 99.
constexpr std::array<std::array<char, 2>, 100> MakeTwoDigits() {
    std::array<std::array<char, 2>, 100> digits{};
    for (int n = 0; n < 100; ++n) {
        digits[static_cast<std::size_t>(n)] = {static_cast<char>('0' + n / 10),
                                               static_cast<char>('0' + n % 10)};
    }
    return digits;
}
inline constexpr std::array<std::array<char, 2>, 100> TwoDigits = MakeTwoDigits();

// The range of each of a code's sixteen positions, a capital ('A' in
// `kinds`) or a digit ('0'), as bytes16::Within takes them.
struct PositionRanges {
    std::array<unsigned char, 16> shift{};
    std::array<signed char, 16> limit{};
};
constexpr PositionRanges MakePositionRanges(std::string_view kinds) {
    PositionRanges ranges;
    for (std::size_t i = 0; i < 16; ++i) {
        const bool letter = kinds[i] == 'A';
        const unsigned char low = letter ? 'A' : '0';
        const unsigned char high = letter ? 'Z' : '9';
        ranges.shift[i] = bytes16::Shift(low);
        ranges.limit[i] = bytes16::Limit(low, high);
    }
    return ranges;
}
// A plain code: letters in 1-6, 9, 12 and 16, digits in 7-8, 10-11 and 13-15.
inline constexpr PositionRanges PlainCodeRanges = MakePositionRanges("AAAAAA00A00A000A");

// The days of each month in every year: February's 29th is a day its year
// may lack.
inline constexpr std::array<std::uint8_t, 13> DaysInEveryYear = {0,  31, 28, 31, 30, 31, 30,
                                                                 31, 31, 30, 31, 30, 31};

// A code's day field (00-99): its day of the month, or NoDay (for 00, 32-40
// and 72-99), and whether it is a woman's (the day plus 40).
struct DayField {
    std::uint8_t day;
    bool woman;
};
inline constexpr std::uint8_t NoDay = 99;
constexpr std::array<DayField, 100> MakeDayFields() {
    std::array<DayField, 100> fields{};
    for (int n = 0; n < 100; ++n) {
        const bool woman = n > 40;
        const int day = n - (woman ? 40 : 0);
        fields[static_cast<std::size_t>(n)] = {
            static_cast<std::uint8_t>(day >= 1 && day <= 31 ? day : NoDay), woman};
    }
    return fields;
}
inline constexpr std::array<DayField, 100> DayFields = MakeDayFields();

// "DD/MM/" of each day (1-31) and month (1-12), at day * 16 + month, as the
// first six bytes in memory of a word whose last two are zero.
constexpr std::array<std::uint64_t, 32 * 16> MakeDayMonthTexts() {
    std::array<std::uint64_t, 32 * 16> texts{};
    for (std::size_t day = 1; day <= 31; ++day) {
        for (std::size_t month = 1; month <= 12; ++month) {
            const std::array<char, 8> bytes = {TwoDigits[day][0],
                                               TwoDigits[day][1],
                                               '/',
                                               TwoDigits[month][0],
                                               TwoDigits[month][1],
                                               '/',
                                               '\0',
                                               '\0'};
            texts[day * 16 + month] = std::bit_cast<std::uint64_t>(bytes);
        }
    }
    return texts;
}
inline constexpr std::array<std::uint64_t, 32 * 16> DayMonthTexts = MakeDayMonthTexts();
}  // namespace detail

// What ReadCode reads of a code of capitals and plain digits where each goes
// (no omocodia letter), as CodeReading has it: such a code passes the formal
// check, its birth date is its place's date, and it is wrong only for its
// check character. Batch runs keep nothing more of nearly every code.
struct PlainCode {
    Date placeDate;
    std::int32_t placeDay = 0;  // as CodeReading's
    // The day number of the same day a hundred years earlier, as
    // CenturyBefore gives it.
    std::int32_t placeDayBefore = 0;
    std::array<char, 8> dateText{};  // "01/01/80"
    char sex = '\0';                 // 'M' or 'F'
    bool checkMismatch = false;
};

// Reads codes as ReadCode does, for one today, with what depends on today
// worked out once. A code of 16 characters holding in each position what its
// part needs, with a day of the month that every year has (as nearly every
// code of a batch is), is read in one pass, inline; any other code as
// ReadCode reads it.
class CodeReader {
  public:
    explicit CodeReader(Date today);

    // The same as ReadCode(code, today), into `out`.
    void Read(std::string_view code, CodeReading& out) const {
        if (code.size() != CodeLength || !ReadPlain(code.data(), out)) {
            out = ReadCode(code, today_);
        }
    }

    // The same for the 16 bytes at `code` when they are capitals and plain
    // digits where each goes and the one pass reads them: false, with `out`
    // untouched, for any other code. Its place's code is the code's own
    // characters 12 to 15, its verdict "errato" or "corretto".
    bool ReadPlainCode(const char* code, PlainCode& out) const {
        Digits digits;
        return PlainDigits(code, digits) && ReadFields(code, digits, out);
    }

  private:
    // The one pass: false, with `out` untouched, for a code it leaves to ReadCode.
    bool ReadPlain(const char* code, CodeReading& out) const;

    // The values of positions 7-8, 10-11 and 13-15 (the year, the day and
    // the place's number), each with 0x80 beside it when an omocodia letter
    // stands for it.
    struct Digits {
        unsigned year1, year2, day1, day2, place1, place2, place3;
    };
    // The digits of a code of capitals and plain digits where each goes, told
    // by one test of its sixteen bytes: false, `digits` untouched, for any other.
    static bool PlainDigits(const char* code, Digits& digits) {
        if (!bytes16::All(bytes16::Within(bytes16::Load(code), detail::PlainCodeRanges.shift,
                                          detail::PlainCodeRanges.limit))) {
            return false;
        }
        // The digits from the two halves read as numbers in memory order.
        std::uint64_t halves[2];
        std::memcpy(halves, code, sizeof halves);
        const auto digit = [&halves](std::size_t i) {
            const std::size_t at = std::endian::native == std::endian::little ? i % 8 : 7 - i % 8;
            return static_cast<unsigned>(halves[i / 8] >> (8 * at)) & 0x0F;
        };
        digits = {digit(6), digit(7), digit(9), digit(10), digit(12), digit(13), digit(14)};
        return true;
    }
    // The pass over a code whose every position holds what its part needs:
    // false, with `out` untouched, for one it leaves to ReadCode (a month or
    // place letter out of place, a day some year lacks, place number 000).
    bool ReadFields(const char* code, const Digits& digits, PlainCode& out) const;

    Date today_;
    int todayTwoDigits_;
    int todayMonthDay_;  // today's month * 32 + its day
    // The slot of a date of today's two digits after today's day.
    static constexpr int LaterThanToday = 100;
    // For each two-digit year, and for today's after today, the year the
    // century rule gives it and the day number of each of its months' first
    // day.
    std::array<std::int16_t, 101> years_{};
    std::array<std::int32_t, 101 * 12> monthStarts_{};
    // The same for the year a hundred years earlier, with the days of each
    // of its months.
    std::array<std::int32_t, 101 * 12> monthStartsBefore_{};
    std::array<std::uint8_t, 101 * 12> monthDaysBefore_{};
};

inline bool CodeReader::ReadFields(const char* c, const Digits& d, PlainCode& out) const {
    const unsigned tens = d.year1 & 0x0F, units = d.year2 & 0x0F;
    const int twoDigits = static_cast<int>(tens * 10 + units);
    const int month = MonthOfLetter(c[8]);
    const detail::DayField field = detail::DayFields[(d.day1 & 0x0F) * 10 + (d.day2 & 0x0F)];
    // A day field of no day gives a day past every month's; a letter of no
    // month, a month of no days.
    if (field.day > detail::DaysInEveryYear[static_cast<std::size_t>(month)] ||
        (detail::PositionKinds[static_cast<unsigned char>(c[11])] & detail::PlaceLetterPosition) ==
            0 ||
        ((d.place1 | d.place2 | d.place3) & 0x0F) == 0) {
        return false;
    }
    const int day = field.day;
    const bool laterThanToday = twoDigits == todayTwoDigits_ && month * 32 + day > todayMonthDay_;
    const int slot = laterThanToday ? LaterThanToday : twoDigits;
    const std::size_t yearMonth = static_cast<std::size_t>(slot * 12 + month - 1);
    out.checkMismatch = c[CodeLayout::Check.offset] != CheckCharacterOfBody(c);
    out.sex = field.woman ? 'F' : 'M';
    out.placeDate = std::chrono::year{years_[static_cast<std::size_t>(slot)]} /
                    std::chrono::month{static_cast<unsigned>(month)} /
                    std::chrono::day{static_cast<unsigned>(day)};
    out.placeDay = monthStarts_[yearMonth] + day - 1;
    out.placeDayBefore =
        monthStartsBefore_[yearMonth] + std::min<int>(day, monthDaysBefore_[yearMonth]) - 1;
    // "DD/MM/YY": the day's and the month's digits from a table, then the
    // year's, made as one word and stored at once.
    constexpr bool little = std::endian::native == std::endian::little;
    const std::uint64_t year = static_cast<std::uint64_t>('0' + tens) << (little ? 48 : 8) |
                               static_cast<std::uint64_t>('0' + units) << (little ? 56 : 0);
    const std::uint64_t text =
        detail::DayMonthTexts[static_cast<std::size_t>(day * 16 + month)] | year;
    std::memcpy(out.dateText.data(), &text, sizeof text);
    return true;
}

inline bool CodeReader::ReadPlain(const char* c, CodeReading& out) const {
    const auto byte = [c](std::size_t i) {
        return static_cast<unsigned>(static_cast<unsigned char>(c[i]));
    };
    Digits d{};
    if (!PlainDigits(c, d)) {
        // Omocodia letters where digits go.
        if (!detail::FitsEveryPart(c)) {
            return false;
        }
        const auto value = [&](std::size_t i) { return unsigned{detail::DigitValues[byte(i)]}; };
        d = {value(6), value(7), value(9), value(10), value(12), value(13), value(14)};
    }
    PlainCode plain;
    if (!ReadFields(c, d, plain)) {
        return false;
    }
    const bool omocodia =
        ((d.year1 | d.year2 | d.day1 | d.day2 | d.place1 | d.place2 | d.place3) & 0x80) != 0;
    const bool mismatch = plain.checkMismatch;
    const auto digit = [](unsigned value) { return static_cast<char>('0' + (value & 0x0F)); };
    std::memcpy(out.code.data(), c, CodeLength);
    out.checkMismatch = mismatch;
    out.sex = plain.sex;
    out.placeCode = {c[11], digit(d.place1), digit(d.place2), digit(d.place3)};
    out.placeDate = plain.placeDate;
    out.placeDay = plain.placeDay;
    out.dateText = plain.dateText;
    out.dateLength = out.dateText.size();
    out.birthDate = plain.placeDate;
    out.dateInvalid = false;
    out.hasOmocodia = omocodia;
    out.codeError = mismatch;
    out.omocodiaWarning = omocodia && !mismatch;
    out.formal = {};
    return true;
}

// The same day a hundred years earlier; the 29th of February of a year
// that is not a leap year becomes the 28th.
Date CenturyBefore(Date date);

// Whether the place found for the code's own date leaves the century to the
// place: found, but not living on that date.
template <class Place>
constexpr bool LeavesTheCenturyToThePlace(const Place& place) {
    return place.rowCount > 0 && !place.existed;
}
// Whether the place found for the same day a hundred years earlier is the
// code's: the code's own date leaves the century to the place, and the
// place lived on the earlier date.
template <class Place>
constexpr bool TakesTheCenturyBefore(const Place& place, const Place& earlier) {
    return LeavesTheCenturyToThePlace(place) && earlier.existed;
}
// The century from the place: the place of the code looked up for the date
// the code's digits give by today's rule, unless the code's life did not hold
// that date (`existed` false) and held the same day a hundred years earlier;
// then that place and that date. `find(date)` looks the code up for a date and
// gives what has `rowCount` and `existed`. CenturyByPlaceFrom takes the place
// for the code's own date found already; CenturyByPlace finds it first.
template <class Place, class Find>
std::pair<Place, Date> CenturyByPlaceFrom(Place place, Date placeDate, Find&& find) {
    if (LeavesTheCenturyToThePlace(place)) {
        const Date before = CenturyBefore(placeDate);
        auto earlier = find(before);
        if (TakesTheCenturyBefore(place, earlier)) {
            return {std::move(earlier), before};
        }
    }
    return {std::move(place), placeDate};
}
template <class Find>
auto CenturyByPlace(Date placeDate, Find&& find) -> std::pair<decltype(find(placeDate)), Date> {
    return CenturyByPlaceFrom(find(placeDate), placeDate, find);
}

// Verifies a code of 16 characters (a shorter text reads as padded with blanks,
// only the first 16 of a longer one count). Calls the lookup once; its errors
// propagate.
VerifyOutcome VerifyCode(std::string_view code, PlaceLookup& places, Date today);

}  // namespace velmoro::rules
