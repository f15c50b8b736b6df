// One computation of a fiscal code from the five inputs of a person.
#pragma once

#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "rules/dates.h"
#include "rules/place_lookup.h"
#include "rules/text.h"

namespace velmoro::rules {

// The five texts exactly as the input controls give them.
struct PersonalData {
    Text cognome;
    Text nome;
    Text datanasc;  // 10 characters, "/" at 3 and 6, a blank for each digit not typed
    Text sesso;     // "M" or "F"
    Text comune;
};

// The inputs of PersonalData, in the order in which they are reported.
enum class PersonalField { cognome, nome, datanasc, sesso, comune };

// "cognome", "nome", "datanasc", "sesso" or "comune".
std::string_view FieldName(PersonalField field);

// PlaceNotValidOnDate: the register holds the name, but it was no place on the
// birth date.
enum class ComputeStatus {
    Computed,
    InvalidInput,
    PlaceNotFound,
    PlaceAmbiguous,
    PlaceNotValidOnDate
};

struct ComputeOutcome {
    ComputeStatus status = ComputeStatus::InvalidInput;
    std::set<PersonalField> invalidInputs;
    // The birth date, when datanasc is a date written in full and not after
    // today, whatever the other inputs are; the lookup is asked for this date.
    std::optional<Date> birthDate;
    Text province;   // of the period chosen, or of the first candidate, when the lookup ran
    Text placeCode;  // of the code chosen, or of the first candidate, when the lookup ran
    std::vector<Period> placePeriods;    // when the name was a place, for PlaceNotValidOnDate
    PlaceRefusal placeRefusal;           // for PlaceNotValidOnDate
    std::vector<Text> placeChoices;      // for PlaceAmbiguous: the names that tell the places apart
    std::optional<LaterName> laterName;  // when Computed for a code then under a later name
    Text body;                           // 15 characters, when Computed
    char checkChar = '\0';
    Text code;  // body and check character, when Computed
    PersonalData shownData;
};

// The text of an untouched date field.
inline constexpr std::string_view EmptyDateText = "  /  /    ";

// Validates the inputs, looks the birthplace up once for the birth date and
// composes the code.
// Errors of the lookup propagate to the caller.
ComputeOutcome ComputeCode(const PersonalData& data, PlaceLookup& places, Date today);

// The same into `outcome`, which holds afterwards what the call above returns;
// its texts and lists keep their room from one call to the next, for runs
// that compute a code for every row. `data` is no part of `outcome`.
void ComputeCode(const PersonalData& data, PlaceLookup& places, Date today,
                 ComputeOutcome& outcome);

// The same for a row of a batch run, which writes the row's own cells and
// never the data shown: `outcome` holds afterwards what the call above gives
// in every field but shownData, which is left empty. `match` is room for the
// lookup's answer, kept from row to row; what it holds afterwards is no part
// of the outcome.
void ComputeCodeOfRow(const PersonalData& data, PlaceLookup& places, Date today,
                      ComputeOutcome& outcome, NameMatch& match);

}  // namespace velmoro::rules
