#include "rules/verify.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>

#include "fake_places.h"
#include "rules/birth_date.h"
#include "rules/code_body.h"
#include "rules/messages.h"
#include "rules/omocodia.h"

namespace velmoro::rules {
namespace {

using namespace std::chrono;
using testing::SamplePlaces;

constexpr Date Today = year{2026} / month{12} / day{24};

struct IntCase {
    const char* label;
    const char* text;
    int value;
};

inline void PrintTo(const IntCase& c, std::ostream* os) {
    *os << c.label;
}

class LenientIntReadTest : public ::testing::TestWithParam<IntCase> {};

TEST_P(LenientIntReadTest, ReadsDigitsUpToTheFirstOtherCharacter) {
    EXPECT_EQ(LenientIntRead(GetParam().text), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LenientIntReadTest,
    ::testing::Values(IntCase{"LeadingZero", "05", 5}, IntCase{"TrailingLetter", "5A", 5},
                      IntCase{"LeadingLetter", "A5", 0}, IntCase{"LeadingBlank", " 7", 7},
                      IntCase{"Blanks", "  ", 0}, IntCase{"Empty", "", 0},
                      IntCase{"MinusAndDigit", "-3", -3}, IntCase{"MinusAndLetter", "-A", 0},
                      IntCase{"MinusNotReachingTheEnd", "-3A", 3}, IntCase{"Plus", "+7", 7},
                      IntCase{"HexWithX", "X5", 5}, IntCase{"HexWithDollar", "$A", 10},
                      IntCase{"HexWithZeroX", "0X1F", 31}, IntCase{"HexInLowerCase", "$fa", 250},
                      IntCase{"Fortyone", "41", 41}, IntCase{"SingleDigit", "9", 9},
                      IntCase{"Punctuation", "'", 0}, IntCase{"ColonEndsTheDigits", "1:", 1},
                      IntCase{"SlashEndsTheDigits", "1/", 1}, IntCase{"HexWithLowerX", "x5", 5},
                      IntCase{"HexWithZeroLowerX", "0x1f", 31},
                      IntCase{"ZeroXAndOneDigit", "0X1", 1}, IntCase{"ZeroXAlone", "0X", 0},
                      IntCase{"HexF", "$F", 15}, IntCase{"HexfInLowerCase", "$f", 15},
                      IntCase{"HexStopsAtG", "$G", 0}, IntCase{"HexStopsAtLowerG", "$g", 0},
                      IntCase{"HexStopsAtAtSign", "$@", 0}, IntCase{"HexStopsAtBacktick", "$`", 0},
                      IntCase{"DecimalStopsAtA", "1A", 1}, IntCase{"ZeroAlone", "0", 0}),
    [](const auto& info) { return std::string(info.param.label); });

struct VerifyCase {
    const char* label;
    const char* code;
    bool codeError;
    bool checkMismatch;
    bool dateInvalid;
    bool hasOmocodia;
    const char* sex;
    const char* dateText;
    const char* placeCode;
};

inline void PrintTo(const VerifyCase& c, std::ostream* os) {
    *os << c.label;
}

class VerifyCodeTest : public ::testing::TestWithParam<VerifyCase> {};

TEST_P(VerifyCodeTest, DecodesAndJudgesTheCode) {
    const auto& c = GetParam();
    auto places = SamplePlaces();
    const VerifyOutcome out = VerifyCode(c.code, places, Today);
    EXPECT_EQ(out.codeError, c.codeError);
    EXPECT_EQ(out.checkMismatch, c.checkMismatch);
    EXPECT_EQ(out.dateInvalid, c.dateInvalid);
    EXPECT_EQ(out.hasOmocodia, c.hasOmocodia);
    EXPECT_EQ(out.omocodiaWarning, c.hasOmocodia && !c.codeError);
    EXPECT_EQ(out.sex, c.sex);
    EXPECT_EQ(out.dateText, c.dateText);
    EXPECT_EQ(out.placeCode, c.placeCode);
    EXPECT_EQ(places.calls, 1);
    EXPECT_EQ(places.lastCode, c.placeCode);
}

// What batch runs use: the same reading of the code, with the date VerifyCode
// looks the place up for, and no lookup.
TEST_P(VerifyCodeTest, ReadCodeGivesTheSameWithoutThePlace) {
    const auto& c = GetParam();
    auto places = SamplePlaces();
    VerifyCode(c.code, places, Today);
    const CodeReading reading = ReadCode(c.code, Today);
    EXPECT_EQ(reading.codeError, c.codeError);
    EXPECT_EQ(reading.checkMismatch, c.checkMismatch);
    EXPECT_EQ(reading.dateInvalid, c.dateInvalid);
    EXPECT_EQ(reading.hasOmocodia, c.hasOmocodia);
    EXPECT_EQ(reading.omocodiaWarning, c.hasOmocodia && !c.codeError);
    EXPECT_EQ(std::string(reading.sex == '\0' ? 0 : 1, reading.sex), c.sex);
    EXPECT_EQ(reading.DateText(), c.dateText);
    EXPECT_EQ(reading.PlaceCode(), c.placeCode);
    EXPECT_EQ(reading.placeDate, places.lastBirthDate);
    EXPECT_EQ(std::string(reading.code.data(), 16),
              (std::string(c.code) + Text(16, ' ')).substr(0, 16));
}

INSTANTIATE_TEST_SUITE_P(
    Codes, VerifyCodeTest,
    ::testing::Values(
        VerifyCase{"CorrectMan", "PRVSMP80A01H501R", false, false, false, false, "M", "01/01/80",
                   "H501"},
        VerifyCase{"CorrectWoman", "PRVSMP80A41H501V", false, false, false, false, "F", "01/01/80",
                   "H501"},
        VerifyCase{"WrongCheckCharacterStillDecoded", "PRVSMP80A01H501S", true, true, false, false,
                   "M", "01/01/80", "H501"},
        VerifyCase{"OmocodiaAtPosition15", "PRVSMP80A01H50MJ", false, false, false, true, "M",
                   "01/01/80", "H501"},
        VerifyCase{"AllSevenReplaced", "PRVSMPULALMHRLMA", false, false, false, true, "M",
                   "01/01/80", "H501"},
        VerifyCase{"OmocodiaWithWrongCheck", "PRVSMP80A01H50MK", true, true, false, true, "M",
                   "01/01/80", "H501"},
        VerifyCase{"DayZeroHasNoSex", "PRVSMP80A00H501S", true, false, true, false, "", "", "H501"},
        VerifyCase{"DayThirtyFive", "PRVSMP80A35H501H", true, false, true, false, "M", "", "H501"},
        VerifyCase{"DayFortyIsStillAMans", "PRVSMP80A40H501W", true, false, true, false, "M", "",
                   "H501"},
        VerifyCase{"WomansThirtyFirst", "PRVSMP80A71H501Y", false, false, false, false, "F",
                   "31/01/80", "H501"},
        VerifyCase{"WomansThirtySecond", "PRVSMP80A72H501D", true, false, true, false, "F", "",
                   "H501"},
        VerifyCase{"NoMonthLetter", "PRVSMP80F01H501D", true, false, true, false, "M", "", "H501"},
        VerifyCase{"LeapDayOf2000", "PRVSMP00B29H501V", false, false, false, false, "M", "29/02/00",
                   "H501"},
        VerifyCase{"NoLeapDayIn2001", "PRVSMP01B29H501W", true, false, true, false, "M", "",
                   "H501"},
        VerifyCase{"DayDigitThenLetter", "PRVSMP80A5AH501X", false, false, false, false, "M",
                   "05/01/80", "H501"},
        VerifyCase{"DayLetterThenDigit", "PRVSMP80AA5H501E", true, false, true, false, "", "",
                   "H501"},
        VerifyCase{"DayLeftEmpty", "PRVSMP80A  H501R", true, false, true, false, "", "", "H501"},
        VerifyCase{"YearDigitLeftEmpty", "PRVSMP 8A01H501G", false, false, false, false, "M",
                   "01/01/ 8", "H501"},
        VerifyCase{"SixteenBlanks", "                ", true, true, true, false, "", "", "    "},
        VerifyCase{"ShortTextReadsAsPadded", "PRVSMP80A01", true, true, false, false, "M",
                   "01/01/80", "    "},
        VerifyCase{"LongerTextCountsSixteen", "PRVSMP80A01H501RXYZ", false, false, false, false,
                   "M", "01/01/80", "H501"}),
    [](const auto& info) { return std::string(info.param.label); });

// The month letters of the decree, written out: each gives its month, every
// other letter none (the check character is beside the point here).
struct MonthCase {
    const char* label;
    char letter;
    const char* dateText;  // "" when the date is invalid
};

inline void PrintTo(const MonthCase& c, std::ostream* os) {
    *os << c.label;
}

class MonthLetterDecodingTest : public ::testing::TestWithParam<MonthCase> {};

TEST_P(MonthLetterDecodingTest, GivesTheMonthOfTheLetter) {
    auto places = SamplePlaces();
    Text code = "PRVSMP80A01H501R";
    code[8] = GetParam().letter;
    const VerifyOutcome out = VerifyCode(code, places, Today);
    EXPECT_EQ(out.dateText, GetParam().dateText);
    EXPECT_EQ(out.dateInvalid, *GetParam().dateText == '\0');
}

INSTANTIATE_TEST_SUITE_P(
    Letters, MonthLetterDecodingTest,
    ::testing::Values(
        MonthCase{"AJanuary", 'A', "01/01/80"}, MonthCase{"BFebruary", 'B', "01/02/80"},
        MonthCase{"CMarch", 'C', "01/03/80"}, MonthCase{"DApril", 'D', "01/04/80"},
        MonthCase{"EMay", 'E', "01/05/80"}, MonthCase{"HJune", 'H', "01/06/80"},
        MonthCase{"LJuly", 'L', "01/07/80"}, MonthCase{"MAugust", 'M', "01/08/80"},
        MonthCase{"PSeptember", 'P', "01/09/80"}, MonthCase{"ROctober", 'R', "01/10/80"},
        MonthCase{"SNovember", 'S', "01/11/80"}, MonthCase{"TDecember", 'T', "01/12/80"},
        MonthCase{"FIsNoMonth", 'F', ""}, MonthCase{"GIsNoMonth", 'G', ""},
        MonthCase{"IIsNoMonth", 'I', ""}, MonthCase{"NIsNoMonth", 'N', ""},
        MonthCase{"UIsNoMonth", 'U', ""}, MonthCase{"ZIsNoMonth", 'Z', ""},
        MonthCase{"LowerCaseIsNoMonth", 'a', ""}, MonthCase{"DigitIsNoMonth", '1', ""}),
    [](const auto& info) { return std::string(info.param.label); });

// The omocodia letters of the decree, written out, each at position 15.
struct OmocodiaLetterCase {
    const char* label;
    char letter;
    const char* placeCode;
    bool substituted;
};

inline void PrintTo(const OmocodiaLetterCase& c, std::ostream* os) {
    *os << c.label;
}

class OmocodiaLetterDecodingTest : public ::testing::TestWithParam<OmocodiaLetterCase> {};

TEST_P(OmocodiaLetterDecodingTest, GivesTheDigitOfTheLetter) {
    auto places = SamplePlaces();
    Text code = "PRVSMP80A01H501R";
    code[14] = GetParam().letter;
    const VerifyOutcome out = VerifyCode(code, places, Today);
    EXPECT_EQ(out.placeCode, GetParam().placeCode);
    EXPECT_EQ(out.hasOmocodia, GetParam().substituted);
}

INSTANTIATE_TEST_SUITE_P(
    Letters, OmocodiaLetterDecodingTest,
    ::testing::Values(OmocodiaLetterCase{"LIsZero", 'L', "H500", true},
                      OmocodiaLetterCase{"MIsOne", 'M', "H501", true},
                      OmocodiaLetterCase{"NIsTwo", 'N', "H502", true},
                      OmocodiaLetterCase{"PIsThree", 'P', "H503", true},
                      OmocodiaLetterCase{"QIsFour", 'Q', "H504", true},
                      OmocodiaLetterCase{"RIsFive", 'R', "H505", true},
                      OmocodiaLetterCase{"SIsSix", 'S', "H506", true},
                      OmocodiaLetterCase{"TIsSeven", 'T', "H507", true},
                      OmocodiaLetterCase{"UIsEight", 'U', "H508", true},
                      OmocodiaLetterCase{"VIsNine", 'V', "H509", true},
                      OmocodiaLetterCase{"KIsNoOmocodiaLetter", 'K', "H50K", false},
                      OmocodiaLetterCase{"OIsNoOmocodiaLetter", 'O', "H50O", false},
                      OmocodiaLetterCase{"WIsNoOmocodiaLetter", 'W', "H50W", false},
                      OmocodiaLetterCase{"LowerCaseIsNoOmocodiaLetter", 'l', "H50l", false},
                      OmocodiaLetterCase{"DigitStays", '7', "H507", false}),
    [](const auto& info) { return std::string(info.param.label); });

// One omocodia letter at each position in turn: the seven digit positions are
// read back as digits, every other position keeps its letter.
struct PositionCase {
    const char* label;
    const char* code;
    bool hasOmocodia;
    const char* dateText;
    const char* placeCode;
};

inline void PrintTo(const PositionCase& c, std::ostream* os) {
    *os << c.label;
}

class OmocodiaPositionTest : public ::testing::TestWithParam<PositionCase> {};

TEST_P(OmocodiaPositionTest, DesubstitutesOnlyTheSevenDigitPositions) {
    auto places = SamplePlaces();
    const VerifyOutcome out = VerifyCode(GetParam().code, places, Today);
    EXPECT_EQ(out.hasOmocodia, GetParam().hasOmocodia);
    EXPECT_EQ(out.dateText, GetParam().dateText);
    EXPECT_EQ(out.placeCode, GetParam().placeCode);
    EXPECT_EQ(out.omocodiaWarning, GetParam().hasOmocodia);
}

INSTANTIATE_TEST_SUITE_P(
    Positions, OmocodiaPositionTest,
    ::testing::Values(PositionCase{"Position7", "PRVSMPU0A01H501O", true, "01/01/80", "H501"},
                      PositionCase{"Position8", "PRVSMP8LA01H501C", true, "01/01/80", "H501"},
                      PositionCase{"Position10", "PRVSMP80AL1H501C", true, "01/01/80", "H501"},
                      PositionCase{"Position11", "PRVSMP80A0MH501J", true, "01/01/80", "H501"},
                      PositionCase{"Position13", "PRVSMP80A01HR01M", true, "01/01/80", "H501"},
                      PositionCase{"Position14", "PRVSMP80A01H5L1C", true, "01/01/80", "H501"},
                      PositionCase{"Position15", "PRVSMP80A01H50MJ", true, "01/01/80", "H501"},
                      PositionCase{"Position12KeepsItsLetter", "PRVSMP80A01M501H", false,
                                   "01/01/80", "M501"},
                      PositionCase{"SurnameAndNameKeepTheirLetters", "LMNPQR80A01H501X", false,
                                   "01/01/80", "H501"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(VerifyCodeTest, ShowsTheFirstSixLettersBetweenPoints) {
    auto places = SamplePlaces();
    const VerifyOutcome out = VerifyCode("PRVSMP80A01H501R", places, Today);
    EXPECT_EQ(out.surnameShown, ".P.R.V.");
    EXPECT_EQ(out.nameShown, ".S.M.P.");
    EXPECT_TRUE(out.placeFound);
    EXPECT_EQ(out.municipality, "ROMA");
    EXPECT_EQ(out.province, "RM");
}

TEST(VerifyCodeTest, UnknownPlaceIsNoError) {
    auto places = SamplePlaces();
    const VerifyOutcome out = VerifyCode("PRVSMP80A01Z999V", places, Today);
    EXPECT_FALSE(out.placeFound);
    EXPECT_TRUE(out.municipality.empty());
    EXPECT_TRUE(out.province.empty());
    EXPECT_FALSE(out.codeError);
}

TEST(VerifyCodeTest, FirstRowOfACodeHeldTwiceIsShown) {
    testing::FakePlaces places({{"PRIMO", "AA", "A001"}, {"SECONDO", "BB", "A001"}});
    const VerifyOutcome out = VerifyCode("PRVSMP80A01A001Y", places, Today);
    EXPECT_EQ(out.municipality, "PRIMO");
    EXPECT_EQ(out.province, "AA");
}

TEST(VerifyCodeTest, DayIsReadFromItsTwoPositionsOnly) {
    auto places = SamplePlaces();
    // A digit where the place letter stands is not part of the day.
    const VerifyOutcome out = VerifyCode("PRVSMP80A011501R", places, Today);
    EXPECT_EQ(out.dateText, "01/01/80");
    EXPECT_EQ(out.placeCode, "1501");
}

TEST(VerifyCodeTest, NulIsNoOmocodiaLetter) {
    auto places = SamplePlaces();
    const std::string code("PRVSMP80A01H50\0R", 16);
    const VerifyOutcome out = VerifyCode(code, places, Today);
    EXPECT_FALSE(out.hasOmocodia);
    EXPECT_EQ(out.placeCode, std::string("H50\0", 4));
}

TEST(VerifyCodeTest, BlanksShowBetweenPoints) {
    auto places = SamplePlaces();
    EXPECT_EQ(VerifyCode("                ", places, Today).surnameShown, ". . . .");
}

// The Agenzia's formal check: the first part at fault and why.
struct FormalCase {
    const char* label;
    const char* code;
    FormalFault fault;
    int position;
    int lastPosition;
    const char* text;
};

inline void PrintTo(const FormalCase& c, std::ostream* os) {
    *os << c.label;
}

class FormalCheckTest : public ::testing::TestWithParam<FormalCase> {};

TEST_P(FormalCheckTest, NamesTheFirstPartAtFault) {
    const FormalCheck check = CheckFormal(GetParam().code);
    EXPECT_EQ(check.fault, GetParam().fault);
    EXPECT_EQ(check.position, GetParam().position);
    EXPECT_EQ(check.lastPosition, GetParam().lastPosition);
    EXPECT_EQ(FormalCheckText(check), GetParam().text);
}

TEST_P(FormalCheckTest, VerifyCodeAndReadCodeCarryItBesideTheirVerdict) {
    auto places = SamplePlaces();
    const VerifyOutcome outcome = VerifyCode(GetParam().code, places, Today);
    EXPECT_EQ(outcome.formal.fault, GetParam().fault);
    EXPECT_EQ(outcome.formal.position, GetParam().position);
    const CodeReading reading = ReadCode(GetParam().code, Today);
    EXPECT_EQ(reading.formal.fault, GetParam().fault);
    EXPECT_EQ(reading.formal.lastPosition, GetParam().lastPosition);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, FormalCheckTest,
    ::testing::Values(
        FormalCase{"ValidCode", "PRVSMP80A01H501R", FormalFault::None, 0, 0, "corretto"},
        FormalCase{"EveryDigitReplaced", "PRVSMPULALMHRLMA", FormalFault::None, 0, 0, "corretto"},
        FormalCase{"ForeignState", "RSSMRA84A01Z118X", FormalFault::None, 0, 0, "corretto"},
        FormalCase{"DigitInTheName", "PRV5MP80A01H501E", FormalFault::DigitForLetter, 4, 4,
                   "errato, posizione 4: una cifra dove serve una lettera"},
        FormalCase{"DigitFirst", "1RVSMP80A01H501R", FormalFault::DigitForLetter, 1, 1,
                   "errato, posizione 1: una cifra dove serve una lettera"},
        FormalCase{"BlankInTheSurname", "PR SMP80A01H501R", FormalFault::BlankForLetter, 3, 3,
                   "errato, posizione 3: uno spazio dove serve una lettera"},
        FormalCase{"PunctuationAtSix", "PRVSM.80A01H501R", FormalFault::OtherForLetter, 6, 6,
                   "errato, posizione 6: un carattere che non è una lettera dalla A alla Z"},
        FormalCase{"AccentedLetter",
                   "PRVSM\xC8"
                   "80A01H501R",
                   FormalFault::OtherForLetter, 6, 6,
                   "errato, posizione 6: un carattere che non è una lettera dalla A alla Z"},
        FormalCase{"LetterThatIsNoDigitInTheYear", "PRVSMP8AA01H501R", FormalFault::LetterForDigit,
                   7, 8, "errato, posizioni 7-8: una lettera che non sta per una cifra"},
        FormalCase{"KBeforeL", "PRVSMPK0A01H501R", FormalFault::LetterForDigit, 7, 8,
                   "errato, posizioni 7-8: una lettera che non sta per una cifra"},
        FormalCase{"WAfterV", "PRVSMP8WA01H501R", FormalFault::LetterForDigit, 7, 8,
                   "errato, posizioni 7-8: una lettera che non sta per una cifra"},
        FormalCase{"BlankInTheYear", "PRVSMP 8A01H501G", FormalFault::BlankForDigit, 7, 8,
                   "errato, posizioni 7-8: uno spazio dove serve una cifra"},
        FormalCase{"MonthLetterF", "PRVSMP80F01H501D", FormalFault::NotMonthLetter, 9, 9,
                   "errato, posizione 9: un carattere che non è la lettera di un mese"},
        FormalCase{"MonthDigit", "PRVSMP80101H501D", FormalFault::NotMonthLetter, 9, 9,
                   "errato, posizione 9: un carattere che non è la lettera di un mese"},
        FormalCase{"LetterInTheDay", "PRVSMP80A5AH501X", FormalFault::LetterForDigit, 10, 11,
                   "errato, posizioni 10-11: una lettera che non sta per una cifra"},
        FormalCase{"SignInTheDay", "PRVSMP80A-1H501X", FormalFault::OtherForDigit, 10, 11,
                   "errato, posizioni 10-11: un carattere che non è una cifra"},
        FormalCase{"PlaceLetterN", "PRVSMP80A01N501X", FormalFault::NotPlaceLetter, 12, 12,
                   "errato, posizione 12: un carattere che non apre un codice catastale"},
        FormalCase{"PlaceLetterDigit", "PRVSMP80A015501X", FormalFault::NotPlaceLetter, 12, 12,
                   "errato, posizione 12: un carattere che non apre un codice catastale"},
        FormalCase{"PlaceLetterI", "PRVSMP80A01I501X", FormalFault::None, 0, 0, "corretto"},
        FormalCase{"PlaceLetterJ", "PRVSMP80A01J501X", FormalFault::NotPlaceLetter, 12, 12,
                   "errato, posizione 12: un carattere che non apre un codice catastale"},
        FormalCase{"PlaceLetterM", "PRVSMP80A01M501X", FormalFault::None, 0, 0, "corretto"},
        FormalCase{"PlaceLetterY", "PRVSMP80A01Y501X", FormalFault::NotPlaceLetter, 12, 12,
                   "errato, posizione 12: un carattere che non apre un codice catastale"},
        FormalCase{"LetterInThePlaceNumber", "PRVSMP80A01HA01F", FormalFault::LetterForDigit, 13,
                   15, "errato, posizioni 13-15: una lettera che non sta per una cifra"},
        FormalCase{"PlaceNumberZero", "PRVSMP80A01H000G", FormalFault::PlaceNumberZero, 13, 15,
                   "errato, posizioni 13-15: il numero del codice catastale è 000"},
        FormalCase{"PlaceNumberZeroInOmocodiaLetters", "PRVSMP80A01HLLLG",
                   FormalFault::PlaceNumberZero, 13, 15,
                   "errato, posizioni 13-15: il numero del codice catastale è 000"},
        FormalCase{"PlaceNumberOne", "PRVSMP80A01H001G", FormalFault::None, 0, 0, "corretto"},
        FormalCase{"FirstFaultFromTheLeft", "PRV5MP80F01N000X", FormalFault::DigitForLetter, 4, 4,
                   "errato, posizione 4: una cifra dove serve una lettera"},
        FormalCase{"ShortCodePaddedWithBlanks", "PRVSMP80A01H5", FormalFault::BlankForDigit, 13, 15,
                   "errato, posizioni 13-15: uno spazio dove serve una cifra"},
        FormalCase{"CheckCharacterLeftToTheVerdict", "PRVSMP80A01H5011", FormalFault::None, 0, 0,
                   "corretto"}),
    [](const auto& info) { return std::string(info.param.label); });

// The check of every position at once gives what the check part by part
// gives, for every byte at every position of codes that pass, that carry
// omocodia letters, whose place number is 000, and of a short one.
TEST(FormalCheckTest, EqualsTheCheckPartByPartForEveryByteAtEveryPosition) {
    for (const std::string base : {"PRVSMP80A01H501R", "PRVSMPULALMHRLMA", "PRVSMP80A01H000G",
                                   "PRVSMP80A01HLL0G", "RSSMRA84A01Z118X", "PRVSMP80A01H5"}) {
        for (std::size_t at = 0; at < base.size(); ++at) {
            for (int b = 0; b < 256; ++b) {
                std::string code = base;
                code[at] = static_cast<char>(b);
                const FormalCheck fast = CheckFormal(code);
                const FormalCheck plain = detail::CheckFormalPartByPart(code);
                ASSERT_EQ(fast.fault, plain.fault) << base << " byte " << b << " at " << at;
                ASSERT_EQ(fast.position, plain.position) << base << " byte " << b << " at " << at;
                ASSERT_EQ(fast.lastPosition, plain.lastPosition)
                    << base << " byte " << b << " at " << at;
            }
        }
    }
}

// The date of a code whose day, month and year give six digits is read as
// ConvertDate reads the text "DD/MM/YY" it shows: for every year, month
// letter and day field, a woman's included, on days that make the century
// turn and leap days count.
TEST(ReadCodeDateTest, IsTheDateOfItsTextForEveryDayMonthAndYear) {
    const char* const monthLetters = "ABCDEHLMPRST";
    for (const Date today :
         {Today, Date{year{2028} / month{2} / day{29}}, Date{year{2000} / month{1} / day{1}}}) {
        for (int yy = 0; yy < 100; ++yy) {
            for (int m = 0; m < 12; ++m) {
                for (int dd = 0; dd < 100; ++dd) {
                    std::string code = "PRVSMP00A00H501R";
                    code[6] = static_cast<char>('0' + yy / 10);
                    code[7] = static_cast<char>('0' + yy % 10);
                    code[8] = monthLetters[m];
                    code[9] = static_cast<char>('0' + dd / 10);
                    code[10] = static_cast<char>('0' + dd % 10);
                    const int day = dd > 40 ? dd - 40 : dd;
                    char text[9];
                    std::snprintf(text, sizeof text, "%02d/%02d/%02d", day, m + 1, yy);
                    const std::optional<Date> converted = ConvertDate(text, today.year());
                    const CodeReading reading = ReadCode(code, today);
                    ASSERT_EQ(reading.dateInvalid, !converted) << code;
                    ASSERT_EQ(reading.DateText(), converted ? text : "") << code;
                    if (converted) {
                        ASSERT_EQ(reading.birthDate,
                                  FullBirthDate(yy, converted->month() / converted->day(), today))
                            << code;
                    }
                }
            }
        }
    }
}

// A batch's reader gives for every code what ReadCode gives: read into the
// same outcome again and again, so that no field is left from the code before.
// Every character the date, place and check positions may hold (digits,
// omocodia letters, other letters, a blank) on days that turn the century,
// in leap years and not, and every byte at every position.
TEST(CodeReaderTest, ReadsEveryCodeAsReadCodeDoes) {
    const std::string yearTens = "0123456789LVA";
    const std::string yearUnits = "0123456789MV ";
    const std::string monthLetters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0";
    const std::string dayTens = "012345679LQTA";
    const std::string dayUnits = "0123456789LV ";
    const std::string placeDigits = "0123456789LVA";
    for (const Date today :
         {Today, Date{year{2028} / month{2} / day{29}}, Date{year{2000} / month{1} / day{1}},
          Date{year{2027} / month{1} / day{1}}}) {
        const CodeReader reader(today);
        CodeReading out;
        PlainCode plain;
        std::size_t plainCodes = 0;
        const auto expectSame = [&](const std::string& code) {
            reader.Read(code, out);
            const CodeReading read = ReadCode(code, today);
            ASSERT_EQ(out, read) << code << " on " << IsoDate(today);
            // A code read by the one pass alone is read as ReadCode reads it.
            if (code.size() == CodeLength && reader.ReadPlainCode(code.data(), plain)) {
                ++plainCodes;
                ASSERT_EQ(plain.placeDate, read.placeDate) << code;
                ASSERT_EQ(plain.placeDay, read.placeDay) << code;
                ASSERT_EQ(plain.placeDayBefore, DayNumber(CenturyBefore(read.placeDate))) << code;
                ASSERT_EQ(plain.dateText, read.dateText) << code;
                ASSERT_EQ(plain.sex, read.sex) << code;
                ASSERT_EQ(plain.checkMismatch, read.codeError) << code;
                ASSERT_EQ(read.birthDate, read.placeDate) << code;
                ASSERT_EQ(read.DateText().size(), 8U) << code;
                ASSERT_EQ(read.PlaceCode(), code.substr(CodeLayout::Place.offset, 4)) << code;
                ASSERT_FALSE(read.hasOmocodia) << code;
                ASSERT_TRUE(read.formal.Passes()) << code;
            }
        };
        std::string code = "PRVSMP80A01H501R";
        for (const char a : yearTens) {
            for (const char b : yearUnits) {
                for (const char m : monthLetters) {
                    for (const char c : dayTens) {
                        for (const char d : dayUnits) {
                            code[6] = a;
                            code[7] = b;
                            code[8] = m;
                            code[9] = c;
                            code[10] = d;
                            ASSERT_NO_FATAL_FAILURE(expectSame(code));
                        }
                    }
                }
            }
        }
        code = "PRVSMP80A01H501R";
        for (char letter = 'A'; letter <= '['; ++letter) {
            for (const char a : placeDigits) {
                for (const char b : placeDigits) {
                    for (const char c : placeDigits) {
                        code[11] = letter;
                        code[12] = a;
                        code[13] = b;
                        code[14] = c;
                        ASSERT_NO_FATAL_FAILURE(expectSame(code));
                    }
                }
            }
        }
        for (const char* base : {"PRVSMP80A01H501R", "RSSMRA26T71Z118Q", "BTENNAVLDMRHRNMX"}) {
            for (std::size_t at = 0; at < CodeLength; ++at) {
                for (int b = 0; b < 256; ++b) {
                    code = base;
                    code[at] = static_cast<char>(b);
                    ASSERT_NO_FATAL_FAILURE(expectSame(code));
                }
            }
            code = base;
            ASSERT_NO_FATAL_FAILURE(expectSame(code.substr(0, CodeLength - 1)));
            ASSERT_NO_FATAL_FAILURE(expectSame(code + "X"));
            ASSERT_NO_FATAL_FAILURE(expectSame(""));
        }
        // Nearly every code of a batch is read by the one pass alone.
        EXPECT_GT(plainCodes, 10000U) << IsoDate(today);
    }
}

TEST(FormalCheckTest, NoVariantOfAValidCodeFailsIt) {
    for (const char* body : {"PRVSMP80A01H501", "RSSMRA99T71Z118", "BTENNA72D42H501"}) {
        for (const Text& variant : BuildVariants(body)) {
            EXPECT_TRUE(CheckFormal(variant).Passes()) << variant;
        }
    }
}

TEST(FormalCheckTest, EveryMonthLetterPasses) {
    for (const char letter : MonthLetters) {
        Text code = "PRVSMP80A01H501R";
        code[8] = letter;
        EXPECT_TRUE(CheckFormal(code).Passes()) << letter;
    }
}

TEST(FormalCheckTest, NoticeNamesThePartAndWhy) {
    EXPECT_EQ(FormalNoticeText(CheckFormal("PRV5MP80A01H501E")),
              "ATTENZIONE! il codice fiscale inserito non supera il controllo formale "
              "dell'Agenzia delle Entrate: posizione 4: una cifra dove serve una lettera.");
    EXPECT_EQ(FormalNoticeText(CheckFormal("PRVSMP80A01H501R")), "");
}

}  // namespace
}  // namespace velmoro::rules

namespace velmoro::rules {
namespace {

struct BirthDateCase {
    const char* label;
    const char* code;
    const char* birthDate;  // YYYY-MM-DD, empty for none
};

inline void PrintTo(const BirthDateCase& c, std::ostream* os) {
    *os << c.label;
}

class VerifiedBirthDateTest : public ::testing::TestWithParam<BirthDateCase> {};

// The outcome carries the birth date as a date, in the century of the rule,
// and asks the lookup for that very day.
TEST_P(VerifiedBirthDateTest, CarriesTheDateInFull) {
    auto places = SamplePlaces();
    const VerifyOutcome out = VerifyCode(GetParam().code, places, Today);
    EXPECT_EQ(out.birthDate ? IsoDate(*out.birthDate) : "", GetParam().birthDate);
    EXPECT_EQ(ReadCode(GetParam().code, Today).birthDate, out.birthDate);
    if (out.birthDate) {
        EXPECT_EQ(places.lastBirthDate, *out.birthDate);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Codes, VerifiedBirthDateTest,
    ::testing::Values(BirthDateCase{"LastCentury", "PRVSMP80A01H501R", "1980-01-01"},
                      BirthDateCase{"WomanThisCentury", "PRVSMP03T49H501X", "2003-12-09"},
                      BirthDateCase{"OmocodiaLettersInTheYear", "PRVSMPULA01H501R", "1980-01-01"},
                      BirthDateCase{"ThisYearAfterTodayACenturyAgo", "PRVSMP26T25H501X",
                                    "1926-12-25"},
                      BirthDateCase{"NoSuchDay", "PRVSMP81B29H501X", ""},
                      BirthDateCase{"NoMonthLetter", "PRVSMP80Z01H501X", ""}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace velmoro::rules
