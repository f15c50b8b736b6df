// The birthplace as it was on the day of birth: the code a name gives for a
// date, and the name and province a code gives for a date.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

#include "rules/dates.h"
#include "rules/period.h"
#include "rules/place_lookup.h"

namespace velmoro::rules {

// A row carrying the name asked for, with the life of its code: from the
// first day of the code's first period to the last day of its last, under any
// name (open while in force).
struct NameCandidate {
    const MunicipalityRow* row;
    Period life;
};

// What the place rule reads of the table beyond the rows of the name asked
// for; asked only when no period of the name holds the birth date, and for a
// code asked before its first period.
class PlaceHistory {
  public:
    virtual ~PlaceHistory() = default;
    // Every row of the code, in table order.
    virtual std::vector<MunicipalityRow> RowsOfCode(const Text& code) = 0;
    // Every row, in table order, of the codes whose first period begins on
    // `begun` or whose last period ends on `ended` (YYYY-MM-DD).
    virtual std::vector<MunicipalityRow> RowsOfCodesBegunOrEnded(const Text& begun,
                                                                 const Text& ended) = 0;
    // Whether `day` is one of OpeningDays of the whole table.
    virtual bool IsOpeningDay(const Text& day) = 0;
    // The last of OpeningDays of the whole table (YYYY-MM-DD), empty when
    // there is none.
    virtual Text LastOpeningDay() = 0;
    // As PlaceLookup::Successions.
    virtual std::vector<Succession> Successions(const Text& code) = 0;
};

// The archive's opening days: those on which it begins this many places or
// more at once (the Kingdom in 1861, the lands joined in 1866, 1871, 1920 and
// 1921). A place whose record begins on one of them existed before.
inline constexpr int OpeningDayPlaces = 100;

// The days, in order, on which OpeningDayPlaces codes or more of the rows
// begin their first period; an open start is no day.
std::vector<Text> OpeningDays(std::span<const MunicipalityRow> rows);

// Chooses among the rows carrying a name, given in table order, for a birth
// date; the first that applies decides:
// 1. the rows whose period holds the date (each row counted);
// 2. the codes that carried the name both before and after the date (a
//    place suppressed for a while and restored);
// 3. when the name was carried again after the date, the codes that carried
//    it first after it: those that existed on the date under another name;
//    else those whose first period begins on an opening day; else none, and
//    the refusal names the place and when it began (NotYetBegun);
// 4. when every period of the name ended before the date, the codes that
//    carried it last, if they still lived on the date (one of them comes with
//    its laterName); else none, and the refusal names the place, its end and
//    what followed it (Ended).
// Steps 2 to 4 count codes. One code gives the province of its period under
// the name that holds the date, else of the last begun before it, else of
// the first.
NameMatch ChooseByName(std::span<const NameCandidate> rows, Date birthDate, PlaceHistory& history);

// The day of a table's newest change, YYYY-MM-DD: the later of the latest day
// on which a period begins and the day after the latest on which one ends;
// empty when both are.
Text NewestChange(const Text& latestStart, const Text& latestEnd);

// The same for a caller that keeps the JoinedPeriods of the rows' periods.
NameMatch ChooseByName(std::span<const NameCandidate> rows, std::span<const Period> joinedPeriods,
                       Date birthDate, PlaceHistory& history);

// Step 1 when it decides at once: the index of the one period among the
// rows' periods that holds the day; nullopt when none does or more than one.
// The row at that index then gives the code and the province.
std::optional<std::size_t> OnlyRowHolding(std::span<const DayPeriod> rowPeriods, std::int32_t day);

// The same for a register that keeps the rows' periods as day numbers too
// (`rowPeriods`, one for each of `rows`), for runs over many names: step 1
// looks at day numbers, and when exactly one row holds the day it decides at
// once (OnlyRowHolding), as above; any other case goes the way above.
NameMatch ChooseByName(std::span<const NameCandidate> rows, std::span<const Period> joinedPeriods,
                       std::span<const DayPeriod> rowPeriods, Date birthDate,
                       PlaceHistory& history);

// The name and province of the row of a code, given in table order, whose
// period holds the birth date, else of the last begun before it, else of the
// first; the count is that of every row; whether the code existed on the
// date by CodeExisted.
CodeMatch ChooseByCode(std::span<const MunicipalityRow* const> rows, Date birthDate);

// The first day of the first period of a code's rows: OpenStart when one
// starts open.
inline std::int32_t FirstDay(std::span<const DayPeriod> periods) {
    std::int32_t first = DayPeriod::OpenEnd;
    for (const DayPeriod& period : periods) {
        first = std::min(first, period.dal);
    }
    return first;
}

// The last day of the last period of a code's rows: OpenEnd when one ends open.
inline std::int32_t LastDay(std::span<const DayPeriod> periods) {
    std::int32_t last = DayPeriod::OpenStart;
    for (const DayPeriod& period : periods) {
        last = std::max(last, period.al);
    }
    return last;
}

// Whether a code's life holds a day: from the first day of its first period
// to the last of its last. The periods of the code's rows, at least one.
// Inline: batch verification asks it for every code.
inline bool CodeExisted(std::span<const DayPeriod> periods, std::int32_t day) {
    return FirstDay(periods) <= day && day <= LastDay(periods);
}

namespace detail {
// The row of one code for a day, as its index among `count` rows whose
// periods `dalOf(i)` and `alOf(i)` give: the first whose period holds the
// day, else the last begun before it, else the first to begin. A code of one
// row gives that row whatever the day. Days are YYYY-MM-DD texts or day
// numbers, compared by the open-end rule of rules/period.h.
template <class Day, class DalOf, class AlOf>
std::size_t RowForDay(std::size_t count, DalOf dalOf, AlOf alOf, const Day& day) {
    if (count == 1) {
        return 0;
    }
    std::size_t lastBegun = count;
    std::size_t first = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const Day& dal = dalOf(i);
        if (Holds(dal, alOf(i), day)) {
            return i;
        }
        if (BegunBy(dal, day) && (lastBegun == count || StartsBefore(dalOf(lastBegun), dal))) {
            lastBegun = i;
        }
        if (StartsBefore(dal, dalOf(first))) {
            first = i;
        }
    }
    return lastBegun != count ? lastBegun : first;
}

}  // namespace detail

// The row ChooseByCode names, among the periods of one code's rows in table
// order (at least one), for the day: its index in `periods`. Inline: batch
// verification asks it for every code.
inline std::size_t ChooseRowByCode(std::span<const DayPeriod> periods, std::int32_t day) {
    return detail::RowForDay(
        periods.size(), [periods](std::size_t i) -> const std::int32_t& { return periods[i].dal; },
        [periods](std::size_t i) -> const std::int32_t& { return periods[i].al; }, day);
}

// The periods of the rows, in date order, those that overlap or follow one
// another day to day joined into one.
std::vector<Period> JoinedPeriods(const std::vector<Period>& periods);

// The birth date carried by a code, for choosing the period of its place:
// the latest year ending in the two digits that is not after today; a month
// letter outside the table reads as January and a day outside the month as
// its nearest day. Today when the year digits are not digits.
Date BirthDateForPeriod(char yearTens, char yearUnits, char monthLetter, int day, Date today);

}  // namespace velmoro::rules
