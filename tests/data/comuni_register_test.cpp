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

TEST(ShippedRegisterUseTest, ComputesTheWorkedExampleForRome) {
    registry::MunicipalityRegister places(VELMORO_COMUNI_DB);
    const rules::ComputeOutcome outcome =
        rules::ComputeCode({"PROVA", "ESEMPIO", "01/01/1980", "M", "ROMA"}, places, Today);
    EXPECT_EQ(outcome.status, rules::ComputeStatus::Computed);
    EXPECT_EQ(outcome.code, "PRVSMP80A01H501R");
    EXPECT_EQ(outcome.province, "RM");
}

TEST(ShippedRegisterUseTest, ComputesForABirthplaceWithAnAccent) {
    registry::MunicipalityRegister places(VELMORO_COMUNI_DB);
    const rules::ComputeOutcome outcome =
        rules::ComputeCode({"PROVA", "ESEMPIO", "01/01/1980", "M", "AGLIE'"}, places, Today);
    EXPECT_EQ(outcome.status, rules::ComputeStatus::Computed);
    EXPECT_EQ(outcome.placeCode, "A074");
    EXPECT_EQ(outcome.province, "TO");
}

TEST(ShippedRegisterUseTest, NeverFindsANameTwice) {
    registry::MunicipalityRegister places(VELMORO_COMUNI_DB);
    const rules::ComputeOutcome outcome =
        rules::ComputeCode({"PROVA", "ESEMPIO", "01/01/1980", "M", "CASTRO"}, places, Today);
    EXPECT_EQ(outcome.status, rules::ComputeStatus::PlaceNotFound);
}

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
