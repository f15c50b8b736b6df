// A place lookup over a few rows kept in memory, by the register's rules,
// recording its calls.
#pragma once

#include <algorithm>
#include <map>
#include <optional>
#include <vector>

#include "rules/birthplace.h"
#include "rules/place_lookup.h"

namespace velmoro::rules::testing {

class FakePlaces : public PlaceLookup, public PlaceHistory {
  public:
    explicit FakePlaces(std::vector<MunicipalityRow> rows) : rows_(std::move(rows)) {}

    NameMatch FindByName(const Text& name, Date birthDate) override {
        ++calls;
        lastBirthDate = birthDate;
        std::map<Text, Period> lives;
        for (const MunicipalityRow& row : rows_) {
            const auto [life, added] = lives.try_emplace(row.codice, Period{row.dal, row.al});
            if (!added) {
                life->second = SpanOfBoth(life->second, {row.dal, row.al});
            }
        }
        std::vector<NameCandidate> candidates;
        for (const MunicipalityRow& row : rows_) {
            if (row.comune == name) {
                candidates.push_back({&row, lives[row.codice]});
            }
        }
        return ChooseByName(candidates, birthDate, *this);
    }

    CodeMatch FindByCode(const Text& code, Date birthDate) override {
        ++calls;
        lastCode = code;
        lastBirthDate = birthDate;
        std::vector<const MunicipalityRow*> rows;
        for (const MunicipalityRow& row : rows_) {
            if (row.codice == code) {
                rows.push_back(&row);
            }
        }
        return ChooseByCode(rows, birthDate);
    }

    std::vector<Succession> Successions(const Text& code) override {
        std::vector<Succession> found;
        for (const Succession& succession : successions) {
            if (succession.codice == code || succession.successore == code) {
                found.push_back(succession);
            }
        }
        return found;
    }

    std::vector<MunicipalityRow> RowsOfCode(const Text& code) override {
        std::vector<MunicipalityRow> found;
        for (const MunicipalityRow& row : rows_) {
            if (row.codice == code) {
                found.push_back(row);
            }
        }
        return found;
    }

    std::vector<MunicipalityRow> RowsOfCodesBegunOrEnded(const Text& begun,
                                                         const Text& ended) override {
        std::map<Text, Period> lives;
        for (const MunicipalityRow& row : rows_) {
            const auto [life, added] = lives.try_emplace(row.codice, Period{row.dal, row.al});
            if (!added) {
                life->second = SpanOfBoth(life->second, {row.dal, row.al});
            }
        }
        std::vector<MunicipalityRow> found;
        for (const MunicipalityRow& row : rows_) {
            const Period& life = lives[row.codice];
            if (life.dal == begun || (!life.al.empty() && life.al == ended)) {
                found.push_back(row);
            }
        }
        return found;
    }

    bool IsOpeningDay(const Text& day) override {
        const std::vector<Text> days = OpeningDays(rows_);
        return std::find(days.begin(), days.end(), day) != days.end();
    }

    Text LastOpeningDay() override {
        const std::vector<Text> days = OpeningDays(rows_);
        return days.empty() ? Text() : days.back();
    }

    std::vector<Succession> successions;
    int calls = 0;
    Text lastCode;
    std::optional<Date> lastBirthDate;

  private:
    std::vector<MunicipalityRow> rows_;
};

inline FakePlaces SamplePlaces() {
    return FakePlaces({{"ROMA", "RM", "H501"},
                       {"CASTRO", "BG", "C337"},
                       {"CASTRO", "LE", "M261"},
                       {"L'AQUILA", "AQ", "A345"}});
}

}  // namespace velmoro::rules::testing
