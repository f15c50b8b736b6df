// Validation of the five inputs, birthplace lookup and composition of the code.
#include "rules/compute.h"

#include <utility>

#include "rules/code_body.h"
#include "rules/code_layout.h"

namespace velmoro::rules {
namespace {

int TwoDigits(std::string_view text, std::size_t index) {
    return (text[index] - '0') * 10 + (text[index + 1] - '0');
}

}  // namespace

std::string_view FieldName(PersonalField field) {
    switch (field) {
        case PersonalField::cognome:
            return "cognome";
        case PersonalField::nome:
            return "nome";
        case PersonalField::datanasc:
            return "datanasc";
        case PersonalField::sesso:
            return "sesso";
        case PersonalField::comune:
            return "comune";
    }
    return "";
}

namespace {

// An outcome as a new one is, its texts and lists emptied in place.
void Clear(ComputeOutcome& outcome) {
    outcome.status = ComputeStatus::InvalidInput;
    outcome.invalidInputs.clear();
    outcome.birthDate.reset();
    outcome.province.clear();
    outcome.placeCode.clear();
    outcome.placePeriods.clear();
    Clear(outcome.placeRefusal);
    outcome.placeChoices.clear();
    outcome.laterName.reset();
    outcome.body.clear();
    outcome.checkChar = '\0';
    outcome.code.clear();
    for (Text* text :
         {&outcome.shownData.cognome, &outcome.shownData.nome, &outcome.shownData.datanasc,
          &outcome.shownData.sesso, &outcome.shownData.comune}) {
        text->clear();
    }
}

}  // namespace

ComputeOutcome ComputeCode(const PersonalData& data, PlaceLookup& places, Date today) {
    ComputeOutcome outcome;
    ComputeCode(data, places, today, outcome);
    return outcome;
}

void ComputeCode(const PersonalData& data, PlaceLookup& places, Date today,
                 ComputeOutcome& outcome) {
    NameMatch match;
    ComputeCodeOfRow(data, places, today, outcome, match);
    if (outcome.status == ComputeStatus::Computed) {
        outcome.shownData = data;
    }
}

void ComputeCodeOfRow(const PersonalData& data, PlaceLookup& places, Date today,
                      ComputeOutcome& outcome, NameMatch& match) {
    Clear(outcome);

    // First stage: every test runs, each reports its own input.
    if (data.cognome.empty()) {
        outcome.invalidInputs.insert(PersonalField::cognome);
    }
    if (data.nome.empty()) {
        outcome.invalidInputs.insert(PersonalField::nome);
    }
    const std::optional<Date> birth = ConvertDate(data.datanasc, today.year());
    // An untouched field, EmptyDateText, is no date either.
    if (!birth) {
        outcome.invalidInputs.insert(PersonalField::datanasc);
    }
    if (data.sesso.size() != 1 || (data.sesso[0] != 'M' && data.sesso[0] != 'F')) {
        outcome.invalidInputs.insert(PersonalField::sesso);
    }
    if (data.comune.empty()) {
        outcome.invalidInputs.insert(PersonalField::comune);
    }
    // The date is the birth date when written in full and not in the future.
    if (birth && IsShortDateOf(data.datanasc, *birth) && *birth <= today) {
        outcome.birthDate = birth;
    }
    if (!outcome.invalidInputs.empty()) {
        return;
    }

    // Second stage: the date must be written in full and not lie in the future.
    if (!outcome.birthDate) {
        outcome.invalidInputs.insert(PersonalField::datanasc);
        return;
    }

    // The text is canonical now, so its fixed positions hold digits; the
    // century (characters 7-8) is not part of the code.
    const int day = TwoDigits(data.datanasc, 0);
    const int month = TwoDigits(data.datanasc, 3);
    const std::string_view yearDigits = std::string_view(data.datanasc).substr(8, 2);

    places.FindByNameInto(data.comune, *outcome.birthDate, match);
    outcome.province.assign(match.provincia);
    outcome.placeCode.assign(match.codice);
    if (match.rowCount == 0 && !match.periods.empty()) {
        outcome.status = ComputeStatus::PlaceNotValidOnDate;
        outcome.invalidInputs.insert(PersonalField::comune);
        outcome.placePeriods = std::move(match.periods);
        outcome.placeRefusal = std::move(match.refusal);
        return;
    }
    if (match.rowCount == 0) {
        outcome.status = ComputeStatus::PlaceNotFound;
        outcome.invalidInputs.insert(PersonalField::comune);
        return;
    }
    if (match.rowCount > 1) {
        outcome.status = ComputeStatus::PlaceAmbiguous;
        outcome.placeChoices = std::move(match.choices);
        return;
    }

    ComposeCodeBody(data.cognome, data.nome, yearDigits, month, day, data.sesso, outcome.placeCode,
                    outcome.body);
    outcome.checkChar = CheckCharacter(outcome.body);
    outcome.code.reserve(CodeLength);
    outcome.code.assign(outcome.body).push_back(outcome.checkChar);
    outcome.laterName = std::move(match.laterName);
    outcome.status = ComputeStatus::Computed;
}

}  // namespace velmoro::rules
