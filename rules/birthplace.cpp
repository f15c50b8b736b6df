// The birthplace as it was on the day of birth.
#include "rules/birthplace.h"

#include <algorithm>

#include "rules/birth_date.h"
#include "rules/code_body.h"

namespace velmoro::rules {
namespace {

// Days are compared as YYYY-MM-DD texts; an empty start is before every day,
// an empty end after every day.
bool BegunBy(const Text& dal, const Text& day) {
    return dal.empty() || dal <= day;
}

bool NotEndedBy(const Text& al, const Text& day) {
    return al.empty() || day <= al;
}

bool Holds(const Text& dal, const Text& al, const Text& day) {
    return BegunBy(dal, day) && NotEndedBy(al, day);
}

// Whether a period starting on `a` starts strictly before one starting on `b`.
bool StartsBefore(const Text& a, const Text& b) {
    return !b.empty() && (a.empty() || a < b);
}

// The row of one code for a day: the first whose period holds it, else the
// last begun before it, else the first to begin.
const MunicipalityRow* RowForDay(std::span<const MunicipalityRow* const> rows, const Text& day) {
    const MunicipalityRow* lastBegun = nullptr;
    const MunicipalityRow* first = nullptr;
    for (const MunicipalityRow* row : rows) {
        if (Holds(row->dal, row->al, day)) {
            return row;
        }
        if (BegunBy(row->dal, day) &&
            (lastBegun == nullptr || StartsBefore(lastBegun->dal, row->dal))) {
            lastBegun = row;
        }
        if (first == nullptr || StartsBefore(row->dal, first->dal)) {
            first = row;
        }
    }
    return lastBegun != nullptr ? lastBegun : first;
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

Period SpanOfBoth(const Period& a, const Period& b) {
    Period span;
    span.dal = a.dal.empty() || b.dal.empty() ? Text() : std::min(a.dal, b.dal);
    span.al = a.al.empty() || b.al.empty() ? Text() : std::max(a.al, b.al);
    return span;
}

std::vector<Period> JoinedPeriods(const std::vector<Period>& periods) {
    std::vector<Period> sorted = periods;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const Period& a, const Period& b) { return StartsBefore(a.dal, b.dal); });
    std::vector<Period> joined;
    for (const Period& period : sorted) {
        if (!joined.empty()) {
            Period& last = joined.back();
            const bool meets = last.al.empty() || period.dal.empty() || period.dal <= last.al ||
                               period.dal == DayAfter(last.al);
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
        if (Holds(candidate.row->dal, candidate.row->al, day)) {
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
        if (Holds(candidate.life.dal, candidate.life.al, day)) {
            addCode(candidate.row);
        }
    }
    if (codes.empty()) {
        const bool beforeEveryLife = std::all_of(
            rows.begin(), rows.end(),
            [&day](const NameCandidate& c) { return !c.life.dal.empty() && day < c.life.dal; });
        if (beforeEveryLife) {
            Text earliest = rows.front().life.dal;
            for (const NameCandidate& candidate : rows) {
                earliest = std::min(earliest, candidate.life.dal);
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
    // A code of one row gives that row whatever the day.
    const MunicipalityRow* row =
        rows.size() == 1 ? rows.front() : RowForDay(rows, IsoDate(birthDate));
    match.comune = row->comune;
    match.provincia = row->provincia;
    return match;
}

Date BirthDateForPeriod(char yearTens, char yearUnits, char monthLetter, int day, Date today) {
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (!digit(yearTens) || !digit(yearUnits)) {
        return today;
    }
    const int twoDigits = (yearTens - '0') * 10 + (yearUnits - '0');
    const auto* letter = std::find(MonthLetters.begin(), MonthLetters.end(), monthLetter);
    const unsigned month = letter == MonthLetters.end()
                               ? 1U
                               : static_cast<unsigned>(letter - MonthLetters.begin()) + 1;
    const auto dateIn = [&](int year) {
        const std::chrono::year_month_day_last last{
            std::chrono::year{year}, std::chrono::month_day_last{std::chrono::month{month}}};
        const unsigned lastDay = static_cast<unsigned>(last.day());
        const unsigned dayOfMonth = day < 1 ? 1U : std::min(static_cast<unsigned>(day), lastDay);
        return Date{std::chrono::year{year}, std::chrono::month{month},
                    std::chrono::day{dayOfMonth}};
    };
    const Date inThisCentury = dateIn(static_cast<int>(today.year()) / 100 * 100 + twoDigits);
    return inThisCentury > today
               ? dateIn(static_cast<int>(today.year()) / 100 * 100 + twoDigits - 100)
               : inThisCentury;
}

}  // namespace velmoro::rules
