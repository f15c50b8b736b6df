#include "rules/letter_case.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

namespace velmoro::rules {
namespace {

struct FoldCase {
    const char* label;
    std::string text;
    std::string upper;   // UpperCase1252
    std::string folded;  // FoldName
};

inline void PrintTo(const FoldCase& c, std::ostream* os) {
    *os << c.label;
}

class LetterCaseTest : public ::testing::TestWithParam<FoldCase> {};

TEST_P(LetterCaseTest, RaisesAndFoldsLongTexts) {
    EXPECT_EQ(UpperCase1252(GetParam().text), GetParam().upper);
    std::string raised = GetParam().text;
    RaiseToUpperCase1252(raised);
    EXPECT_EQ(raised, GetParam().upper);
    EXPECT_EQ(FoldName(GetParam().text), GetParam().folded);
    std::string folded;
    FoldName(GetParam().text, folded);
    EXPECT_EQ(folded, GetParam().folded);
    EXPECT_TRUE(SameName(GetParam().text, GetParam().folded));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LetterCaseTest,
    ::testing::Values(FoldCase{"AsciiOverSeveralWords", "san giovanni in persiceto",
                               "SAN GIOVANNI IN PERSICETO", "SAN GIOVANNI IN PERSICETO"},
                      FoldCase{"SignsBesideTheLettersStay", "`az{@AZ[`az{@AZ[", "`AZ{@AZ[`AZ{@AZ[",
                               "`AZ{@AZ[`AZ{@AZ["},
                      FoldCase{"AccentedSmallInTheSecondWord", "citta' d\xE8lla pieve",
                               "CITTA' D\xC8LLA PIEVE", "CITTA' D\xE8LLA PIEVE"},
                      FoldCase{"AccentedSmallAtTheEnd", "sant'agata li battiat\xEC",
                               "SANT'AGATA LI BATTIAT\xCC", "SANT'AGATA LI BATTIAT\xEC"},
                      FoldCase{"CaronInTheFirstWord", "\x9Akofja loka", "\x8AKOFJA LOKA",
                               "\x9AKOFJA LOKA"},
                      FoldCase{"EmptyText", "", "", ""}),
    [](const auto& info) { return std::string(info.param.label); });

// The eight-byte way gives what the byte-by-byte rule gives, for every byte at
// every place of a word and of the tail after it.
TEST(LetterCaseFastPathTest, EqualsTheRuleOfEachByte) {
    for (int b = 0; b < 256; ++b) {
        for (std::size_t at = 0; at < 19; ++at) {
            std::string text = "rossi-MARIO bianchi";
            text[at] = static_cast<char>(b);
            std::string upper = text;
            std::string folded = text;
            for (char& c : upper) {
                c = UpperCase1252(c);
            }
            for (char& c : folded) {
                c = FoldedByte(c);
            }
            std::string raised = text;
            RaiseToUpperCase1252(raised);
            ASSERT_EQ(raised, upper) << "byte " << b << " at " << at;
            ASSERT_EQ(FoldName(text), folded) << "byte " << b << " at " << at;
        }
    }
}

// A code's word raised eight bytes at a time gives, for every byte at every
// place, what each byte's own rule gives: its capital, and whether it is an
// ASCII letter or digit; a word with a byte from 0x80 up stays as it is.
TEST(LetterCaseFastPathTest, CodeWordEqualsTheRuleOfEachByte) {
    for (const char* base : {"rssmra80", "A01H501U", "zZaA09az"}) {
        for (int b = 0; b < 256; ++b) {
            for (std::size_t at = 0; at < 8; ++at) {
                char bytes[8];
                std::memcpy(bytes, base, 8);
                bytes[at] = static_cast<char>(b);
                bool codeBytes = true;
                bool wide = false;
                char upper[8];
                for (std::size_t i = 0; i < 8; ++i) {
                    const auto c = static_cast<unsigned char>(bytes[i]);
                    codeBytes = codeBytes && ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
                                              (c >= 'a' && c <= 'z'));
                    wide = wide || c >= 0x80;
                    upper[i] = c < 0x80 ? UpperCase1252(bytes[i]) : bytes[i];
                }
                std::uint64_t word = 0;
                std::memcpy(&word, bytes, 8);
                const bool read = RaiseCodeWord(word);
                char raised[8];
                std::memcpy(raised, &word, 8);
                ASSERT_EQ(read, codeBytes) << "byte " << b << " at " << at;
                ASSERT_EQ(std::string(raised, 8), std::string(wide ? bytes : upper, 8))
                    << "byte " << b << " at " << at;
            }
        }
    }
}

// Sixteen bytes raised at once give what their two words give: the same
// verdict, the same capitals, and nothing written when either word fails,
// for every byte at every place, in place and into another buffer.
TEST(LetterCaseFastPathTest, CodeBytesEqualTheirTwoWords) {
    for (const char* base : {"RSSMRA80A01H501U", "rssmra80a01h501u", "zZaA09azAZ09azAZ"}) {
        for (int b = 0; b < 256; ++b) {
            for (std::size_t at = 0; at < 16; ++at) {
                char bytes[16];
                std::memcpy(bytes, base, 16);
                bytes[at] = static_cast<char>(b);
                std::uint64_t words[2];
                std::memcpy(words, bytes, 16);
                const bool wordsRead = RaiseCodeWord(words[0]) && RaiseCodeWord(words[1]);
                const std::string expected =
                    wordsRead ? std::string(reinterpret_cast<const char*>(words), 16)
                              : std::string(16, '#');
                char into[16];
                std::memset(into, '#', 16);
                ASSERT_EQ(RaiseCodeBytes(bytes, into), wordsRead) << "byte " << b << " at " << at;
                ASSERT_EQ(std::string(into, 16), expected) << "byte " << b << " at " << at;
                char inPlace[16];
                std::memcpy(inPlace, bytes, 16);
                ASSERT_EQ(RaiseCodeBytes(inPlace, inPlace), wordsRead);
                ASSERT_EQ(std::string(inPlace, 16), wordsRead ? expected : std::string(bytes, 16))
                    << "byte " << b << " at " << at;
            }
        }
    }
}

struct SameNameCase {
    const char* label;
    const char* a;
    const char* b;
    bool same;
};

inline void PrintTo(const SameNameCase& c, std::ostream* os) {
    *os << c.label;
}

class SameNameTest : public ::testing::TestWithParam<SameNameCase> {};

TEST_P(SameNameTest, ComparesAsTheTableDoes) {
    EXPECT_EQ(SameName(GetParam().a, GetParam().b), GetParam().same);
    EXPECT_EQ(SameName(GetParam().b, GetParam().a), GetParam().same);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SameNameTest,
    ::testing::Values(
        SameNameCase{"OtherCaseOfShortName", "Roma", "ROMA", true},
        SameNameCase{"OtherCaseOfLongName", "reggio nell'emilia", "REGGIO NELL'EMILIA", true},
        SameNameCase{"AccentedCapitalAndSmallStayApart", "FORL\xCC", "FORL\xEC", false},
        SameNameCase{"LongNamesApartInTheLastByte", "SAN GIOVANNI A", "SAN GIOVANNI B", false},
        SameNameCase{"LongNamesApartInTheFirstWord", "CASTELNUOVO", "CASTELMUOVO", false},
        SameNameCase{"SignsAreNotLetters", "A@", "A`", false},
        SameNameCase{"PrefixIsAnotherName", "CASTRO", "CASTROVILLARI", false},
        SameNameCase{"EmptyNames", "", "", true}),
    [](const auto& info) { return std::string(info.param.label); });

// A name is folded when folding leaves it as it is: every byte value, in a
// short name and in each place of one word and a half.
TEST(IsFoldedTest, TellsWhetherFoldingLeavesTheNameAsItIs) {
    for (int b = 0; b < 256; ++b) {
        for (const std::size_t size : {std::size_t{1}, std::size_t{12}}) {
            for (std::size_t at = 0; at < size; ++at) {
                std::string name(size, 'A');
                name[at] = static_cast<char>(b);
                EXPECT_EQ(IsFolded(name), FoldName(name) == name) << b << " at " << at;
            }
        }
    }
    EXPECT_TRUE(IsFolded(""));
}

// Folding and telling a name folded go a word at a time, the last word over
// the one before: every byte value in each place of names of every length
// up to two words and a half gives what FoldedByte gives byte by byte.
TEST(FoldNameTest, FoldsEveryByteAsFoldedByteDoesInNamesOfEveryLength) {
    for (std::size_t size = 0; size <= 20; ++size) {
        for (int b = 0; b < 256; ++b) {
            for (std::size_t at = 0; at < size; ++at) {
                for (const char around : {'a', 'A'}) {
                    std::string name(size, around);
                    name[at] = static_cast<char>(b);
                    std::string expected = name;
                    bool folded = true;
                    for (char& c : expected) {
                        folded = folded && FoldedByte(c) == c;
                        c = FoldedByte(c);
                    }
                    ASSERT_EQ(FoldName(name), expected) << b << " at " << at << " of " << size;
                    ASSERT_EQ(IsFolded(name), folded) << b << " at " << at << " of " << size;
                }
            }
        }
    }
}

}  // namespace
}  // namespace velmoro::rules
