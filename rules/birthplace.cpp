// The birthplace as it was on the day of birth.
#include "rules/birthplace.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

#include "rules/birth_date.h"
#include "rules/code_body.h"
#include "rules/period.h"

namespace velmoro::rules {
namespace {

using detail::RowForDay;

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
    // A name has one period as a rule, which is joined already.
    if (periods.size() < 2) {
        return periods;
    }
    std::vector<Period> sorted = periods;
    const auto startsBefore = [](const Period& a, const Period& b) {
        return StartsBefore(a.dal, b.dal);
    };
    // A few periods, as a name has, are sorted in place (each moves only past
    // those that start after it, so the order stays stable) without the
    // buffer that stable_sort takes.
    constexpr std::size_t FewPeriods = 16;
    if (sorted.size() <= FewPeriods) {
        for (std::size_t i = 1; i < sorted.size(); ++i) {
            for (std::size_t j = i; j > 0 && startsBefore(sorted[j], sorted[j - 1]); --j) {
                std::swap(sorted[j], sorted[j - 1]);
            }
        }
    } else {
        std::stable_sort(sorted.begin(), sorted.end(), startsBefore);
    }
    std::vector<Period> joined;
    for (Period& period : sorted) {
        if (!joined.empty()) {
            Period& last = joined.back();
            const bool meets = !EndsBefore(last.al, period.dal) || period.dal == DayAfter(last.al);
            if (meets) {
                last = SpanOfBoth(last, period);
                continue;
            }
        }
        joined.push_back(std::move(period));
    }
    return joined;
}

NameMatch ChooseByName(std::span<const NameCandidate> rows, Date birthDate, PlaceHistory& history) {
    std::vector<Period> periods;
    periods.reserve(rows.size());
    for (const NameCandidate& candidate : rows) {
        periods.push_back({candidate.row->dal, candidate.row->al});
    }
    return ChooseByName(rows, JoinedPeriods(periods), birthDate, history);
}

Text NewestChange(const Text& latestStart, const Text& latestEnd) {
    return std::max(latestStart, latestEnd.empty() ? Text() : DayAfter(latestEnd));
}

std::vector<Text> OpeningDays(std::span<const MunicipalityRow> rows) {
    std::map<Text, Text> firstDays;  // by code
    std::set<Text> openStarts;
    for (const MunicipalityRow& row : rows) {
        if (row.dal.empty()) {
            openStarts.insert(row.codice);
            continue;
        }
        const auto [first, added] = firstDays.try_emplace(row.codice, row.dal);
        if (!added && row.dal < first->second) {
            first->second = row.dal;
        }
    }
    std::map<Text, int> begun;
    for (const auto& [code, day] : firstDays) {
        if (!openStarts.contains(code)) {
            ++begun[day];
        }
    }
    std::vector<Text> days;
    for (const auto& [day, count] : begun) {
        if (count >= OpeningDayPlaces) {
            days.push_back(day);
        }
    }
    return days;
}

namespace {

// A code carrying the name asked for: its rows under the name, in table
// order, and its life.
struct CodeOfName {
    std::vector<const MunicipalityRow*> rows;
    Period life;
    bool carriedBefore = false;  // a period under the name ended before the day
    bool carriedAfter = false;   // a period under the name begins after the day
};

// The day before a stored day, or empty when the text is no date.
Text DayBefore(const Text& day) {
    const std::optional<Date> date = ParseIsoDate(day);
    if (!date) {
        return {};
    }
    return IsoDate(Date(std::chrono::sys_days(*date) - std::chrono::days(1)));
}

bool SameCode(const MunicipalityRow* a, const MunicipalityRow* b) {
    return a->codice == b->codice;
}

// For each code of an ambiguous answer, in order, the shortest name of it
// that the other codes do not carry: the name with its province, or with
// the province and the code, as the table writes them.
std::vector<Text> Choices(const Text& name, const std::vector<Text>& codes, PlaceHistory& history) {
    std::vector<std::vector<MunicipalityRow>> rowsOfCodes;
    for (const Text& code : codes) {
        rowsOfCodes.push_back(history.RowsOfCode(code));
    }
    const Text prefix = name + " (";
    std::vector<Text> choices;
    for (std::size_t i = 0; i < codes.size(); ++i) {
        const MunicipalityRow* best = nullptr;
        for (const MunicipalityRow& row : rowsOfCodes[i]) {
            if (!row.comune.starts_with(prefix) ||
                (best != nullptr && best->comune.size() <= row.comune.size())) {
                continue;
            }
            bool sharedWithAnother = false;
            for (std::size_t j = 0; j < codes.size() && !sharedWithAnother; ++j) {
                if (j != i) {
                    sharedWithAnother = std::any_of(rowsOfCodes[j].begin(), rowsOfCodes[j].end(),
                                                    [&row](const MunicipalityRow& other) {
                                                        return other.comune == row.comune;
                                                    });
                }
            }
            if (!sharedWithAnother) {
                best = &row;
            }
        }
        if (best != nullptr) {
            choices.push_back(best->comune);
        }
    }
    return choices;
}

// The row of a code's rows for a day, as ChooseByCode names it.
const MunicipalityRow& RowOfCodeForDay(const std::vector<MunicipalityRow>& rows, const Text& day) {
    return rows[RowForDay(
        rows.size(), [&rows](std::size_t i) -> const Text& { return rows[i].dal; },
        [&rows](std::size_t i) -> const Text& { return rows[i].al; }, day)];
}

// The row of a code's rows for a day as ChooseByCode names it; for a state,
// whose official name is long, the shortest of its names for the day, without
// a suffix (IUGOSLAVIA).
const MunicipalityRow& ShortNameForDay(const std::vector<MunicipalityRow>& rows, const Text& day) {
    const MunicipalityRow* named = &RowOfCodeForDay(rows, day);
    if (named->provincia != "EE") {
        return *named;
    }
    for (const MunicipalityRow& row : rows) {
        if (Holds(row.dal, row.al, day) && row.comune.find(" (") == Text::npos &&
            row.comune.size() < named->comune.size()) {
            named = &row;
        }
    }
    return *named;
}

// The life of a code from its rows: the first day of its first period and the
// last of its last.
Period LifeOf(const std::vector<MunicipalityRow>& rows) {
    Period life{rows.front().dal, rows.front().al};
    for (const MunicipalityRow& row : rows) {
        life = SpanOfBoth(life, {row.dal, row.al});
    }
    return life;
}

// What followed a code that ended on `al`, before the day: its successors
// from the next day, and theirs in turn when they too had ended before it.
void AddFollowers(const Text& code, const Text& day, PlaceHistory& history,
                  std::vector<PlaceFollower>& followers, std::set<Text>& seen, int depth) {
    if (depth > 4 || !seen.insert(code).second) {
        return;
    }
    for (const Succession& succession : history.Successions(code)) {
        if (succession.codice != code || !(succession.al < day)) {
            continue;
        }
        const std::vector<MunicipalityRow> rows = history.RowsOfCode(succession.successore);
        if (rows.empty()) {
            continue;
        }
        const Text from = DayAfter(succession.al);
        const MunicipalityRow& named = ShortNameForDay(rows, from);
        followers.push_back({named.comune, named.provincia, named.codice, from});
        const Period life = LifeOf(rows);
        if (EndsBefore(life.al, day)) {
            AddFollowers(succession.successore, day, history, followers, seen, depth + 1);
        }
    }
}

// The names of the places that a code beginning on `dal` in `provincia`
// replaced: its predecessors in the successions, else the places of the
// province whose life ended the day before, when the code is the only one
// that began there that day.
std::vector<Text> Predecessors(const Text& code, const Text& dal, const Text& provincia,
                               PlaceHistory& history) {
    const Text dayBefore = DayBefore(dal);
    std::set<Text> names;
    for (const Succession& succession : history.Successions(code)) {
        if (succession.successore == code && succession.al == dayBefore) {
            const std::vector<MunicipalityRow> rows = history.RowsOfCode(succession.codice);
            if (!rows.empty()) {
                names.insert(RowOfCodeForDay(rows, dayBefore).comune);
            }
        }
    }
    if (names.empty()) {
        std::map<Text, std::vector<MunicipalityRow>> byCode;
        for (MunicipalityRow& row : history.RowsOfCodesBegunOrEnded(dal, dayBefore)) {
            byCode[row.codice].push_back(std::move(row));
        }
        int begunHere = 0;
        std::set<Text> endedHere;
        for (const auto& [other, rows] : byCode) {
            const Period life = LifeOf(rows);
            if (life.dal == dal && RowOfCodeForDay(rows, dal).provincia == provincia) {
                ++begunHere;
            }
            if (life.al == dayBefore) {
                const MunicipalityRow& last = RowOfCodeForDay(rows, dayBefore);
                if (last.provincia == provincia) {
                    endedHere.insert(last.comune);
                }
            }
        }
        if (begunHere == 1) {
            names = std::move(endedHere);
        }
    }
    return {names.begin(), names.end()};
}

}  // namespace

NameMatch ChooseByName(std::span<const NameCandidate> rows, std::span<const Period> joinedPeriods,
                       Date birthDate, PlaceHistory& history) {
    NameMatch match;
    if (rows.empty()) {
        return match;
    }
    const Text day = IsoDate(birthDate);

    // Step 1: the rows whose own period holds the day, each counted.
    std::vector<const MunicipalityRow*> holding;
    for (const NameCandidate& candidate : rows) {
        if (Holds(candidate.row->dal, candidate.row->al, day)) {
            holding.push_back(candidate.row);
        }
    }

    // The codes of the name in the order of their first row.
    std::vector<CodeOfName> codes;
    for (const NameCandidate& candidate : rows) {
        auto code = std::find_if(codes.begin(), codes.end(), [&](const CodeOfName& c) {
            return SameCode(c.rows.front(), candidate.row);
        });
        if (code == codes.end()) {
            codes.push_back({{}, candidate.life});
            code = codes.end() - 1;
        }
        code->rows.push_back(candidate.row);
        code->carriedBefore = code->carriedBefore || EndsBefore(candidate.row->al, day);
        code->carriedAfter = code->carriedAfter || !BegunBy(candidate.row->dal, day);
    }

    const auto give = [&](const std::vector<const CodeOfName*>& chosen) {
        match.rowCount = static_cast<int>(chosen.size());
        const MunicipalityRow* row = RowForDay(chosen.front()->rows, day);
        match.codice = row->codice;
        match.provincia = row->provincia;
        if (chosen.size() > 1) {
            std::vector<Text> codesOfChoice;
            for (const CodeOfName* code : chosen) {
                codesOfChoice.push_back(code->rows.front()->codice);
            }
            match.choices = Choices(rows.front().row->comune, codesOfChoice, history);
        }
        return match;
    };

    if (!holding.empty()) {
        match.rowCount = static_cast<int>(holding.size());
        match.codice = holding.front()->codice;
        match.provincia = holding.front()->provincia;
        if (holding.size() > 1) {
            std::vector<Text> codesOfChoice;
            for (const MunicipalityRow* row : holding) {
                if (std::find(codesOfChoice.begin(), codesOfChoice.end(), row->codice) ==
                    codesOfChoice.end()) {
                    codesOfChoice.push_back(row->codice);
                }
            }
            if (codesOfChoice.size() > 1) {
                match.choices = Choices(holding.front()->comune, codesOfChoice, history);
            }
        }
        return match;
    }

    // Step 2: a code that carried the name before and after the day.
    std::vector<const CodeOfName*> chosen;
    for (const CodeOfName& code : codes) {
        if (code.carriedBefore && code.carriedAfter) {
            chosen.push_back(&code);
        }
    }
    if (!chosen.empty()) {
        return give(chosen);
    }

    match.periods.assign(joinedPeriods.begin(), joinedPeriods.end());
    Text next;
    for (const NameCandidate& candidate : rows) {
        if (!candidate.row->dal.empty() && day < candidate.row->dal &&
            (next.empty() || candidate.row->dal < next)) {
            next = candidate.row->dal;
        }
    }
    if (!next.empty()) {
        // Step 3: the codes that carried the name first after the day.
        std::vector<const CodeOfName*> following;
        for (const CodeOfName& code : codes) {
            if (std::any_of(code.rows.begin(), code.rows.end(),
                            [&next](const MunicipalityRow* row) { return row->dal == next; })) {
                following.push_back(&code);
            }
        }
        for (const CodeOfName* code : following) {
            if (Holds(code->life.dal, code->life.al, day)) {
                chosen.push_back(code);
            }
        }
        if (chosen.empty()) {
            // Up to the last opening day a first record shows rather when the
            // archive begins to follow a place (ROMA from 1884, BARI from
            // 1863) than when the place began: such a code existed before.
            const Text lastOpening = history.LastOpeningDay();
            for (const CodeOfName* code : following) {
                if (history.IsOpeningDay(code->life.dal) ||
                    (!lastOpening.empty() && code->life.dal <= lastOpening)) {
                    chosen.push_back(code);
                }
            }
        }
        if (!chosen.empty()) {
            match.periods.clear();
            return give(chosen);
        }
        const std::vector<MunicipalityRow> ofCode =
            history.RowsOfCode(following.front()->rows.front()->codice);
        const Period life = ofCode.empty() ? following.front()->life : LifeOf(ofCode);
        const MunicipalityRow& begun =
            ofCode.empty() ? *following.front()->rows.front() : RowOfCodeForDay(ofCode, life.dal);
        match.refusal.kind = PlaceRefusal::Kind::NotYetBegun;
        match.refusal.comune = begun.comune;
        match.refusal.provincia = begun.provincia;
        match.refusal.dal = life.dal;
        match.refusal.al = life.al;
        match.refusal.predecessors = Predecessors(begun.codice, life.dal, begun.provincia, history);
        return match;
    }

    // Step 4: every period of the name ended before the day; the codes that
    // carried it last.
    Text last;
    for (const NameCandidate& candidate : rows) {
        last = std::max(last, candidate.row->al);
    }
    std::vector<const CodeOfName*> lastCarriers;
    for (const CodeOfName& code : codes) {
        if (std::any_of(code.rows.begin(), code.rows.end(),
                        [&last](const MunicipalityRow* row) { return row->al == last; })) {
            lastCarriers.push_back(&code);
        }
    }
    for (const CodeOfName* code : lastCarriers) {
        if (NotEndedBy(code->life.al, day)) {
            chosen.push_back(code);
        }
    }
    if (!chosen.empty()) {
        match.periods.clear();
        give(chosen);
        if (chosen.size() == 1) {
            const std::vector<MunicipalityRow> ofCode = history.RowsOfCode(match.codice);
            if (!ofCode.empty()) {
                const MunicipalityRow& named = RowOfCodeForDay(ofCode, day);
                Text since = named.dal;
                for (const MunicipalityRow& row : ofCode) {
                    if (row.comune == named.comune && last < row.dal && row.dal < since) {
                        since = row.dal;
                    }
                }
                match.laterName = LaterName{named.comune, since, named.al};
            }
        }
        return match;
    }
    const CodeOfName& ended = *lastCarriers.front();
    const Text& code = ended.rows.front()->codice;
    const std::vector<MunicipalityRow> ofCode = history.RowsOfCode(code);
    const MunicipalityRow& lastRow =
        ofCode.empty() ? *ended.rows.front() : ShortNameForDay(ofCode, ended.life.al);
    match.refusal.kind = PlaceRefusal::Kind::Ended;
    match.refusal.comune = lastRow.comune;
    match.refusal.provincia = lastRow.provincia;
    match.refusal.dal = ended.life.dal;
    match.refusal.al = ended.life.al;
    std::set<Text> seen;
    AddFollowers(code, day, history, match.refusal.followers, seen, 0);
    return match;
}

std::optional<std::size_t> OnlyRowHolding(std::span<const DayPeriod> rowPeriods, std::int32_t day) {
    std::size_t holding = 0;
    std::size_t first = 0;
    for (std::size_t i = 0; i < rowPeriods.size() && holding < 2; ++i) {
        if (Holds(rowPeriods[i].dal, rowPeriods[i].al, day)) {
            first = holding++ == 0 ? i : first;
        }
    }
    if (holding != 1) {
        return std::nullopt;
    }
    return first;
}

NameMatch ChooseByName(std::span<const NameCandidate> rows, std::span<const Period> joinedPeriods,
                       std::span<const DayPeriod> rowPeriods, Date birthDate,
                       PlaceHistory& history) {
    if (const std::optional<std::size_t> only = OnlyRowHolding(rowPeriods, DayNumber(birthDate))) {
        // Step 1 with one row: its code and province, as the texts give them.
        NameMatch match;
        match.rowCount = 1;
        match.codice = rows[*only].row->codice;
        match.provincia = rows[*only].row->provincia;
        return match;
    }
    return ChooseByName(rows, joinedPeriods, birthDate, history);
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
    std::vector<DayPeriod> periods;
    for (const MunicipalityRow* each : rows) {
        periods.push_back(DayPeriodOf(each->dal, each->al).value_or(DayPeriod{}));
    }
    match.existed = CodeExisted(periods, DayNumber(birthDate));
    return match;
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
