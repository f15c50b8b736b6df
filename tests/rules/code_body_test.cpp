#include "rules/code_body.h"

#include <gtest/gtest.h>

namespace velmoro::rules {
namespace {

struct TripletCase {
    const char* label;
    const char* text;
    const char* surname;
    const char* name;
};

inline void PrintTo(const TripletCase& c, std::ostream* os) {
    *os << c.label;
}

class TripletTest : public ::testing::TestWithParam<TripletCase> {};

TEST_P(TripletTest, TakesConsonantsThenVowelsThenX) {
    EXPECT_EQ(SurnameTriplet(GetParam().text), GetParam().surname);
    EXPECT_EQ(NameTriplet(GetParam().text), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TripletTest,
    ::testing::Values(TripletCase{"OneConsonantOneVowelThenX", "FO", "FOX", "FOX"},
                      TripletCase{"ApostropheIsSkipped", "L'ORSO", "LRS", "LRS"},
                      TripletCase{"XIsAConsonant", "XU", "XUX", "XUX"},
                      TripletCase{"BlanksOnlyGiveXXX", "   ", "XXX", "XXX"},
                      TripletCase{"EmptyGivesXXX", "", "XXX", "XXX"},
                      TripletCase{"NameSkipsSecondOfFourConsonants", "CRISTALLO", "CRS", "CST"},
                      TripletCase{"ThreeConsonantsKeptInOrder", "PORTA", "PRT", "PRT"},
                      TripletCase{"TwoConsonantsThenFirstVowel", "ANNO", "NNA", "NNA"},
                      TripletCase{"OneConsonantThenAllVowels", "UVA", "VUA", "VUA"},
                      TripletCase{"ShortNameGetsX", "BO", "BOX", "BOX"},
                      TripletCase{"LowerCaseBelongsToNoClass", "rossi", "XXX", "XXX"},
                      TripletCase{"AccentedVowelBelongsToNoClass", "B\xC8", "BXX", "BXX"},
                      TripletCase{"SurnameKeepsFirstThreeConsonants", "PROVA", "PRV", "PRV"},
                      TripletCase{"NameWithFourConsonants", "ESEMPIO", "SMP", "SMP"},
                      TripletCase{"RepeatedConsonantsCount", "ROSSI", "RSS", "RSS"},
                      TripletCase{"JKWYAreConsonants", "JKWY", "JKW", "JWY"},
                      TripletCase{"SignsBesideTheCapitalsBelongToNoClass", "@[`{", "XXX", "XXX"},
                      TripletCase{"EndsOfTheAlphabetAreConsonants", "BZ", "BZX", "BZX"}),
    [](const auto& info) { return std::string(info.param.label); });

struct DayCase {
    const char* label;
    int day;
    const char* sesso;
    const char* field;
};

inline void PrintTo(const DayCase& c, std::ostream* os) {
    *os << c.label;
}

class DayFieldTest : public ::testing::TestWithParam<DayCase> {};

TEST_P(DayFieldTest, AddsFortyForAWomanAndPadsToTwoDigits) {
    EXPECT_EQ(DayField(GetParam().day, GetParam().sesso), GetParam().field);
}

INSTANTIATE_TEST_SUITE_P(
    Days, DayFieldTest,
    ::testing::Values(DayCase{"ManFifth", 5, "M", "05"}, DayCase{"WomanFifth", 5, "F", "45"},
                      DayCase{"WomanThirtyFirst", 31, "F", "71"},
                      DayCase{"ManThirtyFirst", 31, "M", "31"}, DayCase{"ManFirst", 1, "M", "01"},
                      DayCase{"ManTenthNeedsNoPadding", 10, "M", "10"},
                      DayCase{"ManNinthIsPadded", 9, "M", "09"},
                      DayCase{"DayZeroIsPadded", 0, "M", "00"},
                      DayCase{"BeyondNinetyNineInFull", 70, "F", "110"},
                      DayCase{"NegativeWithItsSign", -50, "M", "-50"},
                      DayCase{"LargestInFull", 2147483647, "M", "2147483647"},
                      DayCase{"SmallestInFull", -2147483647 - 1, "M", "-2147483648"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(MonthLetterTest, MapsEveryMonthAndNothingOutside) {
    const char* letters = "ABCDEHLMPRST";
    for (int month = 1; month <= 12; ++month) {
        EXPECT_EQ(MonthLetter(month), letters[month - 1]) << month;
    }
    EXPECT_EQ(MonthLetter(0), '\0');
    EXPECT_EQ(MonthLetter(13), '\0');
    EXPECT_EQ(MonthLetter(-1), '\0');
}

TEST(ComposeCodeBodyTest, BuildsTheWorkedExamples) {
    EXPECT_EQ(ComposeCodeBody("PROVA", "ESEMPIO", "80", 1, 1, "M", "H501"), "PRVSMP80A01H501");
    EXPECT_EQ(ComposeCodeBody("PROVA", "ESEMPIO", "03", 12, 9, "F", "H501"), "PRVSMP03T49H501");
}

TEST(ComposeCodeBodyTest, MonthOutsideTheYearAddsNoLetter) {
    EXPECT_EQ(ComposeCodeBody("PROVA", "ESEMPIO", "80", 13, 1, "M", "H501"), "PRVSMP8001H501");
}

struct BodyCase {
    const char* label;
    const char* cognome;
    const char* nome;
    const char* yearDigits;
    int month;
    int day;
    const char* sesso;
    const char* placeCode;
};

inline void PrintTo(const BodyCase& c, std::ostream* os) {
    *os << c.label;
}

class ComposedBodyTest : public ::testing::TestWithParam<BodyCase> {};

// The body is its pieces in order, each as its own function gives it, also
// written over a text that held a longer or a shorter body before.
TEST_P(ComposedBodyTest, IsEachPieceInOrderWhateverTheTextHeld) {
    const BodyCase& c = GetParam();
    const char month = MonthLetter(c.month);
    const Text expected = SurnameTriplet(c.cognome) + NameTriplet(c.nome) + c.yearDigits +
                          (month != '\0' ? Text(1, month) : Text()) + DayField(c.day, c.sesso) +
                          c.placeCode;
    EXPECT_EQ(
        ComposeCodeBody(c.cognome, c.nome, c.yearDigits, c.month, c.day, c.sesso, c.placeCode),
        expected);
    for (const Text& before : {Text("X"), Text(40, 'Y'), expected}) {
        Text body = before;
        ComposeCodeBody(c.cognome, c.nome, c.yearDigits, c.month, c.day, c.sesso, c.placeCode,
                        body);
        EXPECT_EQ(body, expected) << before;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, ComposedBodyTest,
    ::testing::Values(
        BodyCase{"Usual", "ROSSI", "MARIO", "80", 1, 1, "M", "H501"},
        BodyCase{"Woman", "BIANCHI", "GIOVANNA", "03", 12, 31, "F", "Z404"},
        BodyCase{"NoMonthLetter", "PROVA", "ESEMPIO", "80", 0, 9, "M", "H501"},
        BodyCase{"DayOfThreeDigits", "PROVA", "ESEMPIO", "80", 2, 70, "F", "H501"},
        BodyCase{"NegativeDay", "PROVA", "ESEMPIO", "80", 2, -50, "M", "H501"},
        BodyCase{"LargestDay", "PROVA", "ESEMPIO", "80", 2, 2147483647, "M", "H501"},
        BodyCase{"SmallestDay", "PROVA", "ESEMPIO", "80", 2, -2147483647 - 1, "M", "H501"},
        BodyCase{"EmptyPieces", "", "", "", 3, 5, "M", ""},
        BodyCase{"FourDigitYear", "PROVA", "ESEMPIO", "1980", 3, 5, "M", "H501"},
        BodyCase{"LongerThanACode", "PROVA", "ESEMPIO", "80", 3, 5, "F",
                 "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"},
        BodyCase{"JustFitsBeside", "PROVA", "ESEMPIO", "80", 3, 5, "F", "ABCDEFGHIJKLMNOPQRSTU"},
        BodyCase{"JustTooLongBeside", "PROVA", "ESEMPIO", "80", 3, 5, "F",
                 "ABCDEFGHIJKLMNOPQRSTUV"}),
    [](const auto& info) { return std::string(info.param.label); });

struct CheckCase {
    const char* label;
    const char* body;
    char check;
};

inline void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << c.label;
}

class CheckCharacterTest : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckCharacterTest, SumsOddAndEvenValuesModulo26) {
    EXPECT_EQ(CheckCharacter(GetParam().body), GetParam().check);
}

INSTANTIATE_TEST_SUITE_P(
    Bodies, CheckCharacterTest,
    ::testing::Values(CheckCase{"WorkedExample", "PRVSMP80A01H501", 'R'},
                      CheckCase{"WomanExample", "PRVSMP03T49H501", 'O'},
                      CheckCase{"FifteenA", "AAAAAAAAAAAAAAA", 'I'},
                      CheckCase{"LowerCaseAddsNothing", "abcdefghijklmno", 'A'},
                      CheckCase{"BlanksAddNothing", "               ", 'A'},
                      CheckCase{"SixteenthCharacterIgnored", "PRVSMP80A01H501R", 'R'},
                      CheckCase{"KnownCode", "RSSMRA80A01H501", 'U'},
                      CheckCase{"ShortBodyCountsWhatIsThere", "P", 'D'}),
    [](const auto& info) { return std::string(info.param.label); });

// The check-character tables of the decree, written out: a character alone
// among blanks (which add nothing) gives the letter of its own value.
struct ValueCase {
    const char* label;
    char character;
    int odd;
    int even;
};

inline void PrintTo(const ValueCase& c, std::ostream* os) {
    *os << c.label;
}

class PositionValueTest : public ::testing::TestWithParam<ValueCase> {};

TEST_P(PositionValueTest, AddsTheDecreesValueAtEveryOddAndEvenPosition) {
    const ValueCase& c = GetParam();
    for (std::size_t p = 1; p <= 15; ++p) {
        Text body(15, ' ');
        body[p - 1] = c.character;
        const int value = p % 2 == 1 ? c.odd : c.even;
        EXPECT_EQ(CheckCharacter(body), static_cast<char>('A' + value)) << "position " << p;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Characters, PositionValueTest,
    ::testing::Values(ValueCase{"Digit0", '0', 1, 0}, ValueCase{"Digit1", '1', 0, 1},
                      ValueCase{"Digit2", '2', 5, 2}, ValueCase{"Digit3", '3', 7, 3},
                      ValueCase{"Digit4", '4', 9, 4}, ValueCase{"Digit5", '5', 13, 5},
                      ValueCase{"Digit6", '6', 15, 6}, ValueCase{"Digit7", '7', 17, 7},
                      ValueCase{"Digit8", '8', 19, 8}, ValueCase{"Digit9", '9', 21, 9},
                      ValueCase{"LetterA", 'A', 1, 0}, ValueCase{"LetterB", 'B', 0, 1},
                      ValueCase{"LetterC", 'C', 5, 2}, ValueCase{"LetterD", 'D', 7, 3},
                      ValueCase{"LetterE", 'E', 9, 4}, ValueCase{"LetterF", 'F', 13, 5},
                      ValueCase{"LetterG", 'G', 15, 6}, ValueCase{"LetterH", 'H', 17, 7},
                      ValueCase{"LetterI", 'I', 19, 8}, ValueCase{"LetterJ", 'J', 21, 9},
                      ValueCase{"LetterK", 'K', 2, 10}, ValueCase{"LetterL", 'L', 4, 11},
                      ValueCase{"LetterM", 'M', 18, 12}, ValueCase{"LetterN", 'N', 20, 13},
                      ValueCase{"LetterO", 'O', 11, 14}, ValueCase{"LetterP", 'P', 3, 15},
                      ValueCase{"LetterQ", 'Q', 6, 16}, ValueCase{"LetterR", 'R', 8, 17},
                      ValueCase{"LetterS", 'S', 12, 18}, ValueCase{"LetterT", 'T', 14, 19},
                      ValueCase{"LetterU", 'U', 16, 20}, ValueCase{"LetterV", 'V', 10, 21},
                      ValueCase{"LetterW", 'W', 22, 22}, ValueCase{"LetterX", 'X', 25, 23},
                      ValueCase{"LetterY", 'Y', 24, 24}, ValueCase{"LetterZ", 'Z', 23, 25},
                      // The characters just outside the digits and the capitals add nothing.
                      ValueCase{"SlashBeforeTheDigits", '/', 0, 0},
                      ValueCase{"ColonAfterTheDigits", ':', 0, 0},
                      ValueCase{"AtSignBeforeTheCapitals", '@', 0, 0},
                      ValueCase{"BracketAfterTheCapitals", '[', 0, 0},
                      ValueCase{"LowerCaseLetter", 'a', 0, 0}, ValueCase{"HighByte", '\xC0', 0, 0},
                      ValueCase{"HighestByte", '\xFF', 0, 0}, ValueCase{"NulByte", '\0', 0, 0}),
    [](const auto& info) { return std::string(info.param.label); });

struct RemainderCase {
    const char* label;
    const char* body;
    char check;
};

inline void PrintTo(const RemainderCase& c, std::ostream* os) {
    *os << c.label;
}

class RemainderTest : public ::testing::TestWithParam<RemainderCase> {};

TEST_P(RemainderTest, TakesTheLetterOfTheSumModulo26) {
    EXPECT_EQ(CheckCharacter(GetParam().body), GetParam().check);
}

INSTANTIATE_TEST_SUITE_P(
    Sums, RemainderTest,
    ::testing::Values(RemainderCase{"SumTwentyFiveIsZ", "X              ", 'Z'},
                      RemainderCase{"SumTwentySixIsA", "XB             ", 'A'},
                      RemainderCase{"SumTwentySevenIsB", "XC             ", 'B'},
                      RemainderCase{"SumFiftyTwoIsA", "XBXB           ", 'A'},
                      RemainderCase{"FifteenZ", "ZZZZZZZZZZZZZZZ", 'V'},
                      RemainderCase{"SixteenthPositionAddsNothing", "               Z", 'A'},
                      RemainderCase{"FifteenthPositionIsOdd", "              X", 'Z'},
                      RemainderCase{"FourteenthPositionIsEven", "             X ", 'X'}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(CheckCharacterTest, DigitAndLetterAtSameIndexShareValues) {
    for (int i = 0; i < 10; ++i) {
        const Text digit(15, static_cast<char>('0' + i));
        const Text letter(15, static_cast<char>('A' + i));
        EXPECT_EQ(CheckCharacter(digit), CheckCharacter(letter)) << i;
    }
}

}  // namespace
}  // namespace velmoro::rules
