// The shipped comuni.db and the sample register: the places users look for, one name and
// one code for each.
#include <gtest/gtest.h>

#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "sqlite_file.h"

namespace velmoro::data {
namespace {

using testing::Row;
using testing::SqliteFile;

struct Place {
    const char* name;  // of the test row
    const char* comune;
    const char* provincia;
    const char* codice;
};

void PrintTo(const Place& place, std::ostream* out) {
    *out << place.comune;
}

class ShippedPlaceTest : public ::testing::TestWithParam<Place> {
  protected:
    SqliteFile db_{VELMORO_COMUNI_DB};
};

TEST_P(ShippedPlaceTest, IsFoundByItsName) {
    EXPECT_EQ(
        db_.Query("select codice, provincia from comuni1 where comune = ?;", {GetParam().comune}),
        (std::vector<Row>{{GetParam().codice, GetParam().provincia}}));
}

TEST_P(ShippedPlaceTest, IsFoundByItsCode) {
    EXPECT_EQ(
        db_.Query("select comune, provincia from comuni1 where codice = ?;", {GetParam().codice}),
        (std::vector<Row>{{GetParam().comune, GetParam().provincia}}));
}

INSTANTIATE_TEST_SUITE_P(
    Places, ShippedPlaceTest,
    ::testing::Values(Place{"CurrentMunicipality", "ROMA", "RM", "H501"},
                      Place{"NameWithAnApostrophe", "L'AQUILA", "AQ", "A345"},
                      Place{"FinalAccentAsApostrophe", "AGLIE'", "TO", "A074"},
                      Place{"InnerAccentAsApostrophe", "CITTA' DELLA PIEVE", "PG", "C744"},
                      Place{"CircumflexDroppedAfterRepair", "CHATILLON", "AO", "C294"},
                      Place{"TrimmedAccentRestored", "CONTA'", "TN", "M356"},
                      Place{"ForeignState", "FRANCIA", "EE", "Z110"},
                      Place{"CeasedForeignState", "UNIONE SOVIETICA", "EE", "Z135"},
                      Place{"CeasedMunicipalityOfItsOwnName", "ABBAZIA", "FU", "A009"},
                      Place{"CurrentCastroInBergamo", "CASTRO (BG)", "BG", "C337"},
                      Place{"CurrentCastroInLecce", "CASTRO (LE)", "LE", "M261"},
                      Place{"OnlyCurrentOfItsName", "BELLAGIO", "CO", "M335"},
                      Place{"CeasedNamesakeOfACurrentOne", "BELLAGIO (CO, 1861-2014)", "CO",
                            "A744"},
                      Place{"StateNamedLikeAMunicipality", "SANT'ELENA (EE)", "EE", "Z340"},
                      Place{"MunicipalityNamedLikeAState", "SANT'ELENA", "PD", "I319"},
                      Place{"ProvinceOfTodayNotOfTheArchive", "IVREA", "TO", "E379"},
                      Place{"MunicipalityNewerThanTheIstatList", "MISILISCEMI", "TP", "M432"}),
    [](const ::testing::TestParamInfo<Place>& info) { return info.param.name; });

class ShippedRegisterTest : public ::testing::Test {
  protected:
    SqliteFile db_{VELMORO_COMUNI_DB};
};

TEST_F(ShippedRegisterTest, NamesSharedByTwoCurrentMunicipalitiesAreNeverPlain) {
    EXPECT_TRUE(db_.Query("select codice from comuni1 where comune = 'CASTRO';").empty());
    EXPECT_EQ(
        db_.Query("select comune from comuni1 where comune like 'CASTRO (%' order by comune;"),
        (std::vector<Row>{{"CASTRO (BG)"}, {"CASTRO (LE)"}}));
}

TEST_F(ShippedRegisterTest, HoldsNoNameTwice) {
    EXPECT_EQ(db_.Query("select comune from comuni1 group by comune having count(*) > 1;"),
              std::vector<Row>{});
}

TEST_F(ShippedRegisterTest, HoldsNoCodeTwice) {
    EXPECT_EQ(db_.Query("select codice from comuni1 group by codice having count(*) > 1;"),
              std::vector<Row>{});
}

TEST_F(ShippedRegisterTest, StoresEveryNameInPlainUpperCaseAscii) {
    for (const Row& row : db_.Query("select comune from comuni1;")) {
        const std::string& name = row[0];
        for (const char c : name) {
            EXPECT_TRUE(c >= 0x20 && c <= 0x7e && !(c >= 'a' && c <= 'z')) << name;
        }
    }
}

TEST_F(ShippedRegisterTest, GivesEveryPlaceAProvinceAndACodeOfALetterAndThreeDigits) {
    EXPECT_EQ(
        db_.Query("select comune, provincia, codice from comuni1 where "
                  "provincia not glob '[A-Z][A-Z]' or codice not glob '[A-Z][0-9][0-9][0-9]';"),
        std::vector<Row>{});
}

TEST_F(ShippedRegisterTest, HoldsEveryRowOfTheList) {
    std::ifstream csv(VELMORO_COMUNI_CSV);
    std::string line;
    int rows = -1;  // the header
    while (std::getline(csv, line)) {
        ++rows;
    }
    ASSERT_GT(rows, 0);
    EXPECT_EQ(db_.Query("select count(*) from comuni1;"),
              (std::vector<Row>{{std::to_string(rows)}}));
}

TEST_F(ShippedRegisterTest, ListsNamesInOrderWithAShorterNameFirst) {
    const std::vector<Row> rows =
        db_.Query("select comune from comuni1 where comune like ? order by comune;", {"TORINO%"});
    ASSERT_GE(rows.size(), 2U);
    EXPECT_EQ(rows[0][0], "TORINO");
    EXPECT_EQ(rows[1][0], "TORINO DI SANGRO");
}

TEST(SampleRegisterTest, HoldsTheWorkedExamplesPlace) {
    SqliteFile db(VELMORO_SAMPLE_DB);
    EXPECT_EQ(db.Query("select comune, provincia from comuni1 where codice = 'H501';"),
              (std::vector<Row>{{"ROMA", "RM"}}));
}

TEST(SampleRegisterTest, HoldsOneNameTwiceForTheAmbiguityMessage) {
    SqliteFile db(VELMORO_SAMPLE_DB);
    EXPECT_EQ(
        db.Query("select codice, provincia from comuni1 where comune = 'CASTRO' order by codice;"),
        (std::vector<Row>{{"C337", "BG"}, {"M261", "LE"}}));
}

}  // namespace
}  // namespace velmoro::data
