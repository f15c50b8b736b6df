// The rule that chooses a birthplace for a date, the birth date a code carries,
// and the message of a place not valid on the date.
#include "rules/birthplace.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <vector>

#include "fake_places.h"
#include "rules/birth_date.h"
#include "rules/code_body.h"
#include "rules/compute.h"
#include "rules/messages.h"
#include "rules/verify.h"

namespace velmoro::rules {
namespace {

using namespace std::chrono;
using testing::FakePlaces;

constexpr Date Today = year{2026} / month{12} / day{24};

struct NameCase {
    const char* what;
    std::vector<MunicipalityRow> rows;
    Date birth;
    int rowCount;
    const char* codice;
    const char* provincia;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.what;
}

class ChooseByNameTest : public ::testing::TestWithParam<NameCase> {};

// The case's rows, then a hundred places begun on 01/01/1920, which make it
// one of the archive's opening days.
std::vector<MunicipalityRow> WithOpeningDay(std::vector<MunicipalityRow> rows) {
    for (int i = 0; i < OpeningDayPlaces; ++i) {
        const Text code = "Y" + std::to_string(1000 + i).substr(1);
        rows.push_back({"LUOGO " + code, "ZZ", code, "1920-01-01", ""});
    }
    return rows;
}

TEST_P(ChooseByNameTest, CountsTheCandidatesAndGivesTheChosenOne) {
    const NameCase& c = GetParam();
    FakePlaces places(WithOpeningDay(c.rows));
    const NameMatch match = places.FindByName("X", c.birth);
    EXPECT_EQ(match.rowCount, c.rowCount);
    EXPECT_EQ(match.codice, c.codice);
    EXPECT_EQ(match.provincia, c.provincia);
}

INSTANTIATE_TEST_SUITE_P(
    Steps, ChooseByNameTest,
    ::testing::Values(
        NameCase{"PeriodHoldingTheDay",
                 {{"X", "AA", "A001", "1900-01-01", "1950-12-31"},
                  {"X", "BB", "A001", "1951-01-01", ""}},
                 year{1951} / month{1} / day{1},
                 1,
                 "A001",
                 "BB"},
        NameCase{"FirstAndLastDayBothHeld",
                 {{"X", "AA", "A001", "1900-01-01", "1950-12-31"}},
                 year{1950} / month{12} / day{31},
                 1,
                 "A001",
                 "AA"},
        NameCase{"TwoPeriodsHoldingTheDayAreTwoRows",
                 {{"X", "AA", "A001", "1900-01-01", ""}, {"X", "BB", "B002", "1920-01-01", ""}},
                 year{1980} / month{1} / day{1},
                 2,
                 "A001",
                 "AA"},
        NameCase{"OpenStartHoldsEveryEarlierDay",
                 {{"X", "AA", "A001", "", "1950-12-31"}},
                 year{1800} / month{1} / day{1},
                 1,
                 "A001",
                 "AA"},
        NameCase{"LifeUnderAnotherNameHoldsTheDay",
                 {{"X", "AA", "A001", "1900-01-01", "1920-12-31"},
                  {"Y", "AA", "A001", "1921-01-01", ""}},
                 year{1980} / month{1} / day{1},
                 1,
                 "A001",
                 "AA"},
        NameCase{"GapGivesTheProvinceOfThePeriodBegunLast",
                 {{"X", "AA", "A001", "1900-01-01", "1920-12-31"},
                  {"X", "BB", "A001", "1930-01-01", "1940-12-31"},
                  {"X", "CC", "A001", "1960-01-01", ""}},
                 year{1950} / month{1} / day{1},
                 1,
                 "A001",
                 "BB"},
        NameCase{"BeforeItsPeriodsTheFirstPeriodsProvince",
                 {{"X", "BB", "A001", "1930-01-01", ""},
                  {"X", "AA", "A001", "1920-01-01", "1929-12-31"},
                  {"Y", "ZZ", "A001", "1900-01-01", "1919-12-31"}},
                 year{1910} / month{1} / day{1},
                 1,
                 "A001",
                 "AA"},
        NameCase{"TwoLivesHoldingTheDayAreTwoCodes",
                 {{"X", "AA", "A001", "1900-01-01", "1920-12-31"},
                  {"Y", "AA", "A001", "1921-01-01", ""},
                  {"X", "BB", "B002", "1900-01-01", "1920-12-31"},
                  {"X", "BB", "B002", "1900-01-01", "1920-12-31"},
                  {"Z", "BB", "B002", "1921-01-01", ""}},
                 year{1980} / month{1} / day{1},
                 2,
                 "A001",
                 "AA"},
        NameCase{"BetweenTwoLives",
                 {{"X", "AA", "A001", "1900-01-01", "1920-12-31"},
                  {"X", "BB", "B002", "1990-01-01", ""}},
                 year{1950} / month{1} / day{1},
                 0,
                 "",
                 ""},
        NameCase{"AfterTheLastLife",
                 {{"X", "AA", "A001", "1900-01-01", "1920-12-31"}},
                 year{1921} / month{1} / day{1},
                 0,
                 "",
                 ""},
        NameCase{"BeforeALifeBegunOnAnotherDay",
                 {{"X", "BB", "B002", "1925-01-01", ""}},
                 year{1910} / month{1} / day{1},
                 0,
                 "",
                 ""},
        NameCase{"BeforeTheNameTheCodeUnderAnEarlierName",
                 {{"X", "BB", "B002", "1925-01-01", ""},
                  {"Y", "BB", "B002", "1900-01-01", "1924-12-31"}},
                 year{1910} / month{1} / day{1},
                 1,
                 "B002",
                 "BB"},
        NameCase{"AfterTheNameTheCodeThatCarriedItLast",
                 {{"X", "AA", "A001", "1900-01-01", "1920-12-31"},
                  {"X", "BB", "B002", "1900-01-01", "1930-12-31"},
                  {"Y", "AA", "A001", "1921-01-01", ""},
                  {"Z", "BB", "B002", "1931-01-01", ""}},
                 year{1980} / month{1} / day{1},
                 1,
                 "B002",
                 "BB"},
        NameCase{"AfterTheNameOnTheLastDayOfItsCode",
                 {{"X", "AA", "A001", "1900-01-01", "1920-12-31"},
                  {"Y", "AA", "A001", "1921-01-01", "1950-12-31"}},
                 year{1950} / month{12} / day{31},
                 1,
                 "A001",
                 "AA"},
        NameCase{"AfterTheNameTheDayAfterItsCodeEnded",
                 {{"X", "AA", "A001", "1900-01-01", "1920-12-31"},
                  {"Y", "AA", "A001", "1921-01-01", "1950-12-31"}},
                 year{1951} / month{1} / day{1},
                 0,
                 "",
                 ""},
        NameCase{"AfterTheNameTheLastCarrierEnded",
                 {{"X", "AA", "A001", "1900-01-01", "1920-12-31"},
                  {"X", "BB", "B002", "1900-01-01", "1930-12-31"},
                  {"Y", "AA", "A001", "1921-01-01", ""}},
                 year{1980} / month{1} / day{1},
                 0,
                 "",
                 ""},
        NameCase{"BetweenTwoCodesTheNextThatExisted",
                 {{"X", "AA", "A001", "1900-01-01", "1920-12-31"},
                  {"X", "BB", "B002", "1990-01-01", ""},
                  {"Y", "BB", "B002", "1800-01-01", "1989-12-31"}},
                 year{1950} / month{1} / day{1},
                 1,
                 "B002",
                 "BB"},
        NameCase{"BeforeEveryLifeTheEarliest",
                 {{"X", "BB", "B002", "1925-01-01", ""},
                  {"X", "AA", "A001", "1920-01-01", "1922-12-31"}},
                 year{1910} / month{1} / day{1},
                 1,
                 "A001",
                 "AA"},
        NameCase{"BeforeTwoLivesStartingOnOneDay",
                 {{"X", "AA", "A001", "1920-01-01", ""}, {"X", "BB", "B002", "1920-01-01", ""}},
                 year{1910} / month{1} / day{1},
                 2,
                 "A001",
                 "AA"},
        NameCase{"PlainRowsAreEachValid",
                 {{"X", "AA", "A001"}, {"X", "AA", "A001"}},
                 year{1910} / month{1} / day{1},
                 2,
                 "A001",
                 "AA"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(ChooseByNameTest, NameNotHeldGivesNoPeriods) {
    FakePlaces places({{"Y", "AA", "A001", "1900-01-01", ""}});
    const NameMatch match = places.FindByName("X", Today);
    EXPECT_EQ(match.rowCount, 0);
    EXPECT_TRUE(match.periods.empty());
}

struct CodeCase {
    const char* what;
    Date birth;
    const char* comune;
    const char* provincia;
};

void PrintTo(const CodeCase& c, std::ostream* os) {
    *os << c.what;
}

class ChooseByCodeTest : public ::testing::TestWithParam<CodeCase> {};

TEST_P(ChooseByCodeTest, NamesThePeriodOfTheDay) {
    FakePlaces places({{"NUOVO", "BB", "A001", "1950-01-01", ""},
                       {"SECONDO NOME", "BB", "A001", "1950-01-01", ""},
                       {"VECCHIO", "AA", "A001", "1900-01-01", "1930-12-31"},
                       {"ALTRO", "ZZ", "B002", "1800-01-01", ""}});
    const CodeMatch match = places.FindByCode("A001", GetParam().birth);
    EXPECT_EQ(match.rowCount, 3);
    EXPECT_EQ(match.comune, GetParam().comune);
    EXPECT_EQ(match.provincia, GetParam().provincia);
}

INSTANTIATE_TEST_SUITE_P(
    Days, ChooseByCodeTest,
    ::testing::Values(
        CodeCase{"HeldByTwoNamesGivesTheFirstRow", year{1980} / month{1} / day{1}, "NUOVO", "BB"},
        CodeCase{"OldPeriod", year{1930} / month{12} / day{31}, "VECCHIO", "AA"},
        CodeCase{"GapGivesThePeriodBegunLast", year{1940} / month{1} / day{1}, "VECCHIO", "AA"},
        CodeCase{"BeforeEveryPeriodTheFirst", year{1890} / month{1} / day{1}, "VECCHIO", "AA"}),
    [](const auto& info) { return std::string(info.param.what); });

// The same choice over the periods as day numbers, as the register read into
// memory makes it.
TEST_P(ChooseByCodeTest, DayNumbersNameTheSameRow) {
    const std::vector<MunicipalityRow> rows = {
        {"NUOVO", "BB", "A001", "1950-01-01", ""},
        {"SECONDO NOME", "BB", "A001", "1950-01-01", ""},
        {"VECCHIO", "AA", "A001", "1900-01-01", "1930-12-31"}};
    std::vector<DayPeriod> periods;
    for (const MunicipalityRow& row : rows) {
        periods.push_back(DayPeriodOf(row.dal, row.al).value());
    }
    const MunicipalityRow& chosen = rows.at(ChooseRowByCode(periods, DayNumber(GetParam().birth)));
    EXPECT_EQ(chosen.comune, GetParam().comune);
    EXPECT_EQ(chosen.provincia, GetParam().provincia);
}

// Rows of one code in table order: open starts and ends, gaps, overlaps,
// periods starting on one day, a single row that does not hold the day.
struct RowSetCase {
    const char* what;
    std::vector<MunicipalityRow> rows;
};

void PrintTo(const RowSetCase& c, std::ostream* os) {
    *os << c.what;
}

class DayNumberRuleTest : public ::testing::TestWithParam<RowSetCase> {};

TEST_P(DayNumberRuleTest, ChoosesAsTheTextsDoOnEveryDay) {
    const std::vector<MunicipalityRow>& rows = GetParam().rows;
    std::vector<const MunicipalityRow*> pointers;
    std::vector<DayPeriod> periods;
    for (const MunicipalityRow& row : rows) {
        pointers.push_back(&row);
        periods.push_back(DayPeriodOf(row.dal, row.al).value());
    }
    // Every tenth day from 1850 to 2030, and the days on either side of each period's ends.
    std::vector<Date> asked;
    for (sys_days day = sys_days(year{1850} / 1 / 1); day < sys_days(year{2030} / 1 / 1);
         day += std::chrono::days{10}) {
        asked.push_back(Date(day));
    }
    for (const MunicipalityRow& row : rows) {
        for (const Text& end : {row.dal, row.al}) {
            if (!end.empty()) {
                const sys_days day = sys_days(ParseIsoDate(end).value());
                for (int offset = -1; offset <= 1; ++offset) {
                    asked.push_back(Date(day + std::chrono::days(offset)));
                }
            }
        }
    }
    for (const Date day : asked) {
        const CodeMatch byText = ChooseByCode(pointers, day);
        const MunicipalityRow& byNumber = rows.at(ChooseRowByCode(periods, DayNumber(day)));
        ASSERT_EQ(byNumber.comune, byText.comune) << IsoDate(day);
        ASSERT_EQ(byNumber.provincia, byText.provincia) << IsoDate(day);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, DayNumberRuleTest,
    ::testing::Values(RowSetCase{"RenamedTwice",
                                 {{"A", "AA", "A001", "1861-03-17", "1900-12-31"},
                                  {"B", "AA", "A001", "1901-01-01", "1950-06-30"},
                                  {"C", "BB", "A001", "1950-07-01", ""}}},
                      RowSetCase{"GapAndSecondLanguageName",
                                 {{"A", "AA", "A001", "1920-10-16", "1928-05-11"},
                                  {"B", "AA", "A001", "1920-10-16", "1928-05-11"},
                                  {"A", "BB", "A001", "1991-12-10", ""}}},
                      RowSetCase{"OpenStartOfAForeignState",
                                 {{"STATO", "EE", "Z001", "", "1946-06-01"},
                                  {"NUOVO STATO", "EE", "Z001", "1946-06-02", ""}}},
                      RowSetCase{"LaterRowsFirstInTable",
                                 {{"C", "CC", "A001", "1990-01-01", ""},
                                  {"A", "AA", "A001", "1900-01-01", "1920-12-31"},
                                  {"B", "BB", "A001", "1930-01-01", "1950-12-31"}}},
                      RowSetCase{"Overlapping",
                                 {{"A", "AA", "A001", "1900-01-01", "1960-12-31"},
                                  {"B", "BB", "A001", "1950-01-01", ""}}},
                      RowSetCase{"OneRowEnded", {{"A", "AA", "A001", "1900-01-01", "1920-12-31"}}},
                      RowSetCase{"PlainRows", {{"A", "AA", "A001"}, {"B", "BB", "A001"}}}),
    [](const auto& info) { return std::string(info.param.what); });

struct DayPeriodCase {
    const char* what;
    const char* dal;
    const char* al;
    std::optional<DayPeriod> period;
};

void PrintTo(const DayPeriodCase& c, std::ostream* os) {
    *os << c.what;
}

class DayPeriodOfTest : public ::testing::TestWithParam<DayPeriodCase> {};

TEST_P(DayPeriodOfTest, CountsDaysFromTheFirstOf1970) {
    const std::optional<DayPeriod> period = DayPeriodOf(GetParam().dal, GetParam().al);
    ASSERT_EQ(period.has_value(), GetParam().period.has_value());
    if (period) {
        EXPECT_EQ(period->dal, GetParam().period->dal);
        EXPECT_EQ(period->al, GetParam().period->al);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Periods, DayPeriodOfTest,
    ::testing::Values(
        DayPeriodCase{"OpenOnBothSides", "", "", DayPeriod{}},
        DayPeriodCase{"FirstDays", "1970-01-01", "1970-01-02", DayPeriod{0, 1}},
        DayPeriodCase{"BeforeTheFirstDay", "1969-12-31", "", DayPeriod{-1, DayPeriod::OpenEnd}},
        DayPeriodCase{"LeapDay", "", "2000-02-29", DayPeriod{DayPeriod::OpenStart, 11016}},
        DayPeriodCase{"FirstYear", "0001-01-01", "", DayPeriod{-719162, DayPeriod::OpenEnd}},
        DayPeriodCase{"YearZero", "0000-01-01", "", std::nullopt},
        DayPeriodCase{"NoSuchDay", "1900-02-29", "", std::nullopt},
        DayPeriodCase{"ShortMonth", "1970-1-01", "", std::nullopt},
        DayPeriodCase{"EndNoDate", "1970-01-01", "31/12/1980", std::nullopt}),
    [](const auto& info) { return std::string(info.param.what); });

struct JoinCase {
    const char* what;
    std::vector<Period> periods;
    std::vector<Period> joined;
};

void PrintTo(const JoinCase& c, std::ostream* os) {
    *os << c.what;
}

class JoinedPeriodsTest : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinedPeriodsTest, JoinsPeriodsThatMeetInDateOrder) {
    EXPECT_EQ(JoinedPeriods(GetParam().periods), GetParam().joined);
}

INSTANTIATE_TEST_SUITE_P(
    Periods, JoinedPeriodsTest,
    ::testing::Values(JoinCase{"DayAfterDay",
                               {{"1900-01-01", "1950-12-31"}, {"1951-01-01", ""}},
                               {{"1900-01-01", ""}}},
                      JoinCase{"AcrossAYearAndALeapDay",
                               {{"2000-02-29", "2000-12-31"}, {"1999-01-01", "2000-02-28"}},
                               {{"1999-01-01", "2000-12-31"}}},
                      JoinCase{"OneDayApartStaySeparate",
                               {{"1900-01-01", "1950-12-30"}, {"1951-01-01", ""}},
                               {{"1900-01-01", "1950-12-30"}, {"1951-01-01", ""}}},
                      JoinCase{"Overlapping",
                               {{"1900-01-01", "1950-12-31"}, {"1920-01-01", "1930-12-31"}},
                               {{"1900-01-01", "1950-12-31"}}},
                      JoinCase{"SharingTheLastDay",
                               {{"1900-01-01", "1950-12-31"}, {"1950-12-31", ""}},
                               {{"1900-01-01", ""}}},
                      JoinCase{"None", {}, {}},
                      JoinCase{
                          "One", {{"1900-01-01", "1950-12-31"}}, {{"1900-01-01", "1950-12-31"}}},
                      JoinCase{"OneOpenOnBothSides", {{"", ""}}, {{"", ""}}},
                      JoinCase{"OpenStartFirst",
                               {{"1960-01-01", ""}, {"", "1920-12-31"}},
                               {{"", "1920-12-31"}, {"1960-01-01", ""}}}),
    [](const auto& info) { return std::string(info.param.what); });

struct CodeDateCase {
    const char* what;
    const char* yearMonthDay;  // the code's year digits, month letter and day number
    int day;
    Date date;
};

void PrintTo(const CodeDateCase& c, std::ostream* os) {
    *os << c.what;
}

class BirthDateForPeriodTest : public ::testing::TestWithParam<CodeDateCase> {};

TEST_P(BirthDateForPeriodTest, GivesTheLatestDateNotAfterToday) {
    const CodeDateCase& c = GetParam();
    EXPECT_EQ(
        BirthDateForPeriod(c.yearMonthDay[0], c.yearMonthDay[1], c.yearMonthDay[2], c.day, Today),
        c.date);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, BirthDateForPeriodTest,
    ::testing::Values(
        CodeDateCase{"Today", "26T", 24, year{2026} / month{12} / day{24}},
        CodeDateCase{"TomorrowIsOfTheCenturyBefore", "26T", 25, year{1926} / month{12} / day{25}},
        CodeDateCase{"NextYearIsOfTheCenturyBefore", "27A", 1, year{1927} / month{1} / day{1}},
        CodeDateCase{"EarlierThisCentury", "80A", 1, year{1980} / month{1} / day{1}},
        CodeDateCase{"ZeroZero", "00B", 29, year{2000} / month{2} / day{29}},
        CodeDateCase{"DayPastTheMonthIsItsLast", "01B", 29, year{2001} / month{2} / day{28}},
        CodeDateCase{"DayZeroIsTheFirst", "80C", 0, year{1980} / month{3} / day{1}},
        CodeDateCase{"NoMonthLetterIsJanuary", "80F", 5, year{1980} / month{1} / day{5}},
        CodeDateCase{"YearNotDigitsIsToday", " 8A", 1, Today},
        CodeDateCase{"NinesAreDigits", "99A", 1, year{1999} / month{1} / day{1}},
        CodeDateCase{"ColonIsNoDigit", ":0A", 1, Today},
        CodeDateCase{"SlashIsNoDigit", "0/A", 1, Today}),
    [](const auto& info) { return std::string(info.param.what); });

// The century of today's year, for a today of other years.
TEST(BirthDateForPeriodTest, TakesTheCenturyOfTodaysYear) {
    const Date early2010 = year{2010} / month{6} / day{1};
    EXPECT_EQ(BirthDateForPeriod('0', '5', 'A', 1, early2010), year{2005} / month{1} / day{1});
    const Date mid1990 = year{1990} / month{6} / day{1};
    EXPECT_EQ(BirthDateForPeriod('9', '5', 'A', 1, mid1990), year{1895} / month{1} / day{1});
    EXPECT_EQ(BirthDateForPeriod('8', '5', 'A', 1, mid1990), year{1985} / month{1} / day{1});
}

struct MessageCase {
    const char* what;
    std::vector<Period> periods;
    const char* message;
};

void PrintTo(const MessageCase& c, std::ostream* os) {
    *os << c.what;
}

class PlaceNotValidOnDateMessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(PlaceNotValidOnDateMessageTest, NamesThePlaceItsPeriodsAndTheDate) {
    EXPECT_EQ(PlaceNotValidOnDateMessage("PORRETTA TERME", "01/06/2020", GetParam().periods),
              GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Periods, PlaceNotValidOnDateMessageTest,
    ::testing::Values(
        MessageCase{"OnePeriod",
                    {{"1931-09-27", "2015-12-31"}},
                    "PORRETTA TERME non era un comune il 01/06/2020 (comune dal 27/09/1931 al "
                    "31/12/2015)."},
        MessageCase{"TwoPeriodsTheLastInForce",
                    {{"1861-03-17", "1934-06-12"}, {"2021-01-30", ""}},
                    "PORRETTA TERME non era un comune il 01/06/2020 (comune dal 17/03/1861 al "
                    "12/06/1934 e dal 30/01/2021)."},
        MessageCase{
            "ThreePeriodsTheFirstWithAnOpenStart",
            {{"", "1900-01-01"}, {"1910-01-01", "1920-01-01"}, {"1930-01-01", "1940-01-01"}},
            "PORRETTA TERME non era un comune il 01/06/2020 (comune fino al 01/01/1900, "
            "dal 01/01/1910 al 01/01/1920 e dal 01/01/1930 al 01/01/1940)."}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(PlaceNotValidOnDateMessageTest, WritesTheNameInUtf8) {
    EXPECT_EQ(PlaceNotValidOnDateMessage("CURA\xC7"
                                         "AO",
                                         "01/01/1900", {{"1950-01-01", ""}}),
              "CURAÇAO non era un comune il 01/01/1900 (comune dal 01/01/1950).");
}

TEST(BirthplaceComputeTest, NameThatWasNoPlaceOnTheDateIsNotValidWithItsPeriods) {
    FakePlaces places({{"PORRETTA TERME", "BO", "A558", "1931-09-27", "2015-12-31"}});
    const ComputeOutcome outcome =
        ComputeCode({"PROVA", "ESEMPIO", "01/06/2020", "M", "PORRETTA TERME"}, places, Today);
    EXPECT_EQ(outcome.status, ComputeStatus::PlaceNotValidOnDate);
    EXPECT_EQ(outcome.invalidInputs, std::set<PersonalField>{PersonalField::comune});
    EXPECT_EQ(outcome.placePeriods, (std::vector<Period>{{"1931-09-27", "2015-12-31"}}));
    EXPECT_TRUE(outcome.placeCode.empty());
    EXPECT_TRUE(outcome.province.empty());
    EXPECT_TRUE(outcome.code.empty());
    EXPECT_EQ(places.lastBirthDate, year{2020} / month{6} / day{1});
}

TEST(BirthplaceComputeTest, LooksThePlaceUpForTheBirthDateOfAnyCentury) {
    FakePlaces places(
        {{"X", "AA", "A001", "1900-01-01", "1920-12-31"}, {"X", "BB", "B002", "1921-01-01", ""}});
    const ComputeOutcome outcome =
        ComputeCode({"PROVA", "ESEMPIO", "01/01/1910", "M", "X"}, places, Today);
    EXPECT_EQ(outcome.code, "PRVSMP10A01A001" + std::string(1, outcome.checkChar));
    EXPECT_EQ(outcome.province, "AA");
    EXPECT_EQ(places.lastBirthDate, year{1910} / month{1} / day{1});
}

TEST(BirthplaceVerifyTest, LooksTheCodeUpForItsBirthDate) {
    FakePlaces places({{"VECCHIO", "AA", "A001", "1900-01-01", "1930-12-31"},
                       {"NUOVO", "BB", "A001", "1931-01-01", ""}});
    // A woman born on 05/03/1927: the day field is 45.
    const VerifyOutcome outcome = VerifyCode("PRVSMP27C45A001 ", places, Today);
    EXPECT_EQ(places.lastBirthDate, year{1927} / month{3} / day{5});
    EXPECT_EQ(outcome.municipality, "VECCHIO");
    EXPECT_EQ(outcome.province, "AA");
    // The same with omocodia letters for the year and the day.
    VerifyCode("PRVSMPNTCQRA001 ", places, Today);
    EXPECT_EQ(places.lastBirthDate, year{1927} / month{3} / day{5});
}

// A code's century from its place: the one of the two in which the place's
// code lived, when only one; else the latest not after today.
struct CenturyCase {
    const char* what;
    const char* code;               // 15 characters, without the check character
    std::optional<Date> placeDate;  // the date the place is named for, when looked up last
    std::optional<Date> birthDate;
    const char* municipality;
};

void PrintTo(const CenturyCase& c, std::ostream* os) {
    *os << c.what;
}

class CenturyFromThePlaceTest : public ::testing::TestWithParam<CenturyCase> {};

TEST_P(CenturyFromThePlaceTest, TakesTheCenturyInWhichThePlaceLived) {
    const CenturyCase& c = GetParam();
    FakePlaces places({{"GALLICO", "RC", "D877", "1861-03-17", "1927-08-02"},
                       {"ROMA", "RM", "H501", "1871-01-15", ""},
                       {"NUOVO", "BO", "M320", "2014-01-01", ""},
                       {"PRIMA", "AA", "A001", "1901-01-01", "1950-12-31"},
                       {"DOPO", "AA", "A001", "1951-01-01", "2010-12-31"}});
    const std::string body = c.code;
    const VerifyOutcome outcome = VerifyCode(body + CheckCharacter(body), places, Today);
    EXPECT_EQ(outcome.birthDate, c.birthDate);
    if (c.placeDate) {
        EXPECT_EQ(places.lastBirthDate, c.placeDate);
    }
    EXPECT_EQ(outcome.municipality, c.municipality);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, CenturyFromThePlaceTest,
    ::testing::Values(CenturyCase{"PlaceEndedBeforeThisCentury", "MCHFDA07A01D877",
                                  year{1907} / 1 / 1, year{1907} / month{1} / day{1}, "GALLICO"},
                      CenturyCase{"PlaceLivedInBoth", "MCHFDA07A01H501", year{2007} / 1 / 1,
                                  year{2007} / month{1} / day{1}, "ROMA"},
                      CenturyCase{"PlaceOfThisCenturyOnly", "MCHFDA20A01M320", year{2020} / 1 / 1,
                                  year{2020} / month{1} / day{1}, "NUOVO"},
                      CenturyCase{"PlaceInNeitherKeepsTodaysRule", "MCHFDA10A01M320", std::nullopt,
                                  year{2010} / month{1} / day{1}, "NUOVO"},
                      CenturyCase{"OnTheLastDayOfThePlace", "MCHFDA10T31A001", year{2010} / 12 / 31,
                                  year{2010} / month{12} / day{31}, "DOPO"},
                      CenturyCase{"TheDayAfterThePlaceEnded", "MCHFDA11A01A001", year{1911} / 1 / 1,
                                  year{1911} / month{1} / day{1}, "PRIMA"},
                      CenturyCase{"UnknownPlaceKeepsTodaysRule", "MCHFDA07A01Z999",
                                  year{2007} / 1 / 1, year{2007} / month{1} / day{1}, ""}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(CenturyFromThePlaceTest, LeapDayOfACenturyYearThatIsNoLeapYear) {
    EXPECT_EQ(CenturyBefore(year{2000} / month{2} / day{29}), year{1900} / month{2} / day{28});
    EXPECT_EQ(CenturyBefore(year{2004} / month{2} / day{29}), year{1904} / month{2} / day{29});
    EXPECT_EQ(CenturyBefore(year{2026} / month{12} / day{24}), year{1926} / month{12} / day{24});
}

}  // namespace
}  // namespace velmoro::rules
