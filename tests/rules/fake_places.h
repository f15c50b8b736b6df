// A place lookup over a few rows kept in memory, counting its calls.
#pragma once

#include <vector>

#include "rules/place_lookup.h"

namespace velmoro::rules::testing {

struct FakeRow {
    Text comune;
    Text provincia;
    Text codice;
};

class FakePlaces : public PlaceLookup {
  public:
    explicit FakePlaces(std::vector<FakeRow> rows) : rows_(std::move(rows)) {}

    NameMatch FindByName(const Text& name) override {
        ++calls;
        NameMatch match;
        for (const FakeRow& row : rows_) {
            if (row.comune == name && match.rowCount++ == 0) {
                match.codice = row.codice;
                match.provincia = row.provincia;
            }
        }
        return match;
    }

    CodeMatch FindByCode(const Text& code) override {
        ++calls;
        lastCode = code;
        CodeMatch match;
        for (const FakeRow& row : rows_) {
            if (row.codice == code && match.rowCount++ == 0) {
                match.comune = row.comune;
                match.provincia = row.provincia;
            }
        }
        return match;
    }

    int calls = 0;
    Text lastCode;

  private:
    std::vector<FakeRow> rows_;
};

inline FakePlaces SamplePlaces() {
    return FakePlaces({{"ROMA", "RM", "H501"},
                       {"CASTRO", "BG", "C337"},
                       {"CASTRO", "LE", "M261"},
                       {"L'AQUILA", "AQ", "A345"}});
}

}  // namespace velmoro::rules::testing
