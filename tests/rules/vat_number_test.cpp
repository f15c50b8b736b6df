#include "rules/vat_number.h"

#include <gtest/gtest.h>

#include "rules/messages.h"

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

// Numeric fiscal codes: the check digit, the taxpayer's number and the office.
struct NumericCase {
    const char* label;
    const char* number;
    bool validCode;
    bool validVatNumber;
    int office;
    const char* type;    // NumericCodeTypeText
    const char* notice;  // VatNumberNotice
};

inline void PrintTo(const NumericCase& c, std::ostream* os) {
    *os << c.label;
}

class NumericCodeTest : public ::testing::TestWithParam<NumericCase> {};

TEST_P(NumericCodeTest, JudgesTheNumberAndItsOffice) {
    const NumericCodeCheck check = CheckNumericCode(GetParam().number);
    EXPECT_EQ(check.IsValidCode(), GetParam().validCode);
    EXPECT_EQ(check.IsValidVatNumber(), GetParam().validVatNumber);
    EXPECT_EQ(check.office, GetParam().office);
    EXPECT_EQ(NumericCodeTypeText(check), GetParam().type);
    EXPECT_EQ(VatNumberNotice(check), GetParam().notice);
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, NumericCodeTest,
    ::testing::Values(NumericCase{"CompanyOfAVatOffice", "00743110157", true, true, 15,
                                  "partita IVA / codice di un ente (ufficio 015)", ""},
                      NumericCase{"NumberZeroNeverValid", "00000000018", false, false, 1,
                                  "partita IVA / codice di un ente (ufficio 001)",
                                  "numero 0000000, mai valido"},
                      NumericCase{"AllZerosNeverValid", "00000000000", false, false, 0,
                                  "codice provvisorio (ufficio 000)", "numero 0000000, mai valido"},
                      NumericCase{"TemporaryCodeOfOffice500", "12345675008", true, false, 500,
                                  "codice provvisorio (ufficio 500)",
                                  "codice provvisorio (ufficio 500), non una partita IVA"},
                      NumericCase{"TemporaryCodeOfOffice890", "12345678903", true, false, 890,
                                  "codice provvisorio (ufficio 890)",
                                  "codice provvisorio (ufficio 890), non una partita IVA"},
                      NumericCase{"WrongCheckDigitHasNoNotice", "12345678904", false, false, 890,
                                  "codice provvisorio (ufficio 890)", ""},
                      NumericCase{"NumberOneIsValid", "00000010009", true, false, 0,
                                  "codice provvisorio (ufficio 000)",
                                  "codice provvisorio (ufficio 000), non una partita IVA"},
                      NumericCase{"Office100", "12345671007", true, true, 100,
                                  "partita IVA / codice di un ente (ufficio 100)", ""},
                      NumericCase{"Office001", "12345670017", true, true, 1,
                                  "partita IVA / codice di un ente (ufficio 001)", ""},
                      NumericCase{"BlankAmongTheDigits", "12345 78906", false, false, 890,
                                  "codice provvisorio (ufficio 890)", "servono 11 cifre"}),
    [](const auto& info) { return std::string(info.param.label); });

struct OfficeCase {
    const char* label;
    int office;
    bool vat;
};

inline void PrintTo(const OfficeCase& c, std::ostream* os) {
    *os << c.label;
}

class VatOfficeTest : public ::testing::TestWithParam<OfficeCase> {};

TEST_P(VatOfficeTest, TellsTheVatOfficesFromTheTemporaryRanges) {
    EXPECT_EQ(IsVatOffice(GetParam().office), GetParam().vat);
}

INSTANTIATE_TEST_SUITE_P(
    Offices, VatOfficeTest,
    ::testing::Values(OfficeCase{"Zero", 0, false}, OfficeCase{"First", 1, true},
                      OfficeCase{"Hundredth", 100, true},
                      OfficeCase{"AfterTheHundredth", 101, false},
                      OfficeCase{"Before120", 119, false}, OfficeCase{"Office120", 120, true},
                      OfficeCase{"Office121", 121, true}, OfficeCase{"After121", 122, false},
                      OfficeCase{"Before888", 887, false}, OfficeCase{"Office888", 888, true},
                      OfficeCase{"After888", 889, false}, OfficeCase{"Before999", 998, false},
                      OfficeCase{"Office999", 999, true}, OfficeCase{"Office500", 500, false}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace velmoro::rules
