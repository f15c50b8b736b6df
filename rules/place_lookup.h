// The place lookup the rules need; the municipality register implements it.
#pragma once

#include <optional>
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

// A place that followed one that ended, from the day `dal` (YYYY-MM-DD): its
// name and province on that day, and its code.
struct PlaceFollower {
    Text comune;
    Text provincia;
    Text codice;
    Text dal;
    bool operator==(const PlaceFollower&) const = default;
};

// Why a name gave no code on the birth date, where the table tells more than
// the name's periods.
struct PlaceRefusal {
    enum class Kind {
        // Only the name's periods are known.
        Periods,
        // The place that carried the name last had ended before the date:
        // `comune` and `provincia` are those of its last day, `al` that day,
        // `followers` what followed it (through every later end before the
        // date), in order.
        Ended,
        // The place that carried the name next was made after the date, on a
        // day that is not one of the archive's opening days: `comune` and
        // `provincia` are those of its first day, `dal` that day and `al` its
        // last (empty while in force); `predecessors` the names of the places
        // that it replaced, where the table shows them, in name order.
        NotYetBegun,
    };
    Kind kind = Kind::Periods;
    Text comune;
    Text provincia;
    Text dal;
    Text al;
    std::vector<PlaceFollower> followers;
    std::vector<Text> predecessors;
    bool operator==(const PlaceRefusal&) const = default;
};

// The later name under which the code that carried a name last lived on the
// birth date, and that name's period (`al` empty while in force).
struct LaterName {
    Text comune;
    Text dal;
    Text al;
    bool operator==(const LaterName&) const = default;
};

// What a name gives for a birth date. `rowCount` counts the candidates of the
// step of the rule that found any: 0 when none, 2 or more when ambiguous; the
// code and province are those of the chosen (or first) candidate, empty when
// there is none. When the table holds the name but it gives no candidate, the
// name was not a place on the birth date, and `periods` lists when it was one,
// in date order; it is empty otherwise. `refusal` tells more when it can.
// One code given for a date after every period of the name, which then lives
// under a later name, comes with `laterName`. Two or more candidates come with
// `choices`: for each, in order, a name that gives that one alone on the date
// (its name with the province, or with the province and the code).
struct NameMatch {
    int rowCount = 0;
    Text codice;
    Text provincia;
    std::vector<Period> periods;
    PlaceRefusal refusal;
    std::optional<LaterName> laterName = {};
    std::vector<Text> choices = {};
};

// A match as a new one is, its texts and lists emptied in place.
inline void Clear(PlaceRefusal& refusal) {
    refusal.kind = PlaceRefusal::Kind::Periods;
    for (Text* text : {&refusal.comune, &refusal.provincia, &refusal.dal, &refusal.al}) {
        text->clear();
    }
    refusal.followers.clear();
    refusal.predecessors.clear();
}
inline void Clear(NameMatch& match) {
    match.rowCount = 0;
    match.codice.clear();
    match.provincia.clear();
    match.periods.clear();
    Clear(match.refusal);
    match.laterName.reset();
    match.choices.clear();
}

// What a cadastral code gives for a birth date: how many rows carry it, and
// the name and province of its period for the date (empty when none);
// `existed` whether the code's life held the date: from the first day of its
// first period to the last of its last. (The opening days of the name rule,
// which let a code count from before its first period, do not count here: a
// decoded date is taken a century back only on the periods' own evidence.)
struct CodeMatch {
    int rowCount = 0;
    Text comune;
    Text provincia;
    bool existed = false;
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
    // The same into `match`, which holds afterwards what the call above
    // returns; its texts and lists keep their room from one call to the
    // next, for runs that look a name up for every row. By default through
    // the call above.
    virtual void FindByNameInto(const Text& name, Date birthDate, NameMatch& match) {
        match = FindByName(name, birthDate);
    }
    virtual CodeMatch FindByCode(const Text& code, Date birthDate) = 0;
    // Every succession in which the code is the predecessor or the successor, in file order.
    virtual std::vector<Succession> Successions(const Text& code) = 0;
};

}  // namespace velmoro::rules
