#include "rules/name_text.h"

#include <gtest/gtest.h>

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
                      NameCase{"SharpSKept", U"strauß", U"STRAUß"}),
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
                      NameCase{"OtherDiacriticsPlain", U"Châtillon Ñuñez Müller",
                               U"CHATILLON NUNEZ MULLER"},
                      NameCase{"CedillaAndCommaBelow", U"Çelik Șerban", U"CELIK SERBAN"},
                      NameCase{"BlanksAndTabsAtBothEnds", U" \t Rossi \t ", U"ROSSI"},
                      NameCase{"NoBreakSpacesAtBothEnds", U"\u00a0Rossi\u00a0", U"ROSSI"},
                      NameCase{"LineBreakAtTheEnd", U"Rossi\r\n", U"ROSSI"},
                      NameCase{"FirstOfSeveralLines", U"Rossi\nBianchi\nVerdi", U"ROSSI"},
                      NameCase{"BlankLinesBeforeTheFirst", U"\n\n  Rossi  \nBianchi", U"ROSSI"},
                      NameCase{"InnerBlanksKept", U"De  Luca", U"DE  LUCA"},
                      NameCase{"ApostropheKept", U"d'Amico", U"D'AMICO"},
                      NameCase{"OnlyBlanks", U" \t\r\n ", U""},
                      NameCase{"OutsideTheCodePageLeftToTheField", U"Жуков", U"Жуков"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(NameTextConversionTest, TypedAndPastedTextsAreUnchangedWhenTypedAgain) {
    for (const std::u32string_view text : {U"Forlì", U"çelik\u0327", U" Ștefan\n"}) {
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

INSTANTIATE_TEST_SUITE_P(Texts, PastedNameFieldTest,
                         ::testing::Values("rossi d'amico", " \t\v\f Rossi \t\v\f ",
                                           "\r\n\n  Rossi  \rBianchi", "Rossi\r", "", " \t",
                                           "de  luca", "x\x01y\x7f", EveryAsciiCharacter(),
                                           "Forl\xC3\xAC", "AGLI\xC8", "Ni\xC3\xB1o\n",
                                           "\xC2\xA0Rossi\xC2\xA0"));

}  // namespace
}  // namespace velmoro::rules
