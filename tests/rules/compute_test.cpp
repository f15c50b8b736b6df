#include "rules/compute.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "fake_places.h"
#include "rules/birth_date.h"

namespace velmoro::rules {
namespace {

using namespace std::chrono;
using testing::SamplePlaces;
using Fields = std::set<PersonalField>;

constexpr Date Today = year{2026} / month{12} / day{24};

PersonalData Prova() {
    return {"PROVA", "ESEMPIO", "01/01/1980", "M", "ROMA"};
}

TEST(ComputeCodeTest, ComposesTheWorkedExample) {
    auto places = SamplePlaces();
    const ComputeOutcome outcome = ComputeCode(Prova(), places, Today);
    EXPECT_EQ(outcome.status, ComputeStatus::Computed);
    EXPECT_TRUE(outcome.invalidInputs.empty());
    EXPECT_EQ(outcome.body, "PRVSMP80A01H501");
    EXPECT_EQ(outcome.checkChar, 'R');
    EXPECT_EQ(outcome.code, "PRVSMP80A01H501R");
    EXPECT_EQ(outcome.province, "RM");
    EXPECT_EQ(outcome.placeCode, "H501");
    EXPECT_EQ(outcome.shownData.cognome, "PROVA");
    EXPECT_EQ(outcome.shownData.datanasc, "01/01/1980");
    EXPECT_EQ(places.calls, 1);
}

TEST(ComputeCodeTest, AddsFortyToAWomansDay) {
    auto places = SamplePlaces();
    PersonalData data = Prova();
    data.sesso = "F";
    data.datanasc = "09/12/2003";
    EXPECT_EQ(ComputeCode(data, places, Today).code, "PRVSMP03T49H501O");
}

TEST(ComputeCodeTest, CenturyIsNotPartOfTheCode) {
    auto places = SamplePlaces();
    PersonalData older = Prova();
    older.datanasc = "01/01/1880";
    EXPECT_EQ(ComputeCode(older, places, Today).body, "PRVSMP80A01H501");
}

TEST(ComputeCodeTest, ShowsTheInputsAsEnteredWithApostrophes) {
    auto places = SamplePlaces();
    PersonalData data = Prova();
    data.cognome = "L'ORSO";
    data.comune = "L'AQUILA";
    const ComputeOutcome outcome = ComputeCode(data, places, Today);
    EXPECT_EQ(outcome.code.substr(0, 3), "LRS");
    EXPECT_EQ(outcome.shownData.cognome, "L'ORSO");
    EXPECT_EQ(outcome.shownData.comune, "L'AQUILA");
}

TEST(ComputeCodeTest, SurnameOfBlanksIsValidAndGivesXXX) {
    auto places = SamplePlaces();
    PersonalData data = Prova();
    data.cognome = "   ";
    const ComputeOutcome outcome = ComputeCode(data, places, Today);
    EXPECT_EQ(outcome.status, ComputeStatus::Computed);
    EXPECT_EQ(outcome.code.substr(0, 3), "XXX");
}

struct InvalidCase {
    const char* label;
    PersonalData data;
    Fields invalid;
};

inline void PrintTo(const InvalidCase& c, std::ostream* os) {
    *os << c.label;
}

class InvalidInputTest : public ::testing::TestWithParam<InvalidCase> {};

TEST_P(InvalidInputTest, ReportsTheFailingInputsWithoutALookup) {
    auto places = SamplePlaces();
    const ComputeOutcome outcome = ComputeCode(GetParam().data, places, Today);
    EXPECT_EQ(outcome.status, ComputeStatus::InvalidInput);
    EXPECT_EQ(outcome.invalidInputs, GetParam().invalid);
    EXPECT_EQ(places.calls, 0);
    EXPECT_TRUE(outcome.code.empty());
    EXPECT_TRUE(outcome.province.empty());
}

using F = PersonalField;

INSTANTIATE_TEST_SUITE_P(
    Inputs, InvalidInputTest,
    ::testing::Values(
        InvalidCase{"EverythingUntouched",
                    {"", "", "  /  /    ", "M", ""},
                    {F::cognome, F::nome, F::datanasc, F::comune}},
        InvalidCase{
            "OnlyBirthplaceEmpty", {"PROVA", "ESEMPIO", "01/01/1980", "M", ""}, {F::comune}},
        InvalidCase{"SexNeitherMNorF", {"PROVA", "ESEMPIO", "01/01/1980", "X", "ROMA"}, {F::sesso}},
        InvalidCase{"SexEmpty", {"PROVA", "ESEMPIO", "01/01/1980", "", "ROMA"}, {F::sesso}},
        InvalidCase{"NoSuchDayFailsWithTheFirstStage",
                    {"", "ESEMPIO", "31/02/1980", "M", "ROMA"},
                    {F::cognome, F::datanasc}},
        InvalidCase{"DayBeyondAnyMonthFailsWithTheFirstStage",
                    {"", "ESEMPIO", "257/01/1980", "M", "ROMA"},
                    {F::cognome, F::datanasc}},
        InvalidCase{
            "YearPartlyTyped", {"PROVA", "ESEMPIO", "01/01/19  ", "M", "ROMA"}, {F::datanasc}},
        InvalidCase{"BlankForLeadingZeroFailsAtSecondStage",
                    {"PROVA", "ESEMPIO", "1 /02/1980", "M", "ROMA"},
                    {F::datanasc}},
        InvalidCase{"SecondStageWaitsForTheFirst",
                    {"", "ESEMPIO", "1 /02/1980", "M", "ROMA"},
                    {F::cognome}},
        InvalidCase{"EmptySurnameWithTomorrowReportsTheSurnameOnly",
                    {"", "ESEMPIO", "25/12/2026", "M", "ROMA"},
                    {F::cognome}},
        InvalidCase{"UntouchedDateIsReportedOnce",
                    {"PROVA", "ESEMPIO", "  /  /    ", "M", "ROMA"},
                    {F::datanasc}},
        InvalidCase{"TomorrowIsInTheFuture",
                    {"PROVA", "ESEMPIO", "25/12/2026", "M", "ROMA"},
                    {F::datanasc}},
        InvalidCase{"ShortDateTextIsNotCanonical",
                    {"PROVA", "ESEMPIO", "1/1/1980", "M", "ROMA"},
                    {F::datanasc}},
        InvalidCase{"GarbageDate", {"PROVA", "ESEMPIO", "ab/cd/efgh", "M", "ROMA"}, {F::datanasc}}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ComputeCodeTest, BirthOnTodayIsValid) {
    auto places = SamplePlaces();
    PersonalData data = Prova();
    data.datanasc = "24/12/2026";
    EXPECT_EQ(ComputeCode(data, places, Today).status, ComputeStatus::Computed);
}

TEST(ComputeCodeTest, UnknownBirthplaceIsNotFoundWithEmptyProvince) {
    auto places = SamplePlaces();
    PersonalData data = Prova();
    data.comune = "ATLANTIDE";
    const ComputeOutcome outcome = ComputeCode(data, places, Today);
    EXPECT_EQ(outcome.status, ComputeStatus::PlaceNotFound);
    EXPECT_EQ(outcome.invalidInputs, Fields{PersonalField::comune});
    EXPECT_TRUE(outcome.province.empty());
    EXPECT_TRUE(outcome.placeCode.empty());
    EXPECT_TRUE(outcome.code.empty());
}

TEST(ComputeCodeTest, BirthplaceOfTwoRowsIsAmbiguousWithFirstRowsProvince) {
    auto places = SamplePlaces();
    PersonalData data = Prova();
    data.comune = "CASTRO";
    const ComputeOutcome outcome = ComputeCode(data, places, Today);
    EXPECT_EQ(outcome.status, ComputeStatus::PlaceAmbiguous);
    EXPECT_TRUE(outcome.invalidInputs.empty());
    EXPECT_EQ(outcome.province, "BG");
    EXPECT_EQ(outcome.placeCode, "C337");
    EXPECT_TRUE(outcome.code.empty());
}

TEST(FieldNameTest, NamesEveryField) {
    EXPECT_EQ(FieldName(PersonalField::cognome), "cognome");
    EXPECT_EQ(FieldName(PersonalField::nome), "nome");
    EXPECT_EQ(FieldName(PersonalField::datanasc), "datanasc");
    EXPECT_EQ(FieldName(PersonalField::sesso), "sesso");
    EXPECT_EQ(FieldName(PersonalField::comune), "comune");
}

// A lookup that answers each name with a match prepared in full, so that an
// outcome carries every text and list it can carry.
class PreparedPlaces : public PlaceLookup {
  public:
    NameMatch FindByName(const Text& name, Date) override {
        NameMatch match;
        if (name == "NUOVO") {
            match.rowCount = 1;
            match.codice = "M999";
            match.provincia = "TO";
            match.laterName = LaterName{"NUOVO NOME", "2001-01-01", ""};
        } else if (name == "SOPPRESSO") {
            match.codice = "A111";
            match.provincia = "AL";
            match.periods = {{"1861-03-17", "1928-06-30"}};
            match.refusal = {PlaceRefusal::Kind::Ended,
                             "SOPPRESSO",
                             "AL",
                             "1861-03-17",
                             "1928-06-30",
                             {{"UNITO", "AL", "B222", "1928-07-01"}},
                             {"PRIMA"}};
        } else if (name == "DOPPIO") {
            match.rowCount = 2;
            match.codice = "C333";
            match.provincia = "BG";
            match.choices = {"DOPPIO (BG)", "DOPPIO (LE)"};
        }
        return match;
    }
    CodeMatch FindByCode(const Text&, Date) override { return {}; }
    std::vector<Succession> Successions(const Text&) override { return {}; }
};

void ExpectSameOutcome(const ComputeOutcome& got, const ComputeOutcome& expected) {
    EXPECT_EQ(got.status, expected.status);
    EXPECT_EQ(got.invalidInputs, expected.invalidInputs);
    EXPECT_EQ(got.birthDate, expected.birthDate);
    EXPECT_EQ(got.province, expected.province);
    EXPECT_EQ(got.placeCode, expected.placeCode);
    EXPECT_EQ(got.placePeriods, expected.placePeriods);
    EXPECT_EQ(got.placeRefusal, expected.placeRefusal);
    EXPECT_EQ(got.placeChoices, expected.placeChoices);
    EXPECT_EQ(got.laterName, expected.laterName);
    EXPECT_EQ(got.body, expected.body);
    EXPECT_EQ(got.checkChar, expected.checkChar);
    EXPECT_EQ(got.code, expected.code);
    for (const auto& [gotText, expectedText] :
         {std::pair{&got.shownData.cognome, &expected.shownData.cognome},
          {&got.shownData.nome, &expected.shownData.nome},
          {&got.shownData.datanasc, &expected.shownData.datanasc},
          {&got.shownData.sesso, &expected.shownData.sesso},
          {&got.shownData.comune, &expected.shownData.comune}}) {
        EXPECT_EQ(*gotText, *expectedText);
    }
}

// Persons whose codes are computed, refused for a place that ended, ambiguous,
// not found, of invalid inputs, born tomorrow or of a two-digit year.
std::vector<PersonalData> PeopleOfEachOutcome() {
    const auto person = [](const char* cognome, const char* datanasc, const char* sesso,
                           const char* comune) {
        return PersonalData{cognome, "ESEMPIO", datanasc, sesso, comune};
    };
    return {
        person("PROVA", "01/01/1980", "M", "NUOVO"),
        person("ROSSI", "02/02/1950", "F", "SOPPRESSO"),
        person("BIANCHI", "03/03/1990", "M", "DOPPIO"),
        person("VERDI", "04/04/1970", "F", "ATLANTIDE"),
        person("", "31/02/1980", "X", ""),
        person("NERI", "25/12/2026", "M", "NUOVO"),
        person("GIALLI", "05/05/80", "F", "NUOVO"),
    };
}

// Batch runs compute every row into one outcome: whatever the row before
// left in it, each row's outcome is the one a new computation returns.
TEST(ComputeCodeTest, IntoAnOutcomeGivesWhatANewComputationGivesWhateverCameBefore) {
    const std::vector<PersonalData> people = PeopleOfEachOutcome();
    PreparedPlaces places;
    for (const PersonalData& before : people) {
        for (const PersonalData& data : people) {
            ComputeOutcome reused;
            ComputeCode(before, places, Today, reused);
            ComputeCode(data, places, Today, reused);
            SCOPED_TRACE(before.cognome + " then " + data.cognome);
            ExpectSameOutcome(reused, ComputeCode(data, places, Today));
        }
    }
}

// A batch run's row: whatever came before, also an outcome computed for the
// window, every field is the new computation's but the data shown, left empty.
TEST(ComputeCodeTest, OfARowGivesWhatANewComputationGivesButTheDataShown) {
    const std::vector<PersonalData> people = PeopleOfEachOutcome();
    PreparedPlaces places;
    for (const bool forTheWindow : {false, true}) {
        for (const PersonalData& before : people) {
            for (const PersonalData& data : people) {
                ComputeOutcome reused;
                NameMatch match;
                if (forTheWindow) {
                    ComputeCode(before, places, Today, reused);
                } else {
                    ComputeCodeOfRow(before, places, Today, reused, match);
                }
                ComputeCodeOfRow(data, places, Today, reused, match);
                SCOPED_TRACE(before.cognome + " then " + data.cognome);
                ComputeOutcome expected = ComputeCode(data, places, Today);
                expected.shownData = PersonalData();
                ExpectSameOutcome(reused, expected);
            }
        }
    }
}

}  // namespace
}  // namespace velmoro::rules

namespace velmoro::rules {
namespace {

struct ComputedDateCase {
    const char* label;
    const char* cognome;
    const char* datanasc;
    const char* birthDate;  // YYYY-MM-DD, empty for none
};

inline void PrintTo(const ComputedDateCase& c, std::ostream* os) {
    *os << c.label;
}

class ComputedBirthDateTest : public ::testing::TestWithParam<ComputedDateCase> {};

// The outcome carries the birth date as a date whenever the date field holds
// one, also when another input fails.
TEST_P(ComputedBirthDateTest, CarriesTheDateOfAValidField) {
    auto places = SamplePlaces();
    PersonalData data = Prova();
    data.cognome = GetParam().cognome;
    data.datanasc = GetParam().datanasc;
    const ComputeOutcome outcome = ComputeCode(data, places, Today);
    EXPECT_EQ(outcome.birthDate ? IsoDate(*outcome.birthDate) : "", GetParam().birthDate);
}

INSTANTIATE_TEST_SUITE_P(
    Dates, ComputedBirthDateTest,
    ::testing::Values(ComputedDateCase{"Computed", "PROVA", "01/01/1980", "1980-01-01"},
                      ComputedDateCase{"SurnameMissing", "", "01/01/1980", "1980-01-01"},
                      ComputedDateCase{"TwoDigitYear", "PROVA", "01/01/80", ""},
                      ComputedDateCase{"Tomorrow", "PROVA", "25/12/2026", ""},
                      ComputedDateCase{"NoSuchDay", "PROVA", "31/02/1980", ""}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace velmoro::rules
