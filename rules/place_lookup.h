// The place lookup the rules need; the municipality register implements it.
#pragma once

#include <vector>

#include "rules/dates.h"
#include "rules/period.h"
#include "rules/text.h"

namespace velmoro::rules {

// One row of the municipality table: a name of a place with its province and
// cadastral code, for one period. `dal` and `al` are the first and last day of
// the period (both inclusive) as YYYY-MM-DD; empty for an open start and while
// in force. A table without periods gives every row both empty, valid always.
struct MunicipalityRow {
    Text comune;
    Text provincia;
    Text codice;
    Text dal = {};
    Text al = {};
};

// What a name gives for a birth date. `rowCount` counts the candidates of the
// step of the rule that found any: 0 when none, 2 or more when ambiguous; the
// code and province are those of the chosen (or first) candidate, empty when
// there is none. When the table holds the name but it gives no candidate, the
// name was not a place on the birth date, and `periods` lists when it was one,
// in date order; it is empty otherwise.
struct NameMatch {
    int rowCount = 0;
    Text codice;
    Text provincia;
    std::vector<Period> periods;
};

// What a cadastral code gives for a birth date: how many rows carry it, and
// the name and province of its period for the date (empty when none).
struct CodeMatch {
    int rowCount = 0;
    Text comune;
    Text provincia;
};

// The place `codice` ended on `al` and was followed from the next day by `successore`.
struct Succession {
    Text codice;
    Text al;  // YYYY-MM-DD
    Text successore;
    bool operator==(const Succession&) const = default;
};

class PlaceLookup {
  public:
    virtual ~PlaceLookup() = default;
    virtual NameMatch FindByName(const Text& name, Date birthDate) = 0;
    virtual CodeMatch FindByCode(const Text& code, Date birthDate) = 0;
    // Every succession in which the code is the predecessor or the successor, in file order.
    virtual std::vector<Succession> Successions(const Text& code) = 0;
};

}  // namespace velmoro::rules
