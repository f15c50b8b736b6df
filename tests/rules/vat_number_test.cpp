#include "rules/vat_number.h"

#include <gtest/gtest.h>

namespace velmoro::rules {
namespace {

struct VatCase {
    const char* label;
    const char* number;
    bool right;
};

inline void PrintTo(const VatCase& c, std::ostream* os) {
    *os << c.label;
}

class CheckVatNumberTest : public ::testing::TestWithParam<VatCase> {};

TEST_P(CheckVatNumberTest, JudgesTheLuhnCheckDigit) {
    EXPECT_EQ(CheckVatNumber(GetParam().number), GetParam().right);
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, CheckVatNumberTest,
    ::testing::Values(VatCase{"SumFortySeven", "12345678903", true},
                      VatCase{"WrongCheckDigit", "12345678904", false},
                      VatCase{"SumEndingInZero", "12345678960", true},
                      VatCase{"AllZeros", "00000000000", true},
                      VatCase{"OneAtTenthPlaceDoubles", "00000000018", true},
                      VatCase{"DoubleAboveNineLosesNine", "00000000059", true},
                      VatCase{"AllOnes", "11111111115", true},
                      VatCase{"CheckPlaceEmpty", "0000000000 ", false},
                      VatCase{"EmptyFieldIsWrong", "           ", false},
                      VatCase{"EmptyPlaceJudgedAsZero", "12345 78906", true},
                      VatCase{"ZeroInThatPlaceAgrees", "12345078906", true},
                      VatCase{"LetterAmongDigitsCountsAsZero", "12345X78906", true},
                      VatCase{"ShortTextHasNoCheckDigit", "1234567890", false},
                      VatCase{"ColonAmongDigitsCountsAsZero", "12345:78906", true},
                      VatCase{"ColonIsNoCheckDigit", "1234567890:", false},
                      VatCase{"SlashIsNoCheckDigit", "1234567890/", false}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace velmoro::rules
