#include "rules/period.h"

#include <gtest/gtest.h>

#include <string>

namespace velmoro::rules {
namespace {

struct HoldsCase {
    const char* label;
    const char* dal;
    const char* al;
    const char* day;
    bool holds;
};

inline void PrintTo(const HoldsCase& c, std::ostream* os) {
    *os << c.label;
}

class PeriodHoldsTest : public ::testing::TestWithParam<HoldsCase> {};

// The texts and the day numbers follow one rule for the open ends.
TEST_P(PeriodHoldsTest, TextsAndDayNumbersAgree) {
    const HoldsCase& c = GetParam();
    EXPECT_EQ(Holds(Period{c.dal, c.al}, c.day), c.holds);
    const std::optional<DayPeriod> days = DayPeriodOf(c.dal, c.al);
    ASSERT_TRUE(days.has_value());
    EXPECT_EQ(Holds(days->dal, days->al, DayNumber(*ParseIsoDate(c.day))), c.holds);
}

INSTANTIATE_TEST_SUITE_P(
    Days, PeriodHoldsTest,
    ::testing::Values(
        HoldsCase{"FirstDayHeld", "1927-01-01", "1991-12-31", "1927-01-01", true},
        HoldsCase{"LastDayHeld", "1927-01-01", "1991-12-31", "1991-12-31", true},
        HoldsCase{"DayBeforeNotHeld", "1927-01-01", "1991-12-31", "1926-12-31", false},
        HoldsCase{"DayAfterNotHeld", "1927-01-01", "1991-12-31", "1992-01-01", false},
        HoldsCase{"OpenStartHoldsEveryEarlierDay", "", "1991-12-31", "0001-01-01", true},
        HoldsCase{"OpenEndHoldsEveryLaterDay", "1927-01-01", "", "9999-12-31", true},
        HoldsCase{"OpenEndStillBegins", "1927-01-01", "", "1926-12-31", false},
        HoldsCase{"BothOpenHoldsAnyDay", "", "", "1861-03-17", true}),
    [](const auto& info) { return std::string(info.param.label); });

struct OrderCase {
    const char* label;
    const char* a;
    const char* b;
    bool startsBefore;  // a period starting on a starts before one starting on b
    bool endsAfter;     // a period ending on a ends after one ending on b
};

inline void PrintTo(const OrderCase& c, std::ostream* os) {
    *os << c.label;
}

class PeriodOrderTest : public ::testing::TestWithParam<OrderCase> {};

TEST_P(PeriodOrderTest, OpenEndsAreTheExtremes) {
    EXPECT_EQ(StartsBefore(GetParam().a, GetParam().b), GetParam().startsBefore);
    EXPECT_EQ(EndsAfter(GetParam().a, GetParam().b), GetParam().endsAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, PeriodOrderTest,
    ::testing::Values(OrderCase{"EarlierDay", "1920-01-01", "1927-01-01", true, false},
                      OrderCase{"LaterDay", "1927-01-01", "1920-01-01", false, true},
                      OrderCase{"SameDay", "1927-01-01", "1927-01-01", false, false},
                      OrderCase{"OpenBeforeADay", "", "1927-01-01", true, true},
                      OrderCase{"DayAfterOpen", "1927-01-01", "", false, false},
                      OrderCase{"BothOpen", "", "", false, false}),
    [](const auto& info) { return std::string(info.param.label); });

struct SpanCase {
    const char* label;
    Period a;
    Period b;
    Period span;
    bool apart;  // a is over before b begins
};

inline void PrintTo(const SpanCase& c, std::ostream* os) {
    *os << c.label;
}

class PeriodSpanTest : public ::testing::TestWithParam<SpanCase> {};

TEST_P(PeriodSpanTest, SpansBothAndTellsApart) {
    EXPECT_EQ(SpanOfBoth(GetParam().a, GetParam().b), GetParam().span);
    EXPECT_EQ(SpanOfBoth(GetParam().b, GetParam().a), GetParam().span);
    EXPECT_EQ(EndsBefore(GetParam().a.al, GetParam().b.dal), GetParam().apart);
}

INSTANTIATE_TEST_SUITE_P(Periods, PeriodSpanTest,
                         ::testing::Values(SpanCase{"ApartPeriods",
                                                    {"1861-03-17", "1927-12-31"},
                                                    {"1946-01-01", "1991-12-31"},
                                                    {"1861-03-17", "1991-12-31"},
                                                    true},
                                           SpanCase{"SharingADay",
                                                    {"1861-03-17", "1946-01-01"},
                                                    {"1946-01-01", "1991-12-31"},
                                                    {"1861-03-17", "1991-12-31"},
                                                    false},
                                           SpanCase{"OpenStartStaysOpen",
                                                    {"", "1927-12-31"},
                                                    {"1946-01-01", "1991-12-31"},
                                                    {"", "1991-12-31"},
                                                    true},
                                           SpanCase{"OpenEndStaysOpen",
                                                    {"1861-03-17", "1927-12-31"},
                                                    {"1946-01-01", ""},
                                                    {"1861-03-17", ""},
                                                    true},
                                           SpanCase{"InForceNeverOver",
                                                    {"1946-01-01", ""},
                                                    {"2000-01-01", ""},
                                                    {"1946-01-01", ""},
                                                    false}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(DayPeriodOfTest, RefusesWhatIsNoDay) {
    EXPECT_FALSE(DayPeriodOf("1927-02-30", ""));
    EXPECT_FALSE(DayPeriodOf("", "31/12/1991"));
    const std::optional<DayPeriod> open = DayPeriodOf("", "");
    ASSERT_TRUE(open);
    EXPECT_EQ(open->dal, DayPeriod::OpenStart);
    EXPECT_EQ(open->al, DayPeriod::OpenEnd);
    EXPECT_EQ(DayPeriodOf("1970-01-02", "")->dal, 1);
}

}  // namespace
}  // namespace velmoro::rules
