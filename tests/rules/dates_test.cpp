#include "rules/dates.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>
#include <vector>

#include "rules/birth_date.h"

namespace velmoro::rules {
namespace {

using namespace std::chrono;

struct ConvertCase {
    const char* label;
    const char* text;
    int year;  // 0: the text is not a date
    unsigned month;
    unsigned day;
};

inline void PrintTo(const ConvertCase& c, std::ostream* os) {
    *os << c.label;
}

class ConvertDateTest : public ::testing::TestWithParam<ConvertCase> {};

TEST_P(ConvertDateTest, ReadsDayMonthYearOrFails) {
    const auto& c = GetParam();
    const auto date = ConvertDate(c.text, year{2026});
    if (c.year == 0) {
        EXPECT_FALSE(date.has_value()) << FormatShortDate(*date);
    } else {
        ASSERT_TRUE(date.has_value());
        EXPECT_EQ(*date, year{c.year} / month{c.month} / day{c.day});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ConvertDateTest,
    ::testing::Values(ConvertCase{"FullDate", "01/02/1980", 1980, 2, 1},
                      ConvertCase{"BlankInPlaceOfLeadingZero", "1 /02/1980", 1980, 2, 1},
                      ConvertCase{"BlanksAroundEveryPart", " 1 / 2 / 1980 ", 1980, 2, 1},
                      ConvertCase{"OneSlashAfterTheYear", "01/02/1980/", 1980, 2, 1},
                      ConvertCase{"TwoDigitYearInLastFiftyYears", "01/01/80", 1980, 1, 1},
                      ConvertCase{"TwoDigitYearWrapsIntoTheNextCentury", "29/02/00", 2000, 2, 29},
                      ConvertCase{"OneDigitYear", "01/01/ 8", 2008, 1, 1},
                      ConvertCase{"WindowStartsFiftyYearsAgo", "01/01/76", 1976, 1, 1},
                      ConvertCase{"WindowEndsFiftyYearsAhead", "01/01/75", 2075, 1, 1},
                      ConvertCase{"LeapDayOfLeapYear", "29/02/2024", 2024, 2, 29},
                      ConvertCase{"CenturyNotLeap", "29/02/1900", 0, 0, 0},
                      ConvertCase{"LeapDayOfCommonYear", "29/02/01", 0, 0, 0},
                      ConvertCase{"NoSuchDay", "31/02/1980", 0, 0, 0},
                      ConvertCase{"DayZero", "00/01/80", 0, 0, 0},
                      ConvertCase{"DayPastMonth", "32/01/80", 0, 0, 0},
                      ConvertCase{"DayOneMoreThan256", "257/01/1980", 0, 0, 0},
                      ConvertCase{"DayOfNineDigits", "100000001/01/1980", 0, 0, 0},
                      ConvertCase{"MonthThirteen", "01/13/1980", 0, 0, 0},
                      ConvertCase{"MissingMonth", "01//80", 0, 0, 0},
                      ConvertCase{"UntouchedField", "  /  /    ", 0, 0, 0},
                      ConvertCase{"Empty", "", 0, 0, 0}, ConvertCase{"Sign", "-3/01/80", 0, 0, 0},
                      ConvertCase{"LetterInsidePart", "0A/01/80", 0, 0, 0},
                      ConvertCase{"LeftOverText", "01/01/80x", 0, 0, 0},
                      ConvertCase{"TwoTrailingSlashes", "01/01/80//", 0, 0, 0},
                      ConvertCase{"OtherSeparator", "01-01-1980", 0, 0, 0},
                      ConvertCase{"YearZero", "01/01/0000", 0, 0, 0},
                      ConvertCase{"FirstYear", "01/01/0001", 1, 1, 1},
                      ConvertCase{"LastYear", "31/12/9999", 9999, 12, 31},
                      ConvertCase{"YearMissingAfterItsSlash", "01/01/", 0, 0, 0},
                      ConvertCase{"HugeNumber", "01/01/99999999999999", 0, 0, 0},
                      ConvertCase{"OnlyTwoParts", "01/01", 0, 0, 0},
                      ConvertCase{"ColonIsNoDigit", "0:/01/1980", 0, 0, 0},
                      ConvertCase{"ThreeDigitYearIsNotWindowed", "01/01/980", 980, 1, 1},
                      ConvertCase{"YearPastNineThousandNineHundredNinetyNine", "01/01/10000", 0, 0,
                                  0},
                      ConvertCase{"ManyLeadingZeros", "0000000001/01/0000001980", 1980, 1, 1},
                      ConvertCase{"LetterInTheCentury", "01/01/1A80", 0, 0, 0},
                      ConvertCase{"LetterInTheLastDigit", "01/01/198A", 0, 0, 0},
                      ConvertCase{"BlankBeforeAThreeDigitYear", "01/01/ 980", 980, 1, 1},
                      ConvertCase{"BlankInsideTheYear", "01/01/1 80", 0, 0, 0},
                      ConvertCase{"SlashInsideTheYear", "01/01/19/0", 0, 0, 0},
                      ConvertCase{"ColonInTheYear", "01/01/19:0", 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.label); });

struct WindowCase {
    const char* label;
    int currentYear;
    const char* text;
    int year;
};

inline void PrintTo(const WindowCase& c, std::ostream* os) {
    *os << c.label;
}

class YearWindowTest : public ::testing::TestWithParam<WindowCase> {};

TEST_P(YearWindowTest, PlacesAShortYearInTheHundredYearsFromFiftyYearsAgo) {
    const auto date = ConvertDate(GetParam().text, year{GetParam().currentYear});
    ASSERT_TRUE(date.has_value());
    EXPECT_EQ(date->year(), year{GetParam().year});
}

// base = current year - 50; (base div 100) * 100 + y, plus 100 when below base.
INSTANTIATE_TEST_SUITE_P(
    CurrentYears, YearWindowTest,
    ::testing::Values(WindowCase{"BaseIsTheFirstYearOfTheWindow", 2030, "01/01/80", 1980},
                      WindowCase{"YearBeforeBaseGoesToTheNextCentury", 2030, "01/01/79", 2079},
                      WindowCase{"BaseInTheTenthsOfACentury", 2060, "01/01/05", 2105},
                      WindowCase{"BaseAtACentury", 2050, "01/01/00", 2000},
                      WindowCase{"BaseJustAfterACentury", 2051, "01/01/00", 2100}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(FormatShortDateTest, WritesTwoDigitDayAndMonthAndFourDigitYear) {
    EXPECT_EQ(FormatShortDate(year{1980} / month{2} / day{1}), "01/02/1980");
    EXPECT_EQ(FormatShortDate(year{33} / month{12} / day{31}), "31/12/0033");
    EXPECT_EQ(FormatShortDate(year{9999} / month{9} / day{9}), "09/09/9999");
    EXPECT_EQ(FormatShortDate(year{12345} / month{1} / day{1}), "01/01/12345");
    EXPECT_EQ(FormatShortDate(year{0} / month{10} / day{20}), "20/10/0000");
    EXPECT_EQ(FormatShortDate(year{2026} / month{12} / day{24}), "24/12/2026");
}

// Telling a text the short date of a date without writing it answers as
// comparing with FormatShortDate does: each day of four centuries and dates
// of years it writes otherwise, against the date's own text, that text with
// any one character changed, shortened or lengthened, and the next day's.
TEST(IsShortDateOfTest, AnswersAsComparingWithTheWrittenDate) {
    std::vector<Date> dates;
    for (sys_days d = sys_days{year{1800} / 1 / 1}; d <= sys_days{year{2200} / 1 / 1};
         d += days{1}) {
        dates.push_back(Date{d});
    }
    for (const Date date : {year{0} / 1 / 1, year{1} / 12 / 31, year{9999} / 12 / 31,
                            year{10000} / 1 / 1, year{12345} / 6 / 7, year{-1} / 3 / 4}) {
        dates.push_back(date);
    }
    std::size_t agreeing = 0;
    for (const Date date : dates) {
        const Text own = FormatShortDate(date);
        std::vector<Text> texts = {own,
                                   own.substr(0, own.size() - 1),
                                   own + "0",
                                   own + " ",
                                   FormatShortDate(Date{sys_days{date} + days{1}}),
                                   ""};
        for (std::size_t at = 0; at < own.size(); ++at) {
            // ':' and '<' are a digit past nine and past nineteen.
            for (const char c : {'0', '1', '9', '/', ' ', 'A', ':', '<', '\xB0'}) {
                Text changed = own;
                changed[at] = c;
                texts.push_back(changed);
            }
        }
        // A digit one less before one ten more: the same number, of no digits.
        for (const std::size_t at : {0, 3, 6, 7, 8}) {
            if (own.size() == 10 && own[at] > '0' && own[at] <= '9') {
                Text borrowed = own;
                --borrowed[at];
                borrowed[at + 1] = static_cast<char>(borrowed[at + 1] + 10);
                texts.push_back(borrowed);
            }
        }
        for (const Text& text : texts) {
            const bool same = own == text;
            ASSERT_EQ(IsShortDateOf(text, date), same) << text << " for " << own;
            agreeing += same ? 1 : 0;
        }
    }
    // Every date agreed with its own text, at least.
    EXPECT_GE(agreeing, dates.size());
}

// Reading YYYY-MM-DD gives each day of the years 1 to 9999 from its own text,
// and from any other text either nothing or the day whose text it is: the
// texts of some days with any byte at any place, two of some bytes at any two
// places, cut, lengthened or shifted.
TEST(ParseIsoDateTest, ReadsEveryDayFromItsOwnText) {
    for (sys_days d = sys_days{year{1} / 1 / 1}; d <= sys_days{year{9999} / 12 / 31};
         d += days{1}) {
        const Date date{d};
        const Text text = IsoDate(date);
        const std::optional<Date> read = ParseIsoDate(text);
        ASSERT_TRUE(read.has_value()) << text;
        ASSERT_EQ(*read, date) << text;
    }
}

TEST(ParseIsoDateTest, ReadsAnyOtherTextAsTheDayItIsTheTextOfOrAsNone) {
    // Nothing, or a day of the years 1 to 9999 whose text this is.
    const auto readRight = [](const Text& text) {
        const std::optional<Date> read = ParseIsoDate(text);
        return !read || (read->ok() && read->year() >= year{1} && IsoDate(*read) == text);
    };
    std::size_t read = 0;
    for (const std::string_view own : {"2000-02-29", "1999-12-31", "0001-01-01", "9999-12-31",
                                       "1900-02-28", "2024-04-30", "1861-03-17", "2017-01-01"}) {
        for (std::size_t at = 0; at < own.size(); ++at) {
            for (int b = 0; b < 256; ++b) {
                Text changed(own);
                changed[at] = static_cast<char>(b);
                ASSERT_TRUE(readRight(changed)) << "byte " << b << " at " << at << " of " << own;
                read += ParseIsoDate(changed) ? 1 : 0;
            }
        }
        constexpr unsigned char Bytes[] = {0x00, 0x09, '-', '/',  '0',  '1',  '2',  '3',
                                           '9',  ':',  'A', 0x7F, 0x80, 0xB0, 0xB9, 0xFF};
        for (std::size_t at = 0; at < own.size(); ++at) {
            for (std::size_t second = at + 1; second < own.size(); ++second) {
                for (const unsigned char b : Bytes) {
                    for (const unsigned char c : Bytes) {
                        Text changed(own);
                        changed[at] = static_cast<char>(b);
                        changed[second] = static_cast<char>(c);
                        ASSERT_TRUE(readRight(changed))
                            << "bytes " << int{b} << " at " << at << " and " << int{c} << " at "
                            << second << " of " << own;
                    }
                }
            }
        }
        const Text text(own);
        for (std::size_t size = 0; size < text.size(); ++size) {
            EXPECT_FALSE(ParseIsoDate(text.substr(0, size))) << text.substr(0, size);
            EXPECT_FALSE(ParseIsoDate(text.substr(text.size() - size))) << size;
        }
        for (const Text& other : {text + "0", " " + text, text + " ", "0" + text,
                                  text.substr(1) + "0", text.substr(0, 4) + "/" + text.substr(5)}) {
            EXPECT_FALSE(ParseIsoDate(other)) << other;
        }
    }
    // Each own text at least, and some of the changed ones.
    EXPECT_GT(read, 8U * 10U);
}

}  // namespace
struct PastedDateCase {
    const char* label;
    const char* pasted;
    const char* field;  // nullptr: the text goes through the mask
};

inline void PrintTo(const PastedDateCase& c, std::ostream* os) {
    *os << c.label;
}

class PastedDateTest : public ::testing::TestWithParam<PastedDateCase> {};

TEST_P(PastedDateTest, GivesTheFieldTextOfACommonFormOnly) {
    const std::optional<Text> field = PastedDateText(GetParam().pasted);
    if (GetParam().field == nullptr) {
        EXPECT_FALSE(field.has_value()) << *field;
    } else {
        ASSERT_TRUE(field.has_value());
        EXPECT_EQ(*field, GetParam().field);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, PastedDateTest,
    ::testing::Values(
        PastedDateCase{"DayAndMonthOfOneDigitWithSlashes", "1/2/1990", "01/02/1990"},
        PastedDateCase{"TwoDigitsWithDashes", "01-02-1990", "01/02/1990"},
        PastedDateCase{"TwoDigitsWithDots", "01.02.1990", "01/02/1990"},
        PastedDateCase{"YearFirst", "1990-02-01", "01/02/1990"},
        PastedDateCase{"YearFirstWithOneDigitMonthAndDay", "1990-2-1", "01/02/1990"},
        PastedDateCase{"FieldFormAsItIs", "31/12/2000", "31/12/2000"},
        PastedDateCase{"BlanksTabsAndLineBreakAround", " \t01/02/1990\r\n", "01/02/1990"},
        PastedDateCase{"DayOutOfTheMonthLeftToTheComputation", "31/02/1990", "31/02/1990"},
        PastedDateCase{"TwoDigitYearNotGuessed", "1/2/90", nullptr},
        PastedDateCase{"ThreeDigitYear", "1/2/199", nullptr},
        PastedDateCase{"MixedSeparators", "01/02-1990", nullptr},
        PastedDateCase{"YearFirstWithSlashes", "1990/02/01", nullptr},
        PastedDateCase{"DayZero", "0/2/1990", nullptr},
        PastedDateCase{"DayThirtyTwo", "32/1/1990", nullptr},
        PastedDateCase{"MonthThirteen", "1/13/1990", nullptr},
        PastedDateCase{"BlankInside", "01/02/ 1990", nullptr},
        PastedDateCase{"TimeAfterTheDate", "01/02/1990 10:30", nullptr},
        PastedDateCase{"DigitsOnly", "01021990", nullptr}, PastedDateCase{"Empty", "", nullptr},
        PastedDateCase{"Words", "primo febbraio", nullptr},
        PastedDateCase{"OneBlankBefore", " 12/01/1980", "12/01/1980"},
        PastedDateCase{"OneBlankAfter", "12/01/1980 ", "12/01/1980"},
        PastedDateCase{"DayOfThreeDigits", "001/01/1980", nullptr},
        PastedDateCase{"MonthOfThreeDigits", "01/001/1980", nullptr},
        PastedDateCase{"YearFirstWithAMonthOfThreeDigits", "1980-001-01", nullptr},
        PastedDateCase{"YearFirstWithADayOfThreeDigits", "1980-01-001", nullptr},
        PastedDateCase{"DayOne", "1/1/1980", "01/01/1980"},
        PastedDateCase{"MonthZero", "1/0/1980", nullptr},
        PastedDateCase{"MonthTwelve", "1/12/1980", "01/12/1980"}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace velmoro::rules
