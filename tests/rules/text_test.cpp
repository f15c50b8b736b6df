#include "rules/text.h"

#include <gtest/gtest.h>

namespace velmoro::rules {
namespace {

struct CaseCase {
    const char* label;
    const char* text;
    const char* upper;
};

inline void PrintTo(const CaseCase& c, std::ostream* os) {
    *os << c.label;
}

class UpperCase1252Test : public ::testing::TestWithParam<CaseCase> {};

TEST_P(UpperCase1252Test, UpperCasesWithinTheCodePage) {
    EXPECT_EQ(UpperCase1252(GetParam().text), GetParam().upper);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, UpperCase1252Test,
    ::testing::Values(CaseCase{"Ascii", "rossi d'amico", "ROSSI D'AMICO"},
                      CaseCase{"AccentedVowels", "\xE0\xE8\xE9\xEC\xF2\xF9",
                               "\xC0\xC8\xC9\xCC\xD2\xD9"},
                      CaseCase{"SharpSStays", "\xDF", "\xDF"},
                      CaseCase{"DivisionSignStays", "\xF7", "\xF7"},
                      CaseCase{"CaronAndLigatures", "\x9A\x9C\x9E\xFF", "\x8A\x8C\x8E\x9F"},
                      CaseCase{"DigitsAndPunctuationStay", "12/ab-c", "12/AB-C"},
                      CaseCase{"EndsOfTheAlphabetAndThorn", "az\xFE", "AZ\xDE"},
                      CaseCase{"SignsBesideTheLowerCaseStay", "`{", "`{"},
                      CaseCase{"AGraveToThorn", "\xE0\xFE", "\xC0\xDE"},
                      CaseCase{"CapitalsAndSignsBelowStay", "\xDF\xC0\xBF", "\xDF\xC0\xBF"}),
    [](const auto& info) { return std::string(info.param.label); });

// Every letter of the code page, written out; every other byte is none.
TEST(IsLetter1252Test, KnowsEveryByteOfTheCodePage) {
    const std::string letters =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
        "\x83\x8A\x8C\x8E\x9A\x9C\x9E\x9F\xAA\xB5\xBA"
        "\xC0\xC1\xC2\xC3\xC4\xC5\xC6\xC7\xC8\xC9\xCA\xCB\xCC\xCD\xCE\xCF"
        "\xD0\xD1\xD2\xD3\xD4\xD5\xD6\xD8\xD9\xDA\xDB\xDC\xDD\xDE\xDF"
        "\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7\xE8\xE9\xEA\xEB\xEC\xED\xEE\xEF"
        "\xF0\xF1\xF2\xF3\xF4\xF5\xF6\xF8\xF9\xFA\xFB\xFC\xFD\xFE\xFF";
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        EXPECT_EQ(IsLetter1252(c), letters.find(c) != std::string::npos) << b;
    }
}

TEST(IsLetter1252Test, AdmitsAccentedLettersAndRejectsSigns) {
    for (char c : std::string("aAzZ\xC0\xE8\xDF\xFF\x8A")) {
        EXPECT_TRUE(IsLetter1252(c)) << static_cast<int>(static_cast<unsigned char>(c));
    }
    for (char c : std::string(" 0'/\xD7\xF7\xA7\x80")) {
        EXPECT_FALSE(IsLetter1252(c)) << static_cast<int>(static_cast<unsigned char>(c));
    }
}

// A text is ASCII when no byte is from 0x80 up, wherever it stands: in a
// word of eight bytes or in the tail after it.
TEST(IsAsciiTest, FindsAByteFrom0x80UpAtEveryPlace) {
    EXPECT_TRUE(IsAscii(""));
    for (int b = 0; b < 256; ++b) {
        for (std::size_t at = 0; at < 19; ++at) {
            std::string text = "rossi-MARIO bianchi";
            text[at] = static_cast<char>(b);
            ASSERT_EQ(IsAscii(text), b < 0x80) << "byte " << b << " at " << at;
        }
    }
}

// The same in texts of every length up to two words and a half, the byte
// among ASCII letters.
TEST(IsAsciiTest, FindsAByteFrom0x80UpInTextsOfEveryLength) {
    for (std::size_t size = 1; size <= 20; ++size) {
        for (int b = 0; b < 256; ++b) {
            for (std::size_t at = 0; at < size; ++at) {
                std::string text(size, 'a');
                text[at] = static_cast<char>(b);
                ASSERT_EQ(IsAscii(text), b < 0x80)
                    << "byte " << b << " at " << at << " of " << size;
            }
        }
    }
}

TEST(Utf8Test, RoundTripsEveryByteOfTheCodePage) {
    Text all;
    for (int b = 1; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    EXPECT_EQ(Utf8ToText(TextToUtf8(all)), all);
}

// The characters of bytes 0x80-0x9F, as the code page defines them; the five
// bytes it leaves undefined are the C1 controls of the same value.
TEST(Utf8Test, ConvertsEveryByteOfTheHighControlsBlock) {
    const char32_t codePoints[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    for (int i = 0; i < 32; ++i) {
        const auto byte = static_cast<unsigned char>(0x80 + i);
        EXPECT_EQ(CodePoint1252(byte), codePoints[i]) << i;
        EXPECT_EQ(FromCodePoint1252(codePoints[i]), static_cast<char>(byte)) << i;
    }
}

TEST(Utf8Test, NulIsACharacter) {
    EXPECT_EQ(Utf8ToText(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(Utf8Test, ConvertsKnownCharacters) {
    EXPECT_EQ(TextToUtf8("AGLI\xC8 \x80"), "AGLI\xC3\x88 \xE2\x82\xAC");
    EXPECT_EQ(Utf8ToText("Citt\xC3\xA0 \xE2\x82\xAC"), "Citt\xE0 \x80");
}

struct BrokenUtf8Case {
    const char* label;
    const char* utf8;
    const char* text;
};

inline void PrintTo(const BrokenUtf8Case& c, std::ostream* os) {
    *os << c.label;
}

class BrokenUtf8Test : public ::testing::TestWithParam<BrokenUtf8Case> {};

TEST_P(BrokenUtf8Test, BecomesQuestionMarks) {
    EXPECT_EQ(Utf8ToText(GetParam().utf8), GetParam().text);
}

// An overlong form is not the character it spells: "\xC0\xAF" is no "/".
INSTANTIATE_TEST_SUITE_P(
    Sequences, BrokenUtf8Test,
    ::testing::Values(BrokenUtf8Case{"OutsideTheCodePage", "\xC4\x9B", "?"},
                      BrokenUtf8Case{"Emoji", "\xF0\x9F\x98\x80", "?"},
                      BrokenUtf8Case{"CutShort", "a\xC3", "a?"},
                      BrokenUtf8Case{"ByteThatBeginsNothing", "\xFFz", "?z"},
                      BrokenUtf8Case{"OverlongSlash", "\xC0\xAF", "??"},
                      BrokenUtf8Case{"OverlongApostrophe", "\xE0\x80\xA7", "???"},
                      BrokenUtf8Case{"OverlongAGrave", "\xE0\x83\xA0", "???"},
                      BrokenUtf8Case{"OverlongInFourBytes", "\xF0\x80\x81\x81", "????"},
                      BrokenUtf8Case{"Surrogate", "\xED\xA0\x80", "???"},
                      BrokenUtf8Case{"ControlOutsideTheCodePage", "\xC2\x80", "?"},
                      BrokenUtf8Case{"LastControlOutsideTheCodePage", "\xC2\x9F", "?"},
                      BrokenUtf8Case{"LoneFirstContinuationByte", "a\x80", "a?"},
                      BrokenUtf8Case{"FirstPastLatin1", "\xC4\x80", "?"},
                      BrokenUtf8Case{"OverlongDelete", "\xC1\xBF", "??"},
                      BrokenUtf8Case{"ThreeBytesWithAnOddLead", "\xE1\x80\x80", "?"},
                      BrokenUtf8Case{"FourBytesWithAnOddLead", "\xF1\x80\x80\x80", "?"}),
    [](const auto& info) { return std::string(info.param.label); });

struct Utf8FormCase {
    const char* label;
    const char* bytes;
    bool wellFormed;
};

inline void PrintTo(const Utf8FormCase& c, std::ostream* os) {
    *os << c.label;
}

class IsUtf8Test : public ::testing::TestWithParam<Utf8FormCase> {};

TEST_P(IsUtf8Test, TellsWellFormedUtf8) {
    EXPECT_EQ(IsUtf8(GetParam().bytes), GetParam().wellFormed);
}

INSTANTIATE_TEST_SUITE_P(
    Bytes, IsUtf8Test,
    ::testing::Values(Utf8FormCase{"Empty", "", true},
                      Utf8FormCase{"Ascii", "ROSSI;MARIO;01/01/1980;M;ROMA", true},
                      Utf8FormCase{"AccentedLetter", "AGLI\xC3\x88", true},
                      Utf8FormCase{"OutsideTheCodePage", "\xC4\x9B \xF0\x9F\x98\x80", true},
                      Utf8FormCase{"Windows1252Accent", "AGLI\xC8", false},
                      Utf8FormCase{"CutShort", "a\xC3", false},
                      Utf8FormCase{"Overlong", "\xC0\xAF", false},
                      Utf8FormCase{"Surrogate", "\xED\xA0\x80", false},
                      Utf8FormCase{"LastSurrogate", "\xED\xBF\xBF", false},
                      Utf8FormCase{"FirstAfterTheSurrogates", "\xEE\x80\x80", true},
                      Utf8FormCase{"SmallestOfTwoBytes", "\xC2\x80", true},
                      Utf8FormCase{"LastCodePoint", "\xF4\x8F\xBF\xBF", true},
                      Utf8FormCase{"PastTheLastCodePoint", "\xF4\x90\x80\x80", false},
                      Utf8FormCase{"LoneContinuationByte", "\x80", false},
                      Utf8FormCase{"SmallestOfThreeBytes", "\xE0\xA0\x80", true},
                      Utf8FormCase{"OverlongOfThreeBytes", "\xE0\x9F\xBF", false},
                      Utf8FormCase{"SmallestOfFourBytes", "\xF0\x90\x80\x80", true},
                      Utf8FormCase{"OverlongOfFourBytes", "\xF0\x8F\xBF\xBF", false},
                      Utf8FormCase{"LastBeforeTheSurrogates", "\xED\x9F\xBF", true}),
    [](const auto& info) { return std::string(info.param.label); });

// A text of a file in a message: no control a terminal acts on, and a long
// one cut on a character boundary.
struct ShownCase {
    const char* label;
    std::string text;
    std::size_t longest;
    std::string shown;
};

void PrintTo(const ShownCase& c, std::ostream* os) {
    *os << c.label;
}

class ShownTextTest : public ::testing::TestWithParam<ShownCase> {};

TEST_P(ShownTextTest, LeavesOutControlsAndCutsBetweenCharacters) {
    const std::string shown = ShownText(GetParam().text, GetParam().longest);
    EXPECT_EQ(shown, GetParam().shown);
    EXPECT_TRUE(IsUtf8(shown));
}

INSTANTIATE_TEST_SUITE_P(
    Text, ShownTextTest,
    ::testing::Values(
        ShownCase{"ShortTextAsItIs", "ROMA", 24, "ROMA"},
        ShownCase{"LongTextCut", "ABCDEFGHIJ", 4, "ABCD..."},
        ShownCase{"ExactlyTheLongest", "ABCD", 4, "ABCD"},
        ShownCase{"CutBeforeATwoByteCharacter", "ABCÈ", 4, "ABC..."},
        ShownCase{"CutBeforeAThreeByteCharacter", "AB€", 4, "AB..."},
        ShownCase{"CutBeforeAFourByteCharacter", "A\xF0\x9F\x98\x80", 4, "A..."},
        ShownCase{"TwentyFourBytesOfAccents", std::string(12, 'A') + "ÈÈÈÈÈÈÈ", 24,
                  std::string(12, 'A') + "ÈÈÈÈÈÈ..."},
        ShownCase{"EscapeSequenceLeftOut", "ROMA\x1B[2J\x1B]0;X\x07", 100, "ROMA[2J]0;X"},
        ShownCase{"C1ControlsLeftOut",
                  "RO\xC2\x9B"
                  "31mMA\xC2\x85",
                  100, "RO31mMA"},
        ShownCase{"CarriageReturnAndDeleteLeftOut",
                  "A\rB\x7F"
                  "C\tD",
                  100, "ABCD"},
        ShownCase{"LineFeedsKept", "A\nB", 100, "A\nB"},
        ShownCase{"BytesThatAreNoUtf8AreQuestionMarks",
                  "A\xC8\xFF"
                  "B",
                  100, "A??B"},
        ShownCase{"NoLimit", std::string(300, 'X'), std::string::npos, std::string(300, 'X')}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace velmoro::rules
