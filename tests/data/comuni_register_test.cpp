// The program's own register and rules on the shipped comuni.db: a computation,
// a verification and the suggestion list, as the user meets them.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "register/municipality_register.h"
#include "rules/compute.h"
#include "rules/verify.h"

namespace velmoro::data {
namespace {

using namespace std::chrono;

constexpr rules::Date Today = year{2026} / month{12} / day{24};

std::vector<std::string> ListedNames(const registry::MunicipalityRegister& places) {
    std::vector<std::string> names;
    for (const registry::MunicipalityRow& row : places.ListRows()) {
        names.push_back(row.comune);
    }
    return names;
}

struct ComputeCase {
    const char* label;
    const char* comune;
    rules::ComputeStatus status;
    const char* code;  // empty unless computed
    const char* placeCode;
    const char* province;
};

void PrintTo(const ComputeCase& c, std::ostream* os) {
    *os << c.label;
}

class ShippedRegisterComputeTest : public ::testing::TestWithParam<ComputeCase> {};

TEST_P(ShippedRegisterComputeTest, ComputesForTheBirthplaceAsStored) {
    const ComputeCase& c = GetParam();
    registry::MunicipalityRegister places(VELMORO_COMUNI_DB);
    const rules::ComputeOutcome outcome =
        rules::ComputeCode({"PROVA", "ESEMPIO", "01/01/1980", "M", c.comune}, places, Today);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.code, c.code);
    EXPECT_EQ(outcome.placeCode, c.placeCode);
    EXPECT_EQ(outcome.province, c.province);
}

INSTANTIATE_TEST_SUITE_P(
    Birthplaces, ShippedRegisterComputeTest,
    ::testing::Values(ComputeCase{"WorkedExampleForRome", "ROMA", rules::ComputeStatus::Computed,
                                  "PRVSMP80A01H501R", "H501", "RM"},
                      ComputeCase{"BirthplaceWithAnAccent", "AGLIE'",
                                  rules::ComputeStatus::Computed, "PRVSMP80A01A074O", "A074", "TO"},
                      // Namesakes carry their province, so the plain name is no row.
                      ComputeCase{"NeverFindsANameTwice", "CASTRO",
                                  rules::ComputeStatus::PlaceNotFound, "", "", ""}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ShippedRegisterUseTest, VerificationNamesTheBirthplace) {
    registry::MunicipalityRegister places(VELMORO_COMUNI_DB);
    const rules::VerifyOutcome outcome = rules::VerifyCode("PRVSMP80A01Z110Y", places, Today);
    EXPECT_FALSE(outcome.codeError);
    EXPECT_TRUE(outcome.placeFound);
    EXPECT_EQ(outcome.municipality, "FRANCIA");
    EXPECT_EQ(outcome.province, "EE");
}

TEST(ShippedRegisterUseTest, SuggestsNamesakesWithTheirSuffixesInNameOrder) {
    registry::MunicipalityRegister places(VELMORO_COMUNI_DB);
    places.OpenList("CASTRO");
    const std::vector<std::string> names = ListedNames(places);
    places.CloseList();
    ASSERT_GE(names.size(), 3U);
    EXPECT_EQ(names[0], "CASTRO (BG)");
    EXPECT_EQ(names[1], "CASTRO (LE)");
    EXPECT_EQ(names[2], "CASTRO DEI VOLSCI");
}

TEST(ShippedRegisterUseTest, SuggestsACeasedPlaceAfterTheCurrentOneOfItsName) {
    registry::MunicipalityRegister places(VELMORO_COMUNI_DB);
    places.OpenList("BELLAGIO");
    EXPECT_EQ(ListedNames(places),
              (std::vector<std::string>{"BELLAGIO", "BELLAGIO (CO, 1861-2014)"}));
    places.CloseList();
}

}  // namespace
}  // namespace velmoro::data
