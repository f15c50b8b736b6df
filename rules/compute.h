// One computation of a fiscal code from the five inputs of a person.
#pragma once

#include <set>
#include <string_view>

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

enum class ComputeStatus { Computed, InvalidInput, PlaceNotFound, PlaceAmbiguous };

struct ComputeOutcome {
    ComputeStatus status = ComputeStatus::InvalidInput;
    std::set<PersonalField> invalidInputs;
    Text province;   // of the first row found, when the lookup ran
    Text placeCode;  // of the first row found, when the lookup ran
    Text body;       // 15 characters, when Computed
    char checkChar = '\0';
    Text code;  // body and check character, when Computed
    PersonalData shownData;
};

// The text of an untouched date field.
inline constexpr std::string_view EmptyDateText = "  /  /    ";

// Validates the inputs, looks the birthplace up once and composes the code.
// Errors of the lookup propagate to the caller.
ComputeOutcome ComputeCode(const PersonalData& data, PlaceLookup& places, Date today);

}  // namespace velmoro::rules
