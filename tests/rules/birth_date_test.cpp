// The birth date of a code in full, in the latest century that puts it before today.
#include "rules/birth_date.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>

#include "rules/birthplace.h"
#include "rules/code_body.h"

namespace velmoro::rules {
namespace {

using namespace std::chrono;

constexpr Date Today = year{2026} / month{12} / day{24};

struct BirthDateCase {
    const char* what;
    std::string dateText;
    std::string birthDate;  // empty for none
};

void PrintTo(const BirthDateCase& c, std::ostream* os) {
    *os << c.what;
}

class BirthDateTest : public ::testing::TestWithParam<BirthDateCase> {};

TEST_P(BirthDateTest, IsTheLatestThatIsNotAfterToday) {
    const std::optional<Date> date = FullBirthDate(GetParam().dateText, Today);
    EXPECT_EQ(date ? IsoDate(*date) : "", GetParam().birthDate);
}

INSTANTIATE_TEST_SUITE_P(
    BirthDate, BirthDateTest,
    ::testing::Values(BirthDateCase{"LastCentury", "01/01/80", "1980-01-01"},
                      BirthDateCase{"ThisCentury", "09/12/03", "2003-12-09"},
                      BirthDateCase{"Today", "24/12/26", "2026-12-24"},
                      BirthDateCase{"TomorrowIsACenturyAgo", "25/12/26", "1926-12-25"},
                      BirthDateCase{"LaterThisYearIsACenturyAgo", "01/06/27", "1927-06-01"},
                      BirthDateCase{"YearZero", "01/01/00", "2000-01-01"},
                      BirthDateCase{"LeapDayOf2000", "29/02/00", "2000-02-29"},
                      BirthDateCase{"LeapDay", "29/02/80", "1980-02-29"},
                      BirthDateCase{"YearWithABlank", "01/01/ 8", "2008-01-01"},
                      BirthDateCase{"NoDate", "00/01/80", ""},
                      BirthDateCase{"NoMonth", "01//80", ""},
                      BirthDateCase{"NoLeapDay", "29/02/81", ""}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(BirthDateTest, A29FebruaryOfACenturyThatIsNoLeapYearGoesBackToOneThatIs) {
    // On 1 January 2000, 29/02/00 is not in 2000 (after today), nor in 1900
    // or 1800 (no leap years): 1600 is the latest year that holds it.
    const Date newYear = year{2000} / month{1} / day{1};
    const std::optional<Date> date = FullBirthDate("29/02/00", newYear);
    ASSERT_TRUE(date);
    EXPECT_EQ(IsoDate(*date), "1600-02-29");
}

struct CenturyCase {
    const char* what;
    int twoDigits;
    unsigned month;
    unsigned day;
    int year;
};

void PrintTo(const CenturyCase& c, std::ostream* os) {
    *os << c.what;
}

class CenturyRuleTest : public ::testing::TestWithParam<CenturyCase> {};

TEST_P(CenturyRuleTest, TakesTheLatestYearNotAfterToday) {
    const CenturyCase& c = GetParam();
    EXPECT_EQ(LatestYearNotAfter(c.twoDigits, month{c.month} / day{c.day}, Today), year{c.year});
}

INSTANTIATE_TEST_SUITE_P(
    Years, CenturyRuleTest,
    ::testing::Values(CenturyCase{"EarlierThisCentury", 3, 12, 9, 2003},
                      CenturyCase{"LaterDigitsLastCentury", 80, 1, 1, 1980},
                      CenturyCase{"ThisYearUpToToday", 26, 12, 24, 2026},
                      CenturyCase{"ThisYearAfterTodayACenturyAgo", 26, 12, 25, 1926},
                      CenturyCase{"NextYearsDigitsACenturyAgo", 27, 1, 1, 1927},
                      CenturyCase{"LeapDayNeedNotExistForTheRule", 25, 2, 29, 2025}),
    [](const auto& info) { return std::string(info.param.what); });

// Verifying a code gives its birth date in full by the same rule, and chooses
// the place's period on that same day, for every day, month and year digits.
TEST(CenturyRuleTest, VerificationAndPlacePeriodTakeTheSameYear) {
    for (const Date today :
         {Date{year{2026} / month{12} / day{24}}, Date{year{2000} / month{2} / day{28}},
          Date{year{2099} / month{1} / day{1}}}) {
        for (int digits = 0; digits < 100; ++digits) {
            for (unsigned m = 1; m <= 12; ++m) {
                for (unsigned d = 1; d <= 31; ++d) {
                    char text[16];
                    std::snprintf(text, sizeof text, "%02u/%02u/%02d", d, m, digits);
                    const std::optional<Date> full = FullBirthDate(text, today);
                    if (!full) {
                        continue;
                    }
                    ASSERT_LE(*full, today) << text;
                    ASSERT_EQ(static_cast<int>(full->year()) % 100, digits) << text;
                    const Date forPeriod = BirthDateForPeriod(
                        static_cast<char>('0' + digits / 10), static_cast<char>('0' + digits % 10),
                        MonthLetter(static_cast<int>(m)), static_cast<int>(d), today);
                    if (full->year() != LatestYearNotAfter(digits, month{m} / day{d}, today)) {
                        // Only a 29 February that the rule's year lacks goes
                        // back further, to a leap year.
                        ASSERT_TRUE(m == 2 && d == 29) << text;
                        continue;
                    }
                    // A century later would be after today.
                    const Date centuryLater{full->year() + years{100}, full->month(), full->day()};
                    ASSERT_TRUE(centuryLater > today) << text;
                    ASSERT_EQ(forPeriod, *full) << text;
                }
            }
        }
    }
}

TEST(IsoDateTest, WritesFourDigitYearAndTwoDigitMonthAndDay) {
    EXPECT_EQ(IsoDate(year{1980} / month{2} / day{1}), "1980-02-01");
    EXPECT_EQ(IsoDate(year{33} / month{12} / day{31}), "0033-12-31");
    EXPECT_EQ(IsoDate(year{9999} / month{9} / day{9}), "9999-09-09");
    EXPECT_EQ(IsoDate(year{2020} / month{10} / day{10}), "2020-10-10");
    EXPECT_EQ(IsoDate(year{1999} / month{11} / day{20}), "1999-11-20");
    EXPECT_EQ(IsoDate(year{10000} / month{1} / day{1}), "10000-01-01");
    EXPECT_EQ(IsoDate(year{12345} / month{1} / day{1}), "12345-01-01");
}

}  // namespace
}  // namespace velmoro::rules
