#include "rules/name_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "rules/code_body.h"
#include "rules/text.h"

namespace velmoro::rules {
namespace {

// UTF-8 of code points, so that a failure shows the characters.
std::string Utf8(std::u32string_view text) {
    std::string out;
    for (const char32_t c : text) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

struct LetterCase {
    const char* label;
    char32_t letter;
    char32_t plain;
};

inline void PrintTo(const LetterCase& c, std::ostream* os) {
    *os << c.label;
}

class PlainLetterTest : public ::testing::TestWithParam<LetterCase> {};

TEST_P(PlainLetterTest, DropsEveryDiacriticButTheAccentsOfTheVowels) {
    EXPECT_EQ(Utf8(std::u32string(1, PlainLetter(GetParam().letter))),
              Utf8(std::u32string(1, GetParam().plain)));
}

INSTANTIATE_TEST_SUITE_P(
    Letters, PlainLetterTest,
    ::testing::Values(
        LetterCase{"CedillaCapital", U'Ç', U'C'}, LetterCase{"CedillaSmall", U'ç', U'c'},
        LetterCase{"Tilde", U'Ñ', U'N'}, LetterCase{"DiaeresisU", U'Ü', U'U'},
        LetterCase{"DiaeresisO", U'ö', U'o'}, LetterCase{"DiaeresisE", U'Ë', U'E'},
        LetterCase{"DiaeresisY", U'ÿ', U'y'}, LetterCase{"Circumflex", U'Â', U'A'},
        LetterCase{"Ring", U'å', U'a'}, LetterCase{"Stroke", U'Ø', U'O'},
        LetterCase{"Eth", U'Ð', U'D'}, LetterCase{"AcuteY", U'Ý', U'Y'},
        LetterCase{"CaronInTheCodePage", U'Š', U'S'},
        LetterCase{"CaronOutsideTheCodePage", U'č', U'c'}, LetterCase{"CommaBelowS", U'Ș', U'S'},
        LetterCase{"CommaBelowT", U'ț', U't'}, LetterCase{"CedillaBelowS", U'ş', U's'},
        LetterCase{"Breve", U'Ă', U'A'}, LetterCase{"Ogonek", U'ę', U'e'},
        LetterCase{"PolishL", U'Ł', U'L'}, LetterCase{"DoubleAcute", U'Ő', U'O'},
        LetterCase{"DotlessI", U'ı', U'i'}, LetterCase{"DottedCapitalI", U'İ', U'I'},
        LetterCase{"LastOfExtendedA", U'ž', U'z'}, LetterCase{"VietnameseHorn", U'ư', U'u'},
        LetterCase{"VietnameseDotBelow", U'Ạ', U'A'}, LetterCase{"VietnameseLastPair", U'ỹ', U'y'},
        LetterCase{"DotAbove", U'Ż', U'Z'}, LetterCase{"GraveVowelStays", U'È', U'È'},
        LetterCase{"AcuteVowelStays", U'é', U'é'}, LetterCase{"LigatureStays", U'Æ', U'Æ'},
        LetterCase{"SharpSStays", U'ß', U'ß'}, LetterCase{"MultiplicationSignStays", U'×', U'×'},
        LetterCase{"PlainLetterStays", U'Q', U'Q'}, LetterCase{"ApostropheStays", U'\'', U'\''},
        LetterCase{"CyrillicStays", U'Ж', U'Ж'}, LetterCase{"FirstOfTheHornedLetters", U'Ơ', U'O'},
        LetterCase{"LetterBeforeTheHornedOnes", U'Ɵ', U'Ɵ'},
        LetterCase{"FirstOfTheCaronBlock", U'Ǎ', U'A'},
        LetterCase{"LetterBeforeTheCaronBlock", U'ǌ', U'ǌ'},
        LetterCase{"FirstOfExtendedAdditional", U'Ḁ', U'A'},
        LetterCase{"CharacterBeforeExtendedAdditional", U'᷿', U'᷿'}),
    [](const auto& info) { return std::string(info.param.label); });

struct NameCase {
    const char* label;
    std::u32string_view text;
    std::u32string_view field;
};

inline void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.label;
}

class TypedNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(TypedNameTest, UpperCasesAndDropsOtherDiacritics) {
    EXPECT_EQ(Utf8(TypedNameText(GetParam().text)), Utf8(GetParam().field));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TypedNameTest,
    ::testing::Values(NameCase{"UpperCase", U"rossi d'amico", U"ROSSI D'AMICO"},
                      NameCase{"CedillaCounted", U"çelik", U"CELIK"},
                      NameCase{"RomanianCommas", U"Ștefănescu Țurcan", U"STEFANESCU TURCAN"},
                      NameCase{"AccentedVowelLeftToTheAccentKeys", U"nicolò", U"NICOLÒ"},
                      NameCase{"CombiningGraveJoinsTheVowel", U"forli\u0300", U"FORLÌ"},
                      NameCase{"CombiningAcuteJoinsTheVowel", U"jose\u0301", U"JOSÉ"},
                      NameCase{"CombiningCedillaDropped", U"c\u0327elik", U"CELIK"},
                      NameCase{"CombiningGraveAfterAConsonantDropped", U"n\u0300", U"N"},
                      NameCase{"CombiningMarkAtTheStartDropped", U"\u0301a", U"A"},
                      NameCase{"BlanksKept", U"  de  luca ", U"  DE  LUCA "},
                      NameCase{"SharpSAsTwoLetters", U"strauß", U"STRAUSS"},
                      NameCase{"DiaeresisAsTheVowelAndE", U"müller", U"MUELLER"},
                      NameCase{"LigatureAsTwoLetters", U"æbe", U"AEBE"},
                      NameCase{"TildeKeptWhereTheFieldHoldsIt", U"betaña", U"BETAÑA"},
                      NameCase{"CombiningDiaeresisJoinsTheVowel", U"mu\u0308ller", U"MUELLER"},
                      NameCase{"CombiningTildeJoinsTheN", U"betan\u0303a", U"BETAÑA"},
                      NameCase{"CombiningRingJoinsTheA", U"a\u030Angstr", U"ÅNGSTR"},
                      NameCase{"CombiningDiaeresisOnEIsThePlainE", U"noe\u0308l", U"NOEL"},
                      NameCase{"CombiningCaronDropped", U"c\u030Capek", U"CAPEK"}),
    [](const auto& info) { return std::string(info.param.label); });

class PastedNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(PastedNameTest, GivesWhatTypingTheNameGives) {
    EXPECT_EQ(Utf8(PastedNameText(GetParam().text)), Utf8(GetParam().field));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PastedNameTest,
    ::testing::Values(NameCase{"AccentedFinalVowel", U"Forlì", U"FORLI'"},
                      NameCase{"AccentedVowelInsideAName", U"Nicolò Zoè", U"NICOLO' ZOE'"},
                      NameCase{"EveryGraveAndAcuteVowel", U"àáèéìíòóùú", U"A'A'E'E'I'I'O'O'U'U'"},
                      NameCase{"DecomposedAccent", U"Forli\u0300", U"FORLI'"},
                      NameCase{"LettersOfTheTable", U"Châtillon Ñuñez Müller",
                               U"CHATILLON ÑUÑEZ MUELLER"},
                      NameCase{"CedillaAndCommaBelow", U"Çelik Șerban", U"CELIK SERBAN"},
                      NameCase{"BlanksAndTabsAtBothEnds", U" \t Rossi \t ", U"ROSSI"},
                      NameCase{"NoBreakSpacesAtBothEnds", U"\u00a0Rossi\u00a0", U"ROSSI"},
                      NameCase{"LineBreakAtTheEnd", U"Rossi\r\n", U"ROSSI"},
                      NameCase{"FirstOfSeveralLines", U"Rossi\nBianchi\nVerdi", U"ROSSI"},
                      NameCase{"BlankLinesBeforeTheFirst", U"\n\n  Rossi  \nBianchi", U"ROSSI"},
                      NameCase{"InnerBlanksKept", U"De  Luca", U"DE  LUCA"},
                      NameCase{"ApostropheKept", U"d'Amico", U"D'AMICO"},
                      NameCase{"OnlyBlanks", U" \t\r\n ", U""},
                      NameCase{"OutsideTheCodePageLeftToTheField", U"Жуков", U"Жуков"},
                      NameCase{"NextLineEndsTheLine", U"Rossi\u0085Bianchi", U"ROSSI"},
                      NameCase{"LineSeparatorEndsTheLine", U"Rossi\u2028Bianchi", U"ROSSI"},
                      NameCase{"ParagraphSeparatorEndsTheLine", U"Rossi\u2029Bianchi", U"ROSSI"},
                      NameCase{"FigureAndNarrowSpacesAtBothEnds", U"\u2007Rossi\u202F", U"ROSSI"},
                      NameCase{"ZeroWidthSpaceAndByteOrderMark", U"\u200BRossi\uFEFF", U"ROSSI"},
                      NameCase{"OldCombiningGraveJoinsTheVowel", U"Forli\u0340", U"FORLI'"},
                      NameCase{"OldCombiningAcuteJoinsTheVowel", U"Jose\u0341", U"JOSE'"},
                      NameCase{"LastCombiningMarkDropped", U"Ro\u036Fssi", U"ROSSI"},
                      NameCase{"CharactersBesideTheCombiningMarksStay", U"Ro\u0370\u02FFssi",
                               U"RO\u0370\u02FFSSI"}),
    [](const auto& info) { return std::string(info.param.label); });

// The Agenzia's table (circular 34/E of 20/07/2011, after the Interior
// Ministry's circular n. 1 of 22/01/2008): a row for every letter it names, in
// both cases, and for the letters it leaves out.
struct TableCase {
    const char* label;
    std::u32string_view letter;
    std::u32string_view typed;   // what typing it leaves in a field
    std::u32string_view pasted;  // what pasting it leaves
};

inline void PrintTo(const TableCase& c, std::ostream* os) {
    *os << c.label;
}

class AgenziaTableTest : public ::testing::TestWithParam<TableCase> {};

TEST_P(AgenziaTableTest, WritesTheLetterAsTheTableDoes) {
    EXPECT_EQ(Utf8(TypedNameText(GetParam().letter)), Utf8(GetParam().typed));
    EXPECT_EQ(Utf8(PastedNameText(GetParam().letter)), Utf8(GetParam().pasted));
}

INSTANTIATE_TEST_SUITE_P(
    Letters, AgenziaTableTest,
    ::testing::Values(
        TableCase{"CapitalADiaeresis", U"Ä", U"AE", U"AE"},
        TableCase{"SmallADiaeresis", U"ä", U"AE", U"AE"},
        TableCase{"CapitalAE", U"Æ", U"AE", U"AE"}, TableCase{"SmallAE", U"æ", U"AE", U"AE"},
        TableCase{"CapitalODiaeresis", U"Ö", U"OE", U"OE"},
        TableCase{"SmallODiaeresis", U"ö", U"OE", U"OE"},
        TableCase{"CapitalOE", U"Œ", U"OE", U"OE"}, TableCase{"SmallOE", U"œ", U"OE", U"OE"},
        TableCase{"CapitalUDiaeresis", U"Ü", U"UE", U"UE"},
        TableCase{"SmallUDiaeresis", U"ü", U"UE", U"UE"}, TableCase{"SharpS", U"ß", U"SS", U"SS"},
        TableCase{"CapitalSharpS", U"ẞ", U"SS", U"SS"},
        TableCase{"CapitalACircumflex", U"Â", U"A", U"A"},
        TableCase{"SmallACircumflex", U"â", U"A", U"A"},
        TableCase{"CapitalCCedilla", U"Ç", U"C", U"C"},
        TableCase{"SmallCCedilla", U"ç", U"C", U"C"}, TableCase{"CapitalCCaron", U"Č", U"C", U"C"},
        TableCase{"SmallCCaron", U"č", U"C", U"C"},
        TableCase{"CapitalECircumflex", U"Ê", U"E", U"E"},
        TableCase{"SmallECircumflex", U"ê", U"E", U"E"},
        TableCase{"CapitalEDiaeresis", U"Ë", U"E", U"E"},
        TableCase{"SmallEDiaeresis", U"ë", U"E", U"E"},
        TableCase{"CapitalICircumflex", U"Î", U"I", U"I"},
        TableCase{"SmallICircumflex", U"î", U"I", U"I"},
        TableCase{"CapitalIDiaeresis", U"Ï", U"I", U"I"},
        TableCase{"SmallIDiaeresis", U"ï", U"I", U"I"},
        TableCase{"CapitalOCircumflex", U"Ô", U"O", U"O"},
        TableCase{"SmallOCircumflex", U"ô", U"O", U"O"},
        TableCase{"CapitalSCaron", U"Š", U"S", U"S"}, TableCase{"SmallSCaron", U"š", U"S", U"S"},
        TableCase{"CapitalUCircumflex", U"Û", U"U", U"U"},
        TableCase{"SmallUCircumflex", U"û", U"U", U"U"},
        TableCase{"CapitalZCaron", U"Ž", U"Z", U"Z"}, TableCase{"SmallZCaron", U"ž", U"Z", U"Z"},
        TableCase{"AGrave", U"à", U"À", U"A'"}, TableCase{"AAcute", U"á", U"Á", U"A'"},
        TableCase{"EGrave", U"è", U"È", U"E'"}, TableCase{"EAcute", U"é", U"É", U"E'"},
        TableCase{"IGrave", U"ì", U"Ì", U"I'"}, TableCase{"IAcute", U"í", U"Í", U"I'"},
        TableCase{"OGrave", U"ò", U"Ò", U"O'"}, TableCase{"OAcute", U"ó", U"Ó", U"O'"},
        TableCase{"UGrave", U"ù", U"Ù", U"U'"}, TableCase{"UAcute", U"ú", U"Ú", U"U'"},
        TableCase{"NTildeOutsideTheTableKept", U"ñ", U"Ñ", U"Ñ"},
        TableCase{"OStrokeOutsideTheTableKept", U"ø", U"Ø", U"Ø"},
        TableCase{"ARingOutsideTheTableKept", U"å", U"Å", U"Å"},
        TableCase{"ATildeOutsideTheTableKept", U"ã", U"Ã", U"Ã"},
        TableCase{"YAcuteOutsideTheTableKept", U"ý", U"Ý", U"Ý"},
        TableCase{"YDiaeresisOutsideTheTableKept", U"ÿ", U"Ÿ", U"Ÿ"},
        TableCase{"EthOutsideTheTableKept", U"ð", U"Ð", U"Ð"},
        TableCase{"LStrokeOutsideTheCodePagePlain", U"ł", U"L", U"L"},
        TableCase{"SCommaOutsideTheCodePagePlain", U"Ș", U"S", U"S"},
        TableCase{"OCaronOutsideTheCodePagePlain", U"ǒ", U"O", U"O"}),
    [](const auto& info) { return std::string(info.param.label); });

// The letters a name gives the code, from real codes and the circular's table.
struct CodeLettersCase {
    const char* label;
    std::u32string_view name;
    const char* surname;  // SurnameTriplet of the field
    const char* given;    // NameTriplet of the field
};

inline void PrintTo(const CodeLettersCase& c, std::ostream* os) {
    *os << c.label;
}

class CodeLettersTest : public ::testing::TestWithParam<CodeLettersCase> {};

TEST_P(CodeLettersTest, CountsTheLettersAsTheAgenziaDoes) {
    const Text field = CodePointsToText(PastedNameText(GetParam().name));
    EXPECT_EQ(SurnameTriplet(field), GetParam().surname);
    EXPECT_EQ(NameTriplet(field), GetParam().given);
}

INSTANTIATE_TEST_SUITE_P(
    Names, CodeLettersTest,
    ::testing::Values(CodeLettersCase{"SharpSAfterEI", U"Weiß", "WSS", "WSS"},
                      CodeLettersCase{"SharpSAfterRO", U"Groß", "GRS", "GSS"},
                      CodeLettersCase{"ODiaeresisGivesOE", U"Bö", "BOE", "BOE"},
                      CodeLettersCase{"ODiaeresisAlone", U"Ö", "OEX", "OEX"},
                      CodeLettersCase{"LigatureAE", U"Æbe", "BAE", "BAE"},
                      CodeLettersCase{"LigatureOE", U"Œil", "LOE", "LOE"},
                      CodeLettersCase{"UDiaeresisInMueller", U"MÜLLER", "MLL", "MLR"},
                      CodeLettersCase{"UDiaeresisAfterM", U"MÜ", "MUE", "MUE"},
                      CodeLettersCase{"UDiaeresisAlone", U"Ü", "UEX", "UEX"},
                      CodeLettersCase{"CedillaPlain", U"Çelik", "CLK", "CLK"},
                      CodeLettersCase{"NTildeNotCounted", U"Betaña", "BTE", "BTE"},
                      CodeLettersCase{"AccentedVowelCounted", U"Nicolò", "NCL", "NCL"},
                      CodeLettersCase{"LStrokeCountedAsL", U"Łukasz", "LKS", "LSZ"}),
    [](const auto& info) { return std::string(info.param.label); });

// The other readings of a name that real codes show.
struct ReadingCase {
    const char* label;
    std::u32string_view name;
    NameReading reading;
    const char* text;  // Windows-1252
};

inline void PrintTo(const ReadingCase& c, std::ostream* os) {
    *os << c.label;
}

class NameReadingTest : public ::testing::TestWithParam<ReadingCase> {};

TEST_P(NameReadingTest, ReadsTheLettersTheReadingChanges) {
    EXPECT_EQ(NameInReading(GetParam().name, GetParam().reading), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Readings, NameReadingTest,
    ::testing::Values(
        ReadingCase{"FieldsOwnReadingKeepsTheTilde",
                    U"Betaña",
                    {},
                    "BETA\xD1"
                    "A"},
        ReadingCase{"OutsideLettersPlain", U"Betaña Øre", {true, false, false}, "BETANA ORE"},
        ReadingCase{"ForeignLettersPlainInTheFieldsReading", U"Łukasz", {}, "LUKASZ"},
        ReadingCase{"ForeignLettersSkipped", U"Łukasz", {false, true, false}, "UKASZ"},
        ReadingCase{"AccentedVowelsWithApostrophe", U"Nicolò", {}, "NICOLO'"},
        ReadingCase{"AccentedVowelsSkipped", U"Nicolò", {false, false, true}, "NICOL"},
        ReadingCase{"TableLettersInEveryReading", U"Müller", {true, true, true}, "MUELLER"},
        ReadingCase{"PastedLineOnly", U"  Betaña\nRossi", {true, false, false}, "BETANA"}),
    [](const auto& info) { return std::string(info.param.label); });

// The fields' own reading counts the letters the field shows.
TEST(NameReadingTest, FieldsOwnReadingIsThePastedText) {
    for (const std::u32string_view name :
         {U"Betaña", U"Łukasz Ștefan", U"Nicolò Zoè", U"Müller", U" rossi \n"}) {
        EXPECT_EQ(NameInReading(name, {}), CodePointsToText(PastedNameText(name)));
    }
}

// A name of ASCII characters alone reads the same in every reading, so that
// comparing codes asks one other reading of it, not all.
TEST(NameReadingTest, EveryReadingOfAnAsciiNameIsTheSame) {
    std::u32string every;
    for (char32_t c = 1; c < 0x80; ++c) {
        if (c != U'\n' && c != U'\r') {
            every.push_back(c);
        }
    }
    every += U"\r\n";  // the end of the pasted line, as the last characters
    for (const std::u32string_view name :
         {std::u32string_view(every), std::u32string_view(U"  d'Annunzio Dell'Orto \t"),
          std::u32string_view(U"o'neil-smith jr.")}) {
        const Text first = NameInReading(name, OtherNameReadings.front());
        EXPECT_EQ(NameInReading(name, {}), first);
        for (const NameReading& reading : OtherNameReadings) {
            EXPECT_EQ(NameInReading(name, reading), first);
        }
    }
}

TEST(NameTextConversionTest, TypedAndPastedTextsAreUnchangedWhenTypedAgain) {
    for (const std::u32string_view text :
         {U"Forlì", U"çelik\u0327", U" Ștefan\n", U"Weiß Müller", U"betan\u0303a"}) {
        const std::u32string typed = TypedNameText(text);
        EXPECT_EQ(Utf8(TypedNameText(typed)), Utf8(typed));
        const std::u32string pasted = PastedNameText(text);
        EXPECT_EQ(Utf8(TypedNameText(pasted)), Utf8(pasted));
    }
}

TEST(CodePointTextTest, ConvertsThroughCodePoints) {
    EXPECT_EQ(Utf8ToCodePoints("Forl\xC3\xAC \xC8\x98"), U"Forlì Ș");
    EXPECT_EQ(Utf8ToCodePoints("a\xFF"
                               "b"),
              U"a?b");
    EXPECT_EQ(TextToCodePoints("CURA\xC7\x80"), U"CURAÇ€");
    EXPECT_EQ(CodePointsToText(U"FORLI' Ș€"), "FORLI' ?\x80");
}

// The short way for plain ASCII gives what the whole rule gives.
class PastedNameFieldTest : public ::testing::TestWithParam<std::string> {};

TEST_P(PastedNameFieldTest, GivesThePastedNameTextOfItsBytes) {
    const std::string& bytes = GetParam();
    for (const bool utf8 : {true, false}) {
        EXPECT_EQ(PastedNameField(bytes, utf8),
                  CodePointsToText(
                      PastedNameText(utf8 ? Utf8ToCodePoints(bytes) : TextToCodePoints(bytes))))
            << bytes << (utf8 ? " in UTF-8" : " in Windows-1252");
    }
}

std::string EveryAsciiCharacter() {
    std::string text;
    for (int c = 1; c < 0x80; ++c) {
        text += static_cast<char>(c);
    }
    return text;
}

// Every ASCII character that ends no line, so that all of them are compared.
std::string PrintableAscii() {
    std::string text;
    for (int c = 0x20; c < 0x7F; ++c) {
        text += static_cast<char>(c);
    }
    return text;
}

// Names of every length up to two words and a half, plain and with what
// takes the whole rule (a line break, a blank at either end, a letter beyond
// ASCII) at the start, inside and at the end.
std::vector<std::string> NamesOfEveryLength() {
    std::vector<std::string> names;
    for (std::size_t size = 1; size <= 20; ++size) {
        std::string name;
        for (std::size_t i = 0; i < size; ++i) {
            name += static_cast<char>((i % 2 == 0 ? 'a' : 'Q') + i % 20);
        }
        names.push_back(name);
        for (const std::string_view other : {"\n", "\r", " ", "\t", "\xC3\xA8", "\xE8"}) {
            for (const std::size_t at : {std::size_t{0}, size / 2, size - 1}) {
                std::string changed = name;
                changed.replace(at, 1, other);
                names.push_back(changed);
            }
        }
    }
    return names;
}

INSTANTIATE_TEST_SUITE_P(EveryLength, PastedNameFieldTest,
                         ::testing::ValuesIn(NamesOfEveryLength()));

INSTANTIATE_TEST_SUITE_P(Texts, PastedNameFieldTest,
                         ::testing::Values("rossi d'amico", " \t\v\f Rossi \t\v\f ",
                                           "\r\n\n  Rossi  \rBianchi", "Rossi\r", "", " \t",
                                           "de  luca", "x\x01y\x7f", EveryAsciiCharacter(),
                                           "Forl\xC3\xAC", "AGLI\xC8", "Ni\xC3\xB1o\n",
                                           "\xC2\xA0Rossi\xC2\xA0", PrintableAscii(), "\x80"));

// A name of ASCII characters alone reads in every reading as the fields'
// own pasted text: names of every length, line breaks and blanks in them,
// and every ASCII character.
class AsciiNameReadingTest : public ::testing::TestWithParam<std::string> {};

TEST_P(AsciiNameReadingTest, IsThePastedTextInEveryReading) {
    const std::u32string name(GetParam().begin(), GetParam().end());
    const Text pasted = CodePointsToText(PastedNameText(name));
    EXPECT_EQ(NameInReading(name, {}), pasted);
    for (const NameReading& reading : OtherNameReadings) {
        EXPECT_EQ(NameInReading(name, reading), pasted) << GetParam();
    }
}

std::vector<std::string> AsciiNames() {
    std::vector<std::string> names = {EveryAsciiCharacter(),
                                      PrintableAscii(),
                                      "  d'Annunzio Dell'Orto \t",
                                      "o'neil-smith jr.",
                                      "",
                                      " \r\n",
                                      "\x7f\x01"};
    for (const std::string& name : NamesOfEveryLength()) {
        if (std::all_of(name.begin(), name.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
            names.push_back(name);
        }
    }
    return names;
}

INSTANTIATE_TEST_SUITE_P(Names, AsciiNameReadingTest, ::testing::ValuesIn(AsciiNames()));

}  // namespace
}  // namespace velmoro::rules
