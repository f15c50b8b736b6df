// The shipped comuni.db and the sample register: the places users look for, by name and
// date, and the rules every period keeps.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "sqlite_file.h"

namespace velmoro::data {
namespace {

using testing::Row;
using testing::SqliteFile;

// The rows of a period holding the date ?2; an empty or missing `dal` is an open start,
// an empty or missing `al` a period still in force.
constexpr const char* HoldsDate =
    "ifnull(dal, '') <= ?2 and ?2 <= ifnull(nullif(al, ''), '9999-12-31')";

struct Place {
    const char* name;  // of the test row
    const char* comune;
    const char* date;  // YYYY-MM-DD
    const char* provincia;
    const char* codice;
};

void PrintTo(const Place& place, std::ostream* out) {
    *out << place.comune << " " << place.date;
}

class ShippedPlaceTest : public ::testing::TestWithParam<Place> {
  protected:
    SqliteFile db_{VELMORO_COMUNI_DB};
};

TEST_P(ShippedPlaceTest, IsFoundByItsNameOnTheDate) {
    EXPECT_EQ(
        db_.Query(std::string("select codice, provincia from comuni1 where comune = ?1 and ") +
                      HoldsDate + ";",
                  {GetParam().comune, GetParam().date}),
        (std::vector<Row>{{GetParam().codice, GetParam().provincia}}));
}

TEST_P(ShippedPlaceTest, IsANameOfItsCodeOnTheDate) {
    const std::vector<Row> names =
        db_.Query(std::string("select comune, provincia from comuni1 where codice = ?1 and ") +
                      HoldsDate + ";",
                  {GetParam().codice, GetParam().date});
    EXPECT_NE(std::find(names.begin(), names.end(), Row{GetParam().comune, GetParam().provincia}),
              names.end());
}

INSTANTIATE_TEST_SUITE_P(
    Places, ShippedPlaceTest,
    ::testing::Values(
        Place{"CurrentMunicipality", "ROMA", "1980-01-01", "RM", "H501"},
        Place{"NameWithAnApostrophe", "L'AQUILA", "1980-01-01", "AQ", "A345"},
        Place{"FinalAccentAsApostrophe", "AGLIE'", "1980-01-01", "TO", "A074"},
        Place{"InnerAccentAsApostrophe", "CITTA' DELLA PIEVE", "1980-01-01", "PG", "C744"},
        Place{"InnerAccentOfAWord", "FE'NIS", "1980-01-01", "AO", "D537"},
        Place{"InnerAccentAlsoLeftOut", "FENIS", "1980-01-01", "AO", "D537"},
        Place{"CircumflexDroppedAfterRepair", "CHATILLON", "1980-01-01", "AO", "C294"},
        Place{"TrimmedAccentRestored", "CONTA'", "2020-01-01", "TN", "M356"},
        Place{"SecondLanguageName", "BOZEN", "1980-01-01", "BZ", "A952"},
        Place{"ForeignState", "FRANCIA", "1980-01-01", "EE", "Z110"},
        Place{"ForeignStateKnownSinceEver", "FRANCIA", "1850-01-01", "EE", "Z110"},
        Place{"CeasedForeignState", "UNIONE SOVIETICA", "1980-01-01", "EE", "Z135"},
        Place{"CeasedMunicipality", "ABBAZIA", "1940-01-01", "FU", "A009"},
        Place{"FormerNameOfARenamedPlace", "ABANO", "1920-01-01", "PD", "A001"},
        Place{"FormerNameOfAProvincialCapital", "GIRGENTI", "1920-01-01", "AG", "A089"},
        Place{"LastDayBeforeAMergerThatKeptTheName", "MONTALCINO", "2016-12-31", "SI", "F402"},
        Place{"FirstDayAfterAMergerThatKeptTheName", "MONTALCINO", "2017-01-01", "SI", "M378"},
        Place{"ProvinceBeforeItSplit", "FORLI'", "1980-01-01", "FO", "D704"},
        Place{"ProvinceAfterItSplit", "FORLI'", "2000-01-01", "FC", "D704"},
        Place{"ProvinceOfThePeriodNotOfToday", "IVREA", "1930-01-01", "AO", "E379"},
        Place{"ItalianNameBeforeASecondLanguageOne", "CORVARA", "1980-01-01", "PE", "D078"},
        Place{"SecondLanguageNameGivingWayWithItsProvince", "CORVARA (BZ)", "1980-01-01", "BZ",
              "D079"},
        Place{"SharedNameWithItsProvince", "CASTRO (BG)", "1980-01-01", "BG", "C337"},
        Place{"OtherSharedNameWithItsProvince", "CASTRO (LE)", "1980-01-01", "LE", "M261"},
        Place{"NameBeforeANamesakeWasCreated", "CASTRO", "1970-01-01", "BG", "C337"},
        Place{"NameSharedOnOneDayWithProvinceAndCode", "MALS (BZ, E861)", "1928-01-26", "BZ",
              "E861"},
        Place{"OtherNameSharedOnOneDayWithProvinceAndCode", "MALS (BZ, E862)", "1928-01-26", "BZ",
              "E862"},
        Place{"UnaccentedNameGivingWayToAnItalianName", "PERGINE", "1925-01-01", "AR", "G451"},
        Place{"UnaccentedNameOnceTheItalianOneChanged", "PERGINE", "1928-06-01", "TN", "G452"},
        Place{"AccentedNameWhileTheUnaccentedGivesWay", "PE'RGINE", "1925-01-01", "TN", "G452"},
        Place{"SharedInTheTwentiesInSondrio", "ANDALO (SO)", "1925-01-01", "SO", "A273"},
        Place{"SharedInTheTwentiesInTrento", "ANDALO (TN)", "1925-01-01", "TN", "A274"},
        Place{"NameOfAnEarlierTable", "BELLAGIO (CO, 1861-2014)", "2000-01-01", "CO", "A744"},
        Place{"FormOfAnEarlierTable", "PONT-CANAVESE", "1980-01-01", "TO", "G826"},
        Place{"PlaceEndedAfterTheArchive", "SOVIZZO", "2020-01-01", "VI", "I879"},
        Place{"PlaceCreatedAfterTheArchive", "SOVIZZO", "2024-06-01", "VI", "M436"},
        Place{"StateNamedLikeAMunicipality", "SANT'ELENA (EE)", "1980-01-01", "EE", "Z340"},
        Place{"MunicipalityNamedLikeAState", "SANT'ELENA (PD)", "1980-01-01", "PD", "I319"},
        Place{"MunicipalityNewerThanTheIstatList", "MISILISCEMI", "2022-01-01", "TP", "M432"}),
    [](const ::testing::TestParamInfo<Place>& info) { return info.param.name; });

struct FirstName {
    const char* name;  // of the test row
    const char* codice;
    const char* date;  // YYYY-MM-DD
    const char* comune;
};

void PrintTo(const FirstName& place, std::ostream* out) {
    *out << place.codice << " " << place.date;
}

class ShippedCodeTest : public ::testing::TestWithParam<FirstName> {
  protected:
    SqliteFile db_{VELMORO_COMUNI_DB};
};

// Verifying a code shows the name of the code's first row holding the birth date.
TEST_P(ShippedCodeTest, GivesItsItalianNameOfTheDayFirst) {
    const std::vector<Row> names =
        db_.Query(std::string("select comune from comuni1 where codice = ?1 and ") + HoldsDate +
                      " order by rowid limit 1;",
                  {GetParam().codice, GetParam().date});
    EXPECT_EQ(names, (std::vector<Row>{{GetParam().comune}}));
}

INSTANTIATE_TEST_SUITE_P(
    Codes, ShippedCodeTest,
    ::testing::Values(
        FirstName{"BeforeARename", "A089", "1920-01-01", "GIRGENTI"},
        FirstName{"AfterARename", "A089", "1980-01-01", "AGRIGENTO"},
        FirstName{"ItalianBeforeSecondLanguage", "A537", "1980-01-01", "BADIA"},
        FirstName{"ItalianBeforeASuffixedSecondLanguageName", "D079", "1980-01-01",
                  "CORVARA IN BADIA"},
        FirstName{"AccentedNameOfToday", "D537", "1980-01-01", "FE'NIS"},
        FirstName{"UnaccentedNameOfItsTime", "D537", "1950-01-01", "FENIS"},
        FirstName{"ItalianBeforeANameOfAnEarlierTable", "A744", "2000-01-01", "BELLAGIO"},
        FirstName{"NewNameBeforeTheNameItHadEarlier", "F392", "2024-06-01",
                  "MONTAGNA SULLA STRADA DEL VINO"},
        FirstName{"ForeignStateBeforeItsSuffixedName", "Z340", "1980-01-01", "SANT'ELENA"}),
    [](const ::testing::TestParamInfo<FirstName>& info) { return info.param.name; });

class ShippedRegisterTest : public ::testing::Test {
  protected:
    SqliteFile db_{VELMORO_COMUNI_DB};
};

TEST_F(ShippedRegisterTest, GivesANameTwoPlacesCarryOnOneDayToBoth) {
    EXPECT_EQ(
        db_.Query(std::string("select codice, provincia from comuni1 where comune = ?1 and ") +
                      HoldsDate + " order by codice;",
                  {"CASTRO", "2000-01-01"}),
        (std::vector<Row>{{"C337", "BG"}, {"M261", "LE"}}));
}

TEST_F(ShippedRegisterTest, HoldsNoOverlappingPeriodsOfOneCodeUnderOneName) {
    EXPECT_EQ(db_.Query("select a.comune, a.codice, a.dal, b.dal from comuni1 a join comuni1 b "
                        "on a.comune = b.comune and a.codice = b.codice and a.rowid < b.rowid "
                        "where ifnull(a.dal, '') <= ifnull(nullif(b.al, ''), '9999-12-31') "
                        "and ifnull(b.dal, '') <= ifnull(nullif(a.al, ''), '9999-12-31');"),
              std::vector<Row>{});
}

TEST_F(ShippedRegisterTest, GivesEveryPeriodCalendarDatesInOrder) {
    EXPECT_EQ(db_.Query("select comune, codice, dal, al from comuni1 where "
                        "(ifnull(dal, '') <> '' and ifnull(date(dal, '+0 days'), '') <> dal) or "
                        "(ifnull(al, '') <> '' and ifnull(date(al, '+0 days'), '') <> al) or "
                        "ifnull(dal, '') > ifnull(nullif(al, ''), '9999-12-31');"),
              std::vector<Row>{});
}

TEST_F(ShippedRegisterTest, OpensTheStartOfForeignStatesOnly) {
    EXPECT_EQ(db_.Query("select comune, codice from comuni1 where ifnull(dal, '') = '' and "
                        "codice not glob 'Z*';"),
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
    const std::vector<Row> rows = db_.Query(
        "select distinct comune from comuni1 where comune like ? order by comune;", {"TORINO%"});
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
