// Two registers held in memory that must answer every lookup alike: one
// loaded from the copy that the file's writer made of its tables, one from
// the tables' rows.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "register/loaded_register.h"
#include "rules/dates.h"
#include "rules/period.h"

namespace velmoro::testing {

inline rules::Date DateOfDay(std::int32_t day) {
    return rules::Date{std::chrono::sys_days{std::chrono::days{day}}};
}

inline void ExpectSameRow(const rules::MunicipalityRow& a, const rules::MunicipalityRow& b) {
    EXPECT_EQ(a.comune, b.comune);
    EXPECT_EQ(a.provincia, b.provincia);
    EXPECT_EQ(a.codice, b.codice);
    EXPECT_EQ(a.dal, b.dal);
    EXPECT_EQ(a.al, b.al);
}

inline void ExpectSameRows(const std::vector<rules::MunicipalityRow>& a,
                           const std::vector<rules::MunicipalityRow>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        ExpectSameRow(a[i], b[i]);
    }
}

inline void ExpectSameNameMatch(const rules::NameMatch& a, const rules::NameMatch& b) {
    EXPECT_EQ(a.rowCount, b.rowCount);
    EXPECT_EQ(a.codice, b.codice);
    EXPECT_EQ(a.provincia, b.provincia);
    EXPECT_EQ(a.periods, b.periods);
    EXPECT_EQ(a.refusal, b.refusal);
    EXPECT_EQ(a.laterName, b.laterName);
    EXPECT_EQ(a.choices, b.choices);
}

// Every answer of `copy` is that of `rows`: the newest change and each row's
// name and province in code order before anything else is asked, each row in
// code order, and for
// every code and every name of the table (and `moreCodes`, and codes that it
// lacks) the lookups on the days around each end of its rows' periods, on a
// day before and one after them all; the successions and rows of each code,
// the newest change, the opening days, and the codes begun or ended on the
// days of the rows (every `dayStep`-th of them).
inline void ExpectSameAnswers(registry::LoadedRegister& copy, registry::LoadedRegister& rows,
                              const std::vector<std::string>& moreCodes = {},
                              std::size_t dayStep = 1) {
    ASSERT_EQ(copy.RowCount(), rows.RowCount());
    // First what a register from the copy reads before it makes its rows.
    EXPECT_EQ(copy.NewestChange(), rows.NewestChange());
    for (std::size_t order = 0; order < rows.RowCount(); ++order) {
        const registry::LoadedRegister::PlaceNames a = copy.NamesOfOrder(order);
        const registry::LoadedRegister::PlaceNames b = rows.NamesOfOrder(order);
        EXPECT_EQ(a.comune, b.comune) << order;
        EXPECT_EQ(a.provincia, b.provincia) << order;
        EXPECT_EQ(a.comune, rows.RowOfOrder(order).comune) << order;
        EXPECT_EQ(a.provincia, rows.RowOfOrder(order).provincia) << order;
    }
    // The days around each end of the periods of each code and each name.
    std::map<std::string, std::set<std::int32_t>> codeDays;
    std::map<std::string, std::set<std::int32_t>> nameDays;
    std::set<std::string> dayTexts;
    const std::int32_t before = rules::DayNumber(rules::Date{std::chrono::year{1800} / 1 / 1});
    const std::int32_t after = rules::DayNumber(rules::Date{std::chrono::year{2100} / 1 / 1});
    for (std::size_t order = 0; order < rows.RowCount(); ++order) {
        const rules::MunicipalityRow& row = rows.RowOfOrder(order);
        ExpectSameRow(copy.RowOfOrder(order), row);
        std::set<std::int32_t> days = {before, after};
        for (const std::string* end : {&row.dal, &row.al}) {
            if (const std::optional<rules::Date> date = rules::ParseIsoDate(*end)) {
                const std::int32_t day = rules::DayNumber(*date);
                days.insert({day - 1, day, day + 1});
                dayTexts.insert(*end);
            }
        }
        codeDays[row.codice].insert(days.begin(), days.end());
        nameDays[row.comune].insert(days.begin(), days.end());
    }
    for (const std::string& code : moreCodes) {
        codeDays[code].insert({before, after});
    }
    for (const char* absent : {"Z999", "a001", "A00", "A0011", ""}) {
        codeDays[absent].insert({before, after});
    }
    for (const auto& [code, days] : codeDays) {
        SCOPED_TRACE("code " + code);
        ExpectSameRows(copy.RowsOfCode(code), rows.RowsOfCode(code));
        EXPECT_EQ(copy.Successions(code), rows.Successions(code));
        for (const std::int32_t day : days) {
            const registry::LoadedRegister::CodePlace a = copy.PlaceOfCode(code, day);
            const registry::LoadedRegister::CodePlace b = rows.PlaceOfCode(code, day);
            EXPECT_EQ(a.row == nullptr, b.row == nullptr) << day;
            EXPECT_EQ(a.index, b.index) << day;
            EXPECT_EQ(a.rowCount, b.rowCount) << day;
            EXPECT_EQ(a.existed, b.existed) << day;
            EXPECT_EQ(a.order, b.order) << day;
            const rules::CodeMatch x = copy.FindByCode(code, DateOfDay(day));
            const rules::CodeMatch y = rows.FindByCode(code, DateOfDay(day));
            EXPECT_EQ(x.rowCount, y.rowCount) << day;
            EXPECT_EQ(x.comune, y.comune) << day;
            EXPECT_EQ(x.provincia, y.provincia) << day;
            EXPECT_EQ(x.existed, y.existed) << day;
        }
    }
    nameDays["NESSUN COMUNE"].insert({before, after});
    for (const auto& [name, days] : nameDays) {
        SCOPED_TRACE("name " + name);
        for (const std::int32_t day : days) {
            ExpectSameNameMatch(copy.FindByName(name, DateOfDay(day)),
                                rows.FindByName(name, DateOfDay(day)));
        }
    }
    EXPECT_EQ(copy.NewestChange(), rows.NewestChange());
    EXPECT_EQ(copy.LastOpeningDay(), rows.LastOpeningDay());
    std::size_t step = 0;
    for (const std::string& day : dayTexts) {
        EXPECT_EQ(copy.IsOpeningDay(day), rows.IsOpeningDay(day)) << day;
        if (step++ % dayStep == 0) {
            ExpectSameRows(copy.RowsOfCodesBegunOrEnded(day, day),
                           rows.RowsOfCodesBegunOrEnded(day, day));
        }
    }
}

}  // namespace velmoro::testing
