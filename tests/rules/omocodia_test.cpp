#include "rules/omocodia.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "rules/code_body.h"

namespace velmoro::rules {
namespace {

struct VariantCase {
    const char* label;
    int index;
    const char* code;
};

inline void PrintTo(const VariantCase& c, std::ostream* os) {
    *os << c.label;
}

class VariantTableTest : public ::testing::TestWithParam<VariantCase> {};

TEST_P(VariantTableTest, ReplacesThePositionsOfTheIndexBits) {
    const auto variants = BuildVariants("PRVSMP80A01H501");
    EXPECT_EQ(variants[GetParam().index], GetParam().code);
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExample, VariantTableTest,
    ::testing::Values(VariantCase{"NoneReplacedIsTheCode", 0, "PRVSMP80A01H501R"},
                      VariantCase{"Position15", 1, "PRVSMP80A01H50MJ"},
                      VariantCase{"Position14", 2, "PRVSMP80A01H5L1C"},
                      VariantCase{"Positions15And14", 3, "PRVSMP80A01H5LMU"},
                      VariantCase{"Position13", 4, "PRVSMP80A01HR01M"},
                      VariantCase{"Positions15And13LeaveFourteen", 5, "PRVSMP80A01HR0ME"},
                      VariantCase{"Position11", 8, "PRVSMP80A0MH501J"},
                      VariantCase{"Position10", 16, "PRVSMP80AL1H501C"},
                      VariantCase{"Position8", 32, "PRVSMP8LA01H501C"},
                      VariantCase{"Position7", 64, "PRVSMPU0A01H501O"},
                      VariantCase{"AllSeven", 127, "PRVSMPULALMHRLMA"}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(BuildVariantsTest, GivesOneHundredTwentyEightDistinctCodesWithTheirOwnCheck) {
    const auto variants = BuildVariants("PRVSMP80A01H501");
    std::set<Text> distinct(variants.begin(), variants.end());
    EXPECT_EQ(distinct.size(), 128u);
    for (const Text& code : variants) {
        ASSERT_EQ(code.size(), 16u);
        EXPECT_EQ(code[15], CheckCharacter(code)) << code;
    }
}

TEST(BuildVariantsTest, EachDigitHasItsOwnLetter) {
    EXPECT_EQ(BuildVariants("AAAAAA01A23H456")[127].substr(0, 15), "AAAAAALMANPHQRS");
    EXPECT_EQ(BuildVariants("AAAAAA78A90H123")[127].substr(0, 15), "AAAAAATUAVLHMNP");
}

TEST(BuildVariantsTest, ZeroBecomesLAndNineBecomesV) {
    const auto variants = BuildVariants("AAAAAA09A01H999");
    EXPECT_EQ(variants[127].substr(6, 2), "LV");
    EXPECT_EQ(variants[127].substr(12, 3), "VVV");
}

TEST(BuildVariantsTest, NonDigitAtADigitPositionReadsAsZero) {
    // "/" and ":" stand just before and after the digits.
    for (const char c : {'X', '/', ':', ' '}) {
        Text body = "AAAAAA88A01H501";
        body[7] = c;
        EXPECT_EQ(BuildVariants(body)[32][7], 'L') << c;
    }
}

TEST(BuildVariantsTest, ListHasOneHundredTwentyEightEntries) {
    EXPECT_EQ(BuildVariants("PRVSMP80A01H501").size(), 128u);
}

TEST(BuildVariantsTest, ShortBodyIsPaddedWithoutReadingPastIt) {
    const auto variants = BuildVariants("PRV");
    EXPECT_EQ(variants[0].size(), 16u);
    EXPECT_EQ(variants[127].substr(0, 3), "PRV");
    EXPECT_EQ(variants[0].substr(0, 15), "PRV            ");
}

TEST(OmocodiaDigitTest, GivesTheDigitOfEachLetterAndNothingForAnyOtherByte) {
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const auto* letter = std::find(OmocodiaLetters.begin(), OmocodiaLetters.end(), c);
        const char expected = letter == OmocodiaLetters.end()
                                  ? '\0'
                                  : static_cast<char>('0' + (letter - OmocodiaLetters.begin()));
        EXPECT_EQ(OmocodiaDigit(c), expected) << b;
    }
    EXPECT_EQ(OmocodiaDigit('L'), '0');
    EXPECT_EQ(OmocodiaDigit('V'), '9');
    EXPECT_EQ(OmocodiaDigit('O'), '\0');
}

}  // namespace
}  // namespace velmoro::rules
