// The birthplace as it was on the day of birth.
#include "rules/birthplace.h"

#include <algorithm>

#include "rules/birth_date.h"
#include "rules/code_body.h"
#include "rules/period.h"

namespace velmoro::rules {
namespace {

// Days are compared as YYYY-MM-DD texts or as day numbers, by the open-end
// rule of rules/period.h.

// The row of one code for a day, as its index among `count` rows whose
// periods `dalOf(i)` and `alOf(i)` give: the first whose period holds the
// day, else the last begun before it, else the first to begin. A code of one
// row gives that row whatever the day.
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

const MunicipalityRow* RowForDay(std::span<const MunicipalityRow* const> rows, const Text& day) {
    return rows[RowForDay(
        rows.size(), [rows](std::size_t i) -> const Text& { return rows[i]->dal; },
        [rows](std::size_t i) -> const Text& { return rows[i]->al; }, day)];
}

// The day after a stored day, or empty when the text is no date.
Text DayAfter(const Text& day) {
    const std::optional<Date> date = ParseIsoDate(day);
    if (!date) {
        return {};
    }
    return IsoDate(Date(std::chrono::sys_days(*date) + std::chrono::days(1)));
}

}  // namespace

std::vector<Period> JoinedPeriods(const std::vector<Period>& periods) {
    std::vector<Period> sorted = periods;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Period& a, const Period& b) { return StartsBefore(a.dal, b.dal); });
    std::vector<Period> joined;
    for (const Period& period : sorted) {
        if (!joined.empty()) {
            Period& last = joined.back();
            const bool meets = !EndsBefore(last.al, period.dal) || period.dal == DayAfter(last.al);
            if (meets) {
                last = SpanOfBoth(last, period);
                continue;
            }
        }
        joined.push_back(period);
    }
    return joined;
}

NameMatch ChooseByName(std::span<const NameCandidate> rows, Date birthDate) {
    std::vector<Period> periods;
    periods.reserve(rows.size());
    for (const NameCandidate& candidate : rows) {
        periods.push_back({candidate.row->dal, candidate.row->al});
    }
    return ChooseByName(rows, JoinedPeriods(periods), birthDate);
}

NameMatch ChooseByName(std::span<const NameCandidate> rows, std::span<const Period> joinedPeriods,
                       Date birthDate) {
    NameMatch match;
    if (rows.empty()) {
        return match;
    }
    const Text day = IsoDate(birthDate);

    // Step 1: the rows whose own period holds the day, each counted.
    const MunicipalityRow* firstHolding = nullptr;
    for (const NameCandidate& candidate : rows) {
        if (Holds<std::string_view>(candidate.row->dal, candidate.row->al, day)) {
            if (match.rowCount++ == 0) {
                firstHolding = candidate.row;
            }
        }
    }
    if (firstHolding != nullptr) {
        match.codice = firstHolding->codice;
        match.provincia = firstHolding->provincia;
        return match;
    }

    // Steps 2 and 3 count codes, in the order of their first row.
    std::vector<const MunicipalityRow*> codes;
    const auto addCode = [&codes](const MunicipalityRow* row) {
        if (std::none_of(codes.begin(), codes.end(), [row](const MunicipalityRow* code) {
                return code->codice == row->codice;
            })) {
            codes.push_back(row);
        }
    };
    for (const NameCandidate& candidate : rows) {
        if (Holds(candidate.life, day)) {
            addCode(candidate.row);
        }
    }
    if (codes.empty()) {
        const bool beforeEveryLife =
            std::all_of(rows.begin(), rows.end(),
                        [&day](const NameCandidate& c) { return !BegunBy(c.life.dal, day); });
        if (beforeEveryLife) {
            Text earliest = rows.front().life.dal;
            for (const NameCandidate& candidate : rows) {
                if (StartsBefore(candidate.life.dal, earliest)) {
                    earliest = candidate.life.dal;
                }
            }
            for (const NameCandidate& candidate : rows) {
                if (candidate.life.dal == earliest) {
                    addCode(candidate.row);
                }
            }
        }
    }
    if (codes.empty()) {
        // The name was no place on the day: when it was one tells why.
        match.periods.assign(joinedPeriods.begin(), joinedPeriods.end());
        return match;
    }
    match.rowCount = static_cast<int>(codes.size());
    const MunicipalityRow* chosen = codes.front();
    if (codes.size() == 1) {
        std::vector<const MunicipalityRow*> ofCode;
        for (const NameCandidate& candidate : rows) {
            if (candidate.row->codice == chosen->codice) {
                ofCode.push_back(candidate.row);
            }
        }
        chosen = RowForDay(ofCode, day);
    }
    match.codice = chosen->codice;
    match.provincia = chosen->provincia;
    return match;
}

CodeMatch ChooseByCode(std::span<const MunicipalityRow* const> rows, Date birthDate) {
    CodeMatch match;
    match.rowCount = static_cast<int>(rows.size());
    if (rows.empty()) {
        return match;
    }
    const MunicipalityRow* row =
        rows.size() == 1 ? rows.front() : RowForDay(rows, IsoDate(birthDate));
    match.comune = row->comune;
    match.provincia = row->provincia;
    return match;
}

std::size_t ChooseRowByCode(std::span<const DayPeriod> periods, std::int32_t day) {
    return RowForDay(
        periods.size(), [periods](std::size_t i) -> const std::int32_t& { return periods[i].dal; },
        [periods](std::size_t i) -> const std::int32_t& { return periods[i].al; }, day);
}

Date BirthDateForPeriod(char yearTens, char yearUnits, char monthLetter, int day, Date today) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!digit(yearTens) || !digit(yearUnits)) {
        return today;
    }
    const int twoDigits = (yearTens - '0') * 10 + (yearUnits - '0');
    const int letterMonth = MonthOfLetter(monthLetter);
    const unsigned month = letterMonth == 0 ? 1U : static_cast<unsigned>(letterMonth);
    const auto dateIn = [&](int year) {
        // Every month has 28 days; only a later day needs the month's last.
        unsigned dayOfMonth = day < 1 ? 1U : static_cast<unsigned>(day);
        if (dayOfMonth > 28) {
            const std::chrono::year_month_day_last last{
                std::chrono::year{year}, std::chrono::month_day_last{std::chrono::month{month}}};
            dayOfMonth = std::min(dayOfMonth, static_cast<unsigned>(last.day()));
        }
        return Date{std::chrono::year{year}, std::chrono::month{month},
                    std::chrono::day{dayOfMonth}};
    };
    // The day as it stands in this century's year, for the century rule.
    const Date inThisCentury = dateIn(static_cast<int>(today.year()) / 100 * 100 + twoDigits);
    return dateIn(static_cast<int>(
        LatestYearNotAfter(twoDigits, inThisCentury.month() / inThisCentury.day(), today)));
}

}  // namespace velmoro::rules
