// The birthplace as it was on the day of birth: the code a name gives for a
// date, and the name and province a code gives for a date.
#pragma once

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

// Chooses among the rows carrying a name, given in table order:
// 1. the rows whose period holds the birth date; else
// 2. the codes whose life holds it (a place suppressed for a while, or
//    renamed, keeps its code); else
// 3. when the date lies before every life (the land became Italian later),
//    the code whose life starts first.
// The first step that finds any decides. Its rows (step 1) or codes (steps 2
// and 3) are counted; one code gives the province of its period under the
// name that holds the date, else of the last begun before it, else of the
// first. Never a code chosen by distance: a date between two lives, or after
// the last, finds none.
NameMatch ChooseByName(std::span<const NameCandidate> rows, Date birthDate);

// The same for a caller that keeps the JoinedPeriods of the rows' periods.
NameMatch ChooseByName(std::span<const NameCandidate> rows, std::span<const Period> joinedPeriods,
                       Date birthDate);

// The name and province of the row of a code, given in table order, whose
// period holds the birth date, else of the last begun before it, else of the
// first; the count is that of every row.
CodeMatch ChooseByCode(std::span<const MunicipalityRow* const> rows, Date birthDate);

// The row ChooseByCode names, among the periods of one code's rows in table
// order (at least one), for the day: its index in `periods`.
std::size_t ChooseRowByCode(std::span<const DayPeriod> periods, std::int32_t day);

// The periods of the rows, in date order, those that overlap or follow one
// another day to day joined into one.
std::vector<Period> JoinedPeriods(const std::vector<Period>& periods);

// The birth date carried by a code, for choosing the period of its place:
// the latest year ending in the two digits that is not after today; a month
// letter outside the table reads as January and a day outside the month as
// its nearest day. Today when the year digits are not digits.
Date BirthDateForPeriod(char yearTens, char yearUnits, char monthLetter, int day, Date today);

}  // namespace velmoro::rules
