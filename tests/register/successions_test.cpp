// The successions of a place, read by both registers from the table successori.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "register/lookup_cases.h"
#include "register/sample_database.h"

namespace velmoro::registry {
namespace {

using testing::Lookup;
using testing::StoredSuccession;
using testing::TemporaryFolder;

// A treaty's cession, a state split in three, a fusion of two places and an
// old code of a country followed by its new one, in file order.
const std::vector<StoredSuccession> Successions = {
    {"D620", "1947-09-15", "Z118"}, {"G778", "1947-09-15", "Z118"}, {"I057", "2013-12-31", "M320"},
    {"L385", "2013-12-31", "M320"}, {"Z118", "1992-04-26", "Z149"}, {"Z118", "1992-04-26", "Z150"},
    {"Z118", "1992-04-26", "Z153"}, {"Z136", "1991-12-31", "Z254"},
};

struct SuccessionCase {
    const char* what;
    const char* code;
    std::vector<rules::Succession> expected;
};

void PrintTo(const SuccessionCase& c, std::ostream* os) {
    *os << c.what;
}

class SuccessionsTest : public ::testing::TestWithParam<std::tuple<Lookup, SuccessionCase>> {
  protected:
    void SetUp() override {
        testing::WriteDatedDataFile(dataFile, {{"FIUME", "FU", "D620", "1924-03-09", "1947-09-15"},
                                               {"IUGOSLAVIA", "EE", "Z118", "", "1992-04-26"}});
        testing::WriteSuccessions(dataFile, Successions);
    }

    TemporaryFolder folder;
    std::filesystem::path dataFile = folder / "comuni.db";
};

TEST_P(SuccessionsTest, GivesEverySuccessionOfTheCodeInFileOrder) {
    const auto& [lookup, c] = GetParam();
    const std::unique_ptr<rules::PlaceLookup> places = testing::OpenPlaces(lookup, dataFile);
    EXPECT_EQ(places->Successions(c.code), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, SuccessionsTest,
    ::testing::Combine(
        ::testing::Values(Lookup::PerRequest, Lookup::Loaded),
        ::testing::Values(
            SuccessionCase{"CededPlace", "D620", {{"D620", "1947-09-15", "Z118"}}},
            SuccessionCase{"StateAsSuccessorThenAsPredecessor",
                           "Z118",
                           {{"D620", "1947-09-15", "Z118"},
                            {"G778", "1947-09-15", "Z118"},
                            {"Z118", "1992-04-26", "Z149"},
                            {"Z118", "1992-04-26", "Z150"},
                            {"Z118", "1992-04-26", "Z153"}}},
            SuccessionCase{"FusionSeenFromItsResult",
                           "M320",
                           {{"I057", "2013-12-31", "M320"}, {"L385", "2013-12-31", "M320"}}},
            SuccessionCase{"OneOfTheStatesOfASplit", "Z150", {{"Z118", "1992-04-26", "Z150"}}},
            SuccessionCase{"NewCodeOfACountry", "Z254", {{"Z136", "1991-12-31", "Z254"}}},
            SuccessionCase{"PlaceWithoutSuccessions", "H501", {}},
            SuccessionCase{"CodeComparedWhole", "Z11", {}})),
    testing::LookupCaseName);

class SuccessionsFileTest : public ::testing::TestWithParam<Lookup> {
  protected:
    TemporaryFolder folder;
    std::filesystem::path dataFile = folder / "comuni.db";
};

TEST_P(SuccessionsFileTest, FileWithoutTheTableHasNoSuccessions) {
    testing::WriteDatedDataFile(dataFile, {{"FIUME", "FU", "D620", "1924-03-09", "1947-09-15"}});
    const std::unique_ptr<rules::PlaceLookup> places = testing::OpenPlaces(GetParam(), dataFile);
    EXPECT_EQ(places->Successions("D620"), std::vector<rules::Succession>{});
    EXPECT_EQ(places->FindByName("FIUME", std::chrono::year{1930} / 1 / 1).codice, "D620");
}

TEST_P(SuccessionsFileTest, BadCellIsAFailureNamingTheFileAndTheRow) {
    struct BadRow {
        StoredSuccession row;
        const char* said;
    };
    for (const BadRow& bad : {BadRow{{"d620", "1947-09-15", "D620"}, "\"d620\""},
                              BadRow{{"D620", "1947-09-15", "Z11"}, "\"Z11\""},
                              BadRow{{"D620", "15/09/1947", "Z118"}, "\"15/09/1947\""}}) {
        TemporaryFolder badFolder;
        const std::filesystem::path file = badFolder / "comuni.db";
        testing::WriteDatedDataFile(file, {{"FIUME", "FU", "D620", "1924-03-09", "1947-09-15"}});
        testing::WriteSuccessions(file, {{"G778", "1947-09-15", "Z118"}, bad.row});
        try {
            testing::OpenPlaces(GetParam(), file)->Successions("D620");
            ADD_FAILURE() << "no failure for " << bad.said;
        } catch (const RegisterError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(file.filename().string()), std::string::npos) << message;
            EXPECT_NE(message.find("la riga 2 di successori"), std::string::npos) << message;
            EXPECT_NE(message.find(bad.said), std::string::npos) << message;
        }
    }
}

TEST_P(SuccessionsFileTest, CellOfAnotherClassIsAFailureNamingTheColumn) {
    // Each row names D620, so that a lookup of its successions meets it.
    struct BadRow {
        const char* values;  // as SQL
        const char* said;
    };
    for (const BadRow& bad :
         {BadRow{"NULL, '1947-09-15', 'D620'",
                 "ha nella colonna codice vuota (NULL), non un testo"},
          BadRow{"X'44363230', '1947-09-15', 'D620'",
                 "ha nella colonna codice un dato binario, non un testo"},
          BadRow{"'D620', NULL, 'Z118'", "ha nella colonna al vuota (NULL), non un testo"},
          BadRow{"'D620', '1947-09-15', NULL",
                 "ha nella colonna successore vuota (NULL), non un testo"},
          BadRow{"'D620', NULL, NULL", "ha nella colonna al vuota (NULL), non un testo"}}) {
        TemporaryFolder badFolder;
        const std::filesystem::path file = badFolder / "comuni.db";
        testing::WriteDatedDataFile(file, {{"FIUME", "FU", "D620", "1924-03-09", "1947-09-15"}});
        testing::WriteSuccessions(file, {{"G778", "1947-09-15", "Z118"}});
        testing::RunSql(file, std::string("INSERT INTO successori VALUES (") + bad.values + ");");
        try {
            testing::OpenPlaces(GetParam(), file)->Successions("D620");
            ADD_FAILURE() << "no failure for " << bad.values;
        } catch (const RegisterError& error) {
            const std::string message = error.what();
            EXPECT_NE(message.find(std::string("la riga 2 di successori ") + bad.said),
                      std::string::npos)
                << message;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lookups, SuccessionsFileTest,
                         ::testing::Values(Lookup::PerRequest, Lookup::Loaded),
                         [](const auto& info) {
                             return info.param == Lookup::Loaded ? std::string("Loaded")
                                                                 : std::string("PerRequest");
                         });

}  // namespace
}  // namespace velmoro::registry
