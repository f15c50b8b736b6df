// A declared code set against the computed one: verdicts and differing parts.
#include "rules/compare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "rules/code_body.h"

#include "fake_places.h"

namespace velmoro::rules {
namespace {

// The worked example's code: PROVA ESEMPIO, a man born on 1 January 1980 in H501.
constexpr std::string_view Computed = "PRVSMP80A01H501R";

struct CompareCase {
    const char* what;
    std::string declared;
    CodeVerdict verdict;
    std::set<CodePart> parts;
    std::string declaredPlaceCode = "H501";
};

void PrintTo(const CompareCase& c, std::ostream* os) {
    *os << c.what;
}

class CompareTest : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CompareTest, GivesTheVerdictAndTheDifferingParts) {
    const CompareCase& c = GetParam();
    const CodeComparison comparison = CompareCodes(c.declared, Computed);
    EXPECT_EQ(comparison.verdict, c.verdict);
    std::set<CodePart> parts;
    for (int part = 0; part < CodePartCount; ++part) {
        if (comparison.differs[part]) {
            parts.insert(static_cast<CodePart>(part));
        }
    }
    EXPECT_EQ(parts, c.parts);
    EXPECT_EQ(comparison.declaredPlaceCode, c.declaredPlaceCode);
}

using enum CodePart;

INSTANTIATE_TEST_SUITE_P(
    Compare, CompareTest,
    ::testing::Values(
        CompareCase{"SameCode", "PRVSMP80A01H501R", CodeVerdict::Same, {}},
        CompareCase{"VariantAtPosition15", "PRVSMP80A01H50MJ", CodeVerdict::Omocodia, {}},
        CompareCase{"VariantAtEveryPosition", "PRVSMPULALMHRLMA", CodeVerdict::Omocodia, {}},
        CompareCase{"VariantWithTheCheckOfThePlainCode",
                    "PRVSMP80A01H50MR",
                    CodeVerdict::Different,
                    {controllo}},
        CompareCase{
            "VariantWithAWrongCheck", "PRVSMP80A01H5LMJ", CodeVerdict::Different, {controllo}},
        CompareCase{"CheckCharacterAlone", "PRVSMP80A01H501S", CodeVerdict::Different, {controllo}},
        CompareCase{"OneWrongSurnameLetter", "PRXSMP80A01H501R", CodeVerdict::Different, {cognome}},
        CompareCase{"OneWrongSurnameLetterWithItsOwnCheck",
                    "PRXSMP80A01H501G",
                    CodeVerdict::Different,
                    {cognome}},
        CompareCase{"OneWrongNameLetter", "PRVSXP80A01H501R", CodeVerdict::Different, {nome}},
        CompareCase{"Year", "PRVSMP81A01H501R", CodeVerdict::Different, {data}},
        CompareCase{"Month", "PRVSMP80B01H501R", CodeVerdict::Different, {data}},
        CompareCase{"Day", "PRVSMP80A02H501R", CodeVerdict::Different, {data}},
        CompareCase{"SexAloneIsTheDayPlus40", "PRVSMP80A41H501R", CodeVerdict::Different, {sesso}},
        CompareCase{
            "SexAndDayInOneCharacterIsTheDay", "PRVSMP80A51H501R", CodeVerdict::Different, {data}},
        CompareCase{"SexAndDay", "PRVSMP80A52H501R", CodeVerdict::Different, {data, sesso}},
        CompareCase{"PlaceLetterForAnotherDigit",
                    "PRVSMP80A01H5M1R",
                    CodeVerdict::Different,
                    {comune},
                    "H511"},
        CompareCase{
            "PlaceDigitForALetter", "PRVSMP80A01H5L1R", CodeVerdict::Different, {controllo}},
        CompareCase{"DayThatIsNoNumber", "PRVSMP80AX1H501R", CodeVerdict::Different, {data}},
        CompareCase{"Place", "PRVSMP80A01H502R", CodeVerdict::Different, {comune}, "H502"},
        CompareCase{"PlaceLetter", "PRVSMP80A01F501R", CodeVerdict::Different, {comune}, "F501"},
        CompareCase{"VariantWithOneWrongSurnameLetter",
                    "PRXSMP80A01H50MJ",
                    CodeVerdict::Different,
                    {cognome}},
        CompareCase{"VariantWithAWrongPlaceDigit",
                    "PRVSMP80A01H50NJ",
                    CodeVerdict::Different,
                    {comune},
                    "H502"},
        CompareCase{
            "VariantDayLettersAreReadAsDigits", "PRVSMP80AL1H501C", CodeVerdict::Omocodia, {}},
        CompareCase{"AnotherPersonsCorrectCode",
                    "RSSMRA80A01H501U",
                    CodeVerdict::Different,
                    {cognome, nome}},
        CompareCase{"AnotherPlaceWithItsOwnCheck",
                    "PRVSMP80A01F205U",
                    CodeVerdict::Different,
                    {comune},
                    "F205"},
        CompareCase{"FourthLetterIsTheName", "PRVXMP80A01H501R", CodeVerdict::Different, {nome}},
        CompareCase{"SixthLetterIsTheName", "PRVSMX80A01H501R", CodeVerdict::Different, {nome}},
        CompareCase{"YearIsNotTheName", "PRVSMP90A01H501R", CodeVerdict::Different, {data}},
        CompareCase{"DayFortyIsAMansDay", "PRVSMP80A40H501R", CodeVerdict::Different, {data}},
        CompareCase{"DayThirtyFiveIsAMansDay", "PRVSMP80A35H501R", CodeVerdict::Different, {data}},
        CompareCase{"EveryPart",
                    "XXXYYY99T79Z999Z",
                    CodeVerdict::Different,
                    {cognome, nome, data, sesso, comune, controllo},
                    "Z999"}),
    [](const auto& info) { return std::string(info.param.what); });

// One wrong character, wherever it stands and whatever it is, names exactly
// one part: the part of its position, or the check character when it is a
// digit's own omocodia letter (or the digit for it), which leaves every part
// as it was.
class OneWrongCharacterTest : public ::testing::TestWithParam<int> {};

// Codes of two people, plain and with omocodia letters, each with its own
// check character: the declared codes a wrong character is written into.
struct Person {
    std::string computed;
    std::vector<std::string> declared;
};

const std::vector<Person>& People() {
    static const std::vector<Person> people = {
        {"PRVSMP80A01H501R", {"PRVSMP80A01H501R", "PRVSMP80A01H50MJ", "PRVSMPULALMHRLMA"}},
        {"RSSMRA03T49F205U", {"RSSMRA03T49F205U", "RSSMRA0PT4VF2L5X"}},
    };
    return people;
}

CodePart PartOfPosition(int index) {
    return index < 3    ? cognome
           : index < 6  ? nome
           : index < 9  ? data
           : index < 11 ? data  // or sesso: the day field
           : index < 15 ? comune
                        : controllo;
}

TEST_P(OneWrongCharacterTest, NamesExactlyOnePart) {
    const int index = GetParam();
    // Every class: digits, the omocodia letters, the other letters, a blank,
    // a sign.
    const std::string characters = "0123456789LMNPQRSTUVABCDEFGHIJKOWXYZ #";
    int tried = 0;
    for (Person person : People()) {
        // The variants' own check characters.
        for (std::string declared : person.declared) {
            declared[15] = CheckCharacter(declared.substr(0, 15));
            for (const char c : characters) {
                if (c == declared[index]) {
                    continue;
                }
                std::string wrong = declared;
                wrong[index] = c;
                const CodeComparison comparison = CompareCodes(wrong, person.computed);
                std::set<CodePart> parts;
                for (int part = 0; part < CodePartCount; ++part) {
                    if (comparison.differs[part]) {
                        parts.insert(static_cast<CodePart>(part));
                    }
                }
                ++tried;
                ASSERT_EQ(comparison.verdict, CodeVerdict::Different) << wrong;
                ASSERT_EQ(parts.size(), 1u) << wrong << " for " << person.computed;
                const bool sameValue =
                    PlainForm(wrong).substr(0, 15) == PlainForm(declared).substr(0, 15);
                const CodePart part = *parts.begin();
                if (sameValue) {
                    EXPECT_EQ(part, controllo) << wrong;
                } else if (index == 9 || index == 10) {
                    EXPECT_TRUE(part == data || part == sesso) << wrong;
                } else {
                    EXPECT_EQ(part, PartOfPosition(index)) << wrong;
                }
            }
        }
    }
    EXPECT_GT(tried, 100);
}

INSTANTIATE_TEST_SUITE_P(Compare, OneWrongCharacterTest, ::testing::Range(0, 16),
                         [](const auto& info) {
                             return "Position" + std::to_string(info.param + 1);
                         });

TEST(PlainFormTest, TurnsTheOmocodiaLettersOfTheDigitPositionsBackIntoDigits) {
    EXPECT_EQ(PlainForm("PRVSMPULALMHRLMA"), "PRVSMP80A01H501A");
    EXPECT_EQ(PlainForm("PRVSMP80A01H50M"), "PRVSMP80A01H501");
    // Letters outside the seven positions stay, even omocodia ones.
    EXPECT_EQ(PlainForm("LMNPQR80A01H501R"), "LMNPQR80A01H501R");
    EXPECT_EQ(PlainForm("PRVSMP8XA01H50ZR"), "PRVSMP8XA01H50ZR");
}

TEST(PartNameTest, NamesEveryPart) {
    const std::set<std::string_view> names = {PartName(cognome), PartName(nome),
                                              PartName(data),    PartName(sesso),
                                              PartName(comune),  PartName(controllo)};
    EXPECT_EQ(names, (std::set<std::string_view>{"cognome", "nome", "data", "sesso", "comune",
                                                 "controllo"}));
}

// The successions of a state: the state of the birth date or its successor.
struct StateCase {
    const char* label;
    const char* declared;
    const char* computed;
    Date birthDate;
    StateReading reading;
};

inline void PrintTo(const StateCase& c, std::ostream* os) {
    *os << c.label;
}

class StateRelationTest : public ::testing::TestWithParam<StateCase> {};

TEST_P(StateRelationTest, FollowsTheSuccessionsEitherWay) {
    testing::FakePlaces places({});
    places.successions = {{"G702", "1947-09-15", "Z118"},
                          {"Z118", "2003-12-31", "Z149"},
                          {"Z135", "1991-12-31", "Z138"},
                          {"Z135", "1991-12-31", "Z154"},
                          {"A558", "2015-12-31", "M369"},
                          // A loop in the data ends the search instead of running on.
                          {"Z901", "2000-12-31", "Z902"},
                          {"Z902", "2001-12-31", "Z901"}};
    EXPECT_EQ(StateRelation(GetParam().declared, GetParam().computed, GetParam().birthDate, places),
              GetParam().reading);
}

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;

INSTANTIATE_TEST_SUITE_P(
    Successions, StateRelationTest,
    ::testing::Values(StateCase{"StateOfThen", "Z118", "Z149", year{1984} / month{1} / day{1},
                                StateReading::OfThen},
                      StateCase{"StateOfThenOnItsLastDay", "Z118", "Z149",
                                year{2003} / month{12} / day{31}, StateReading::OfThen},
                      StateCase{"StateEndedTheDayBefore", "Z118", "Z149",
                                year{2004} / month{1} / day{1}, StateReading::None},
                      StateCase{"Successor", "Z138", "Z135", year{1980} / month{1} / day{1},
                                StateReading::Successor},
                      StateCase{"OtherSuccessor", "Z154", "Z135", year{1980} / month{1} / day{1},
                                StateReading::Successor},
                      StateCase{"SistersAreNoReading", "Z154", "Z138",
                                year{1980} / month{1} / day{1}, StateReading::None},
                      StateCase{"CededMunicipalitysState", "Z118", "G702",
                                year{1940} / month{1} / day{1}, StateReading::Successor},
                      StateCase{"TwoStepsOn", "Z149", "G702", year{1940} / month{1} / day{1},
                                StateReading::Successor},
                      StateCase{"MunicipalityIsNoState", "M369", "A558",
                                year{1980} / month{1} / day{1}, StateReading::None},
                      StateCase{"SamePlace", "Z118", "Z118", year{1980} / month{1} / day{1},
                                StateReading::None},
                      StateCase{"LoopInTheData", "Z903", "Z901", year{1980} / month{1} / day{1},
                                StateReading::None}),
    [](const auto& info) { return std::string(info.param.label); });

// A code the Agenzia's formal check refuses never agrees.
TEST(CompareCodesTest, CodeFailingTheFormalCheckNeverAgrees) {
    const CodeComparison same = CompareCodes("PRVSMP80A01H000G", "PRVSMP80A01H000G");
    EXPECT_EQ(same.verdict, CodeVerdict::Different);
    EXPECT_EQ(same.formal.fault, FormalFault::PlaceNumberZero);
    EXPECT_EQ(std::count(same.differs.begin(), same.differs.end(), true), 0);
    const CodeComparison variant = CompareCodes("PRVSMP80A01H00LS", "PRVSMP80A01H000G");
    EXPECT_EQ(variant.verdict, CodeVerdict::Different);
    EXPECT_TRUE(CompareCodes("PRVSMP80A01H501R", "PRVSMP80A01H501R").formal.Passes());
}

// Another reading of the names, as the tool gives them.
TEST(CompareSecondReadingsTest, AgreesWithTheOtherReadingOfALetterOutsideTheTable) {
    testing::FakePlaces places({});
    CodeComparison comparison = CompareCodes("BTNNNA72D42H501X", "BTENNA72D42H501M");
    ASSERT_EQ(comparison.verdict, CodeVerdict::Different);
    CompareSecondReadings(comparison, "BTNNNA72D42H501X", "BTENNA72D42H501M", U"Betaña", U"Anna",
                          year{1972} / month{4} / day{2}, places);
    EXPECT_EQ(comparison.verdict, CodeVerdict::Same);
    EXPECT_TRUE(comparison.otherNameReading);
    EXPECT_EQ(comparison.state, StateReading::None);

    CodeComparison other = CompareCodes("BTXNNA72D42H501X", "BTENNA72D42H501M");
    CompareSecondReadings(other, "BTXNNA72D42H501X", "BTENNA72D42H501M", U"Betaña", U"Anna",
                          year{1972} / month{4} / day{2}, places);
    EXPECT_EQ(other.verdict, CodeVerdict::Different);
    EXPECT_FALSE(other.otherNameReading);
}

}  // namespace
}  // namespace velmoro::rules
