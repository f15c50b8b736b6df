// The birthplace as it was on the day of birth, through both registers over a
// small dated table made by the test, and a plain three-column one.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "register/loaded_register.h"
#include "register/lookup_cases.h"
#include "register/municipality_register.h"
#include "register/sample_database.h"
#include "rules/birthplace.h"
#include "rules/code_body.h"
#include "rules/compute.h"
#include "rules/verify.h"

namespace velmoro::registry {
namespace {

using namespace std::chrono;
using rules::ComputeStatus;
using testing::ComputeCase;
using testing::DecodeCase;
using testing::Lookup;
using testing::StoredRow;
using testing::TemporaryFolder;

constexpr rules::Date Today = year{2026} / month{12} / day{24};

// Periods as the national archive gives them; second-language and suffixed
// names as the shipped table carries them.
const std::vector<StoredRow> DatedRows = {
    {"MONTALCINO", "SI", "F402", "1861-03-17", "2016-12-31"},
    {"MONTALCINO", "SI", "M378", "2017-01-01", ""},
    {"ABANO", "PD", "A001", "1866-11-19", "1924-11-13"},
    {"ABANO TERME", "PD", "A001", "1924-11-14", ""},
    {"GIRGENTI", "AG", "A089", "1861-03-17", "1927-07-26"},
    {"AGRIGENTO", "AG", "A089", "1927-07-27", ""},
    {"FORLI'", "FO", "D704", "1861-03-17", "1939-12-04"},
    {"FORLI'", "FO", "D704", "1939-12-05", "1992-04-15"},
    {"FORLI'", "FC", "D704", "1992-04-16", ""},
    {"MONSERRATO", "CA", "F383", "1888-03-19", "1928-05-11"},
    {"MONSERRATO", "CA", "F383", "1991-12-10", ""},
    {"BELLIZZI", "AV", "A753", "1861-03-17", "1934-06-12"},
    {"BELLIZZI", "SA", "M294", "1990-01-30", ""},
    {"BAGNI DELLA PORRETTA", "BO", "A558", "1882-12-08", "1931-09-26"},
    {"PORRETTA TERME", "BO", "A558", "1931-09-27", "2015-12-31"},
    {"ALTO RENO TERME", "BO", "M369", "2016-01-01", ""},
    {"TRENTO", "TN", "L378", "1920-10-16", "1923-02-13"},
    {"TRENTO", "TN", "L378", "1923-02-14", ""},
    {"MALLES", "TN", "E861", "1920-10-16", "1923-04-26"},
    {"MALS", "TN", "E861", "1920-10-16", "1927-01-11"},
    {"MALS (TN)", "TN", "E861", "1920-10-16", "1927-01-11"},
    {"MALLAS", "TN", "E861", "1923-04-27", "1927-01-11"},
    {"MALLAS", "BZ", "E861", "1927-01-12", "1928-01-26"},
    {"MALS", "BZ", "E861", "1927-01-12", "1928-01-26"},
    {"MALS (BZ, E861)", "BZ", "E861", "1927-01-12", "1928-01-26"},
    {"MALLES VENOSTA", "BZ", "E862", "1928-01-26", ""},
    {"MALS", "BZ", "E862", "1928-01-26", ""},
    {"MALS (BZ, E862)", "BZ", "E862", "1928-01-26", ""},
    {"CORVARA", "TE", "D078", "1861-03-17", "1927-01-11"},
    {"CORVARA", "PE", "D078", "1927-01-12", ""},
    {"CORVARA IN BADIA", "BZ", "D079", "1938-10-17", ""},
    {"CORVARA (BZ)", "BZ", "D079", "1938-10-17", ""},
    {"CASTRO", "BG", "C337", "1861-03-17", ""},
    {"CASTRO (BG)", "BG", "C337", "1861-03-17", ""},
    {"CASTRO", "LE", "M261", "1975-05-28", ""},
    {"CASTRO (LE)", "LE", "M261", "1975-05-28", ""},
    {"ROMA", "RM", "H501", "1884-09-11", "1902-03-09"},
    {"ROMA", "RM", "H501", "1902-03-10", "1990-03-24"},
    {"ROMA", "RM", "H501", "1990-03-25", ""},
};

// A hundred places begun on one day make it one of the archive's opening
// days: codes Y000 to Y099 (or of another letter), named after their number.
std::vector<StoredRow> OpeningDayRows(const std::string& day, char letter = 'Y') {
    std::vector<StoredRow> rows;
    for (int i = 0; i < rules::OpeningDayPlaces; ++i) {
        const std::string number = std::to_string(1000 + i).substr(1);
        rows.push_back({"LUOGO " + std::string(1, letter) + number, "ZZ",
                        std::string(1, letter) + number, day, ""});
    }
    return rows;
}

// The dated rows, then places that make 16/10/1920 an opening day.
std::vector<StoredRow> FixtureRows() {
    std::vector<StoredRow> rows = DatedRows;
    for (StoredRow& row : OpeningDayRows("1920-10-16")) {
        rows.push_back(std::move(row));
    }
    return rows;
}

class BirthplaceRegisterTest : public ::testing::Test {
  protected:
    void SetUp() override { testing::WriteDatedDataFile(dataFile, FixtureRows()); }

    std::unique_ptr<rules::PlaceLookup> Places(Lookup lookup) const {
        return OpenPlaces(lookup, dataFile);
    }

    TemporaryFolder folder;
    std::filesystem::path dataFile = folder / "comuni.db";
};

class BirthplaceComputeTest
    : public BirthplaceRegisterTest,
      public ::testing::WithParamInterface<std::tuple<Lookup, ComputeCase>> {};

TEST_P(BirthplaceComputeTest, GivesTheCodeOfThePlaceOnTheBirthDate) {
    const auto& [lookup, c] = GetParam();
    ExpectComputes(*Places(lookup), c, Today);
}

INSTANTIATE_TEST_SUITE_P(
    Places, BirthplaceComputeTest,
    ::testing::Combine(
        ::testing::Values(Lookup::PerRequest, Lookup::Loaded),
        ::testing::Values(ComputeCase{"LastDayBeforeAMerger", "MONTALCINO", "31/12/2016",
                                      ComputeStatus::Computed, "F402", "SI"},
                          ComputeCase{"FirstDayOfTheMergedPlace", "MONTALCINO", "01/01/2017",
                                      ComputeStatus::Computed, "M378", "SI"},
                          ComputeCase{"FormerName", "ABANO", "01/01/1920", ComputeStatus::Computed,
                                      "A001", "PD"},
                          ComputeCase{"FormerNameOnItsLastDay", "GIRGENTI", "26/07/1927",
                                      ComputeStatus::Computed, "A089", "AG"},
                          ComputeCase{"FormerNameAfterItsPeriod", "GIRGENTI", "01/01/1980",
                                      ComputeStatus::Computed, "A089", "AG"},
                          ComputeCase{"FormerNameInItsPeriod", "GIRGENTI", "01/01/1920",
                                      ComputeStatus::Computed, "A089", "AG"},
                          ComputeCase{"TodaysNameBeforeTheRename", "AGRIGENTO", "01/01/1920",
                                      ComputeStatus::Computed, "A089", "AG"},
                          ComputeCase{"TodaysNameBeforeAnotherRename", "ABANO TERME", "01/01/1900",
                                      ComputeStatus::Computed, "A001", "PD"},
                          ComputeCase{"ProvinceOfThePeriodBefore", "FORLI'", "01/01/1980",
                                      ComputeStatus::Computed, "D704", "FO"},
                          ComputeCase{"ProvinceOfThePeriodAfter", "FORLI'", "01/01/2000",
                                      ComputeStatus::Computed, "D704", "FC"},
                          ComputeCase{"GapInTheLifeOfOneCode", "MONSERRATO", "01/01/1946",
                                      ComputeStatus::Computed, "F383", "CA"},
                          ComputeCase{"BetweenTheLivesOfTwoCodes", "BELLIZZI", "01/01/1975",
                                      ComputeStatus::PlaceNotValidOnDate, "", ""},
                          ComputeCase{"BeforeTheLaterOfTwoCodes", "BELLIZZI", "01/01/1930",
                                      ComputeStatus::Computed, "A753", "AV"},
                          ComputeCase{"AfterTheLaterOfTwoCodes", "BELLIZZI", "01/01/2000",
                                      ComputeStatus::Computed, "M294", "SA"},
                          ComputeCase{"AfterThePlaceEnded", "PORRETTA TERME", "01/06/2020",
                                      ComputeStatus::PlaceNotValidOnDate, "", ""},
                          ComputeCase{"BeforeThePlaceTookTheName", "PORRETTA TERME", "01/06/1920",
                                      ComputeStatus::Computed, "A558", "BO"},
                          ComputeCase{"BeforeEveryLife", "TRENTO", "01/01/1910",
                                      ComputeStatus::Computed, "L378", "TN"},
                          ComputeCase{"NameSharedOnOneDay", "MALS", "26/01/1928",
                                      ComputeStatus::PlaceAmbiguous, "E861", "BZ"},
                          ComputeCase{"SharedNameTheDayBefore", "MALS", "25/01/1928",
                                      ComputeStatus::Computed, "E861", "BZ"},
                          ComputeCase{"SharedNameTheDayAfter", "MALS", "27/01/1928",
                                      ComputeStatus::Computed, "E862", "BZ"},
                          ComputeCase{"SuffixGivesTheFormerCodeOnTheSharedDay", "MALS (BZ, E861)",
                                      "26/01/1928", ComputeStatus::Computed, "E861", "BZ"},
                          ComputeCase{"SuffixGivesTheLaterCodeOnTheSharedDay", "MALS (BZ, E862)",
                                      "26/01/1928", ComputeStatus::Computed, "E862", "BZ"},
                          ComputeCase{"ProvinceSuffix", "MALS (TN)", "01/01/1925",
                                      ComputeStatus::Computed, "E861", "TN"},
                          ComputeCase{"ItalianNameOfTwoProvinces", "CORVARA", "01/01/1920",
                                      ComputeStatus::Computed, "D078", "TE"},
                          ComputeCase{"ItalianNameOverASecondName", "CORVARA", "01/01/1980",
                                      ComputeStatus::Computed, "D078", "PE"},
                          ComputeCase{"SecondNameWithItsProvince", "CORVARA (BZ)", "01/01/1980",
                                      ComputeStatus::Computed, "D079", "BZ"},
                          ComputeCase{"NameOfTwoCurrentPlaces", "CASTRO", "01/01/1980",
                                      ComputeStatus::PlaceAmbiguous, "C337", "BG"},
                          ComputeCase{"NameOfOnePlaceBeforeTheOtherBegan", "CASTRO", "01/01/1970",
                                      ComputeStatus::Computed, "C337", "BG"},
                          ComputeCase{"NamesakeBySuffix", "CASTRO (LE)", "01/01/1980",
                                      ComputeStatus::Computed, "M261", "LE"},
                          ComputeCase{"OneCodeInManyPeriods", "ROMA", "01/01/1980",
                                      ComputeStatus::Computed, "H501", "RM"},
                          ComputeCase{"UnknownName", "ATLANTIDE", "01/01/1980",
                                      ComputeStatus::PlaceNotFound, "", ""})),
    testing::LookupCaseName);

TEST_F(BirthplaceRegisterTest, NotValidOnTheDateGivesThePeriodsOfTheName) {
    for (const Lookup lookup : {Lookup::PerRequest, Lookup::Loaded}) {
        const std::unique_ptr<rules::PlaceLookup> places = Places(lookup);
        const rules::NameMatch porretta =
            places->FindByName("PORRETTA TERME", year{2020} / month{6} / day{1});
        EXPECT_EQ(porretta.rowCount, 0);
        EXPECT_EQ(porretta.periods, (std::vector<rules::Period>{{"1931-09-27", "2015-12-31"}}));
        const rules::NameMatch bellizzi =
            places->FindByName("BELLIZZI", year{1975} / month{1} / day{1});
        EXPECT_EQ(bellizzi.rowCount, 0);
        EXPECT_EQ(bellizzi.periods,
                  (std::vector<rules::Period>{{"1861-03-17", "1934-06-12"}, {"1990-01-30", ""}}));
    }
}

// A code decoded for a birth date in each period of its place.
class BirthplaceDecodeTest : public BirthplaceRegisterTest,
                             public ::testing::WithParamInterface<std::tuple<Lookup, DecodeCase>> {
};

TEST_P(BirthplaceDecodeTest, NamesThePlaceAsItWasOnTheDateOfTheCode) {
    const auto& [lookup, c] = GetParam();
    ExpectDecodes(*Places(lookup), c, Today);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, BirthplaceDecodeTest,
    ::testing::Combine(
        ::testing::Values(Lookup::PerRequest, Lookup::Loaded),
        ::testing::Values(
            DecodeCase{"FormerNameInTheYearOfTheRename", "A089", "27", 1, 15, "GIRGENTI", "AG"},
            DecodeCase{"NameOfToday", "A089", "80", 1, 1, "AGRIGENTO", "AG"},
            DecodeCase{"TodayIsOfThisCentury", "A089", "26", 12, 24, "AGRIGENTO", "AG"},
            DecodeCase{"DayAfterTodayIsOfTheCenturyBefore", "A089", "26", 12, 25, "GIRGENTI", "AG"},
            DecodeCase{"ProvinceOfAnEarlierPeriod", "D704", "80", 1, 1, "FORLI'", "FO"},
            DecodeCase{"ProvinceOfTheLatestPeriod", "D704", "00", 1, 1, "FORLI'", "FC"},
            DecodeCase{"GapGivesThePeriodBefore", "F383", "46", 1, 1, "MONSERRATO", "CA"},
            DecodeCase{"BeforeTheFirstPeriod", "L378", "10", 1, 1, "TRENTO", "TN"},
            DecodeCase{"MergedPlaceOnItsLastDay", "F402", "16", 12, 31, "MONTALCINO", "SI"},
            DecodeCase{"MergedPlaceAfterItsEnd", "F402", "20", 1, 1, "MONTALCINO", "SI"},
            DecodeCase{"ItalianNameBeforeASecondName", "E862", "80", 1, 1, "MALLES VENOSTA", "BZ"},
            DecodeCase{"CodeOfOnePeriodInManyRows", "H501", "95", 1, 1, "ROMA", "RM"})),
    testing::LookupCaseName);

// What batch verification reads: the loaded register's row for a code and a
// day, in table order, is the row the register on disk names, for every code
// of the table and days around each period's ends.
TEST_F(BirthplaceRegisterTest, LoadedPlaceOfCodeIsTheRowTheRegisterNames) {
    MunicipalityRegister perRequest(dataFile);
    const LoadedRegister loaded(dataFile);
    ASSERT_EQ(loaded.RowCount(), FixtureRows().size());
    // Each row has one place in code order, and no two rows share it.
    std::map<std::size_t, std::size_t> indexOfOrder;
    std::map<std::size_t, std::size_t> orderOfIndex;
    for (const StoredRow& stored : DatedRows) {
        for (const std::string& end : {stored.dal, stored.al}) {
            const sys_days endDay = end.empty() ? sys_days(year{1950} / 1 / 1)
                                                : sys_days(rules::ParseIsoDate(end).value());
            for (const sys_days day : {endDay - days{1}, endDay, endDay + days{1}}) {
                const LoadedRegister::CodePlace place = loaded.PlaceOfCode(stored.codice, day);
                const rules::CodeMatch named = perRequest.FindByCode(stored.codice, day);
                ASSERT_NE(place.row, nullptr);
                ASSERT_LT(place.index, DatedRows.size());
                EXPECT_EQ(DatedRows[place.index].comune, place.row->comune);
                EXPECT_EQ(place.row->codice, stored.codice);
                EXPECT_EQ(place.row->comune, named.comune) << stored.codice;
                EXPECT_EQ(place.row->provincia, named.provincia) << stored.codice;
                EXPECT_EQ(static_cast<int>(place.rowCount), named.rowCount);
                EXPECT_EQ(place.existed, named.existed) << stored.codice;
                ASSERT_LT(place.order, loaded.RowCount());
                EXPECT_EQ(indexOfOrder.try_emplace(place.order, place.index).first->second,
                          place.index)
                    << stored.codice;
                EXPECT_EQ(orderOfIndex.try_emplace(place.index, place.order).first->second,
                          place.order)
                    << stored.codice;
            }
        }
    }
    for (const char* absent : {"Z999", "h501", "H50", "H5011", ""}) {
        const LoadedRegister::CodePlace place = loaded.PlaceOfCode(absent, Today);
        EXPECT_EQ(place.row, nullptr) << absent;
        EXPECT_EQ(place.rowCount, 0u) << absent;
    }
}

// One line per name and code, with the province of that code's latest
// period under the name.
TEST_F(BirthplaceRegisterTest, ListGivesOneLinePerNameAndCode) {
    MunicipalityRegister places(dataFile);
    places.OpenList("FORLI");
    ASSERT_EQ(places.ListRowCount(), 1);
    EXPECT_EQ(places.ListRows()[0].comune, "FORLI'");
    EXPECT_EQ(places.ListRows()[0].codice, "D704");
    EXPECT_EQ(places.ListRows()[0].provincia, "FC");

    places.RequeryList("MALS");
    std::vector<std::vector<std::string>> lines;
    for (const MunicipalityRow& row : places.ListRows()) {
        lines.push_back({row.comune, row.provincia, row.codice});
    }
    EXPECT_EQ(lines, (std::vector<std::vector<std::string>>{{"MALS", "BZ", "E861"},
                                                            {"MALS", "BZ", "E862"},
                                                            {"MALS (BZ, E861)", "BZ", "E861"},
                                                            {"MALS (BZ, E862)", "BZ", "E862"},
                                                            {"MALS (TN)", "TN", "E861"}}));

    places.RequeryList("ROMA");
    EXPECT_EQ(places.ListRowCount(), 1);
    places.RequeryList("");
    EXPECT_EQ(places.ListRowCount(), 30 + rules::OpeningDayPlaces);
    places.CloseList();
}

// A file without periods: every row valid on every date, as it always was.
class PlainRegisterTest : public ::testing::TestWithParam<Lookup> {
  protected:
    void SetUp() override {
        testing::WriteDataFile(dataFile, {{"CASTRO", "BG", "C337"},
                                          {"CASTRO", "LE", "M261"},
                                          {"BORGO", "PV", "B001"},
                                          {"BORGO", "AL", "B001"},
                                          {"ROMA", "RM", "H501"}});
    }

    std::unique_ptr<rules::PlaceLookup> Places() const { return OpenPlaces(GetParam(), dataFile); }

    TemporaryFolder folder;
    std::filesystem::path dataFile = folder / "comuni.db";
};

TEST_P(PlainRegisterTest, CountsRowsAndGivesTheFirstOnAnyDate) {
    const std::unique_ptr<rules::PlaceLookup> places = Places();
    for (const rules::Date date :
         {year{1861} / month{3} / day{17}, year{2026} / month{12} / day{24}}) {
        const rules::NameMatch castro = places->FindByName("CASTRO", date);
        EXPECT_EQ(castro.rowCount, 2);
        EXPECT_EQ(castro.codice, "C337");
        EXPECT_EQ(castro.provincia, "BG");
        // One code in two rows is two rows.
        EXPECT_EQ(places->FindByName("BORGO", date).rowCount, 2);
        const rules::NameMatch roma = places->FindByName("ROMA", date);
        EXPECT_EQ(roma.rowCount, 1);
        EXPECT_EQ(roma.codice, "H501");
        const rules::CodeMatch borgo = places->FindByCode("B001", date);
        EXPECT_EQ(borgo.rowCount, 2);
        EXPECT_EQ(borgo.provincia, "PV");
        EXPECT_EQ(places->FindByName("MILANO", date).periods, std::vector<rules::Period>{});
    }
}

INSTANTIATE_TEST_SUITE_P(Lookups, PlainRegisterTest,
                         ::testing::Values(Lookup::PerRequest, Lookup::Loaded),
                         [](const auto& info) {
                             return info.param == Lookup::Loaded ? std::string("Loaded")
                                                                 : std::string("PerRequest");
                         });

// The register's newest change, the latest of its first days and of the days
// after its last ones, is the same from both registers.
struct NewestChangeCase {
    const char* what;
    std::vector<StoredRow> rows;
    const char* newest;  // YYYY-MM-DD, empty for none
};

void PrintTo(const NewestChangeCase& c, std::ostream* os) {
    *os << c.what;
}

class NewestChangeTest : public ::testing::TestWithParam<NewestChangeCase> {};

TEST_P(NewestChangeTest, BothRegistersGiveTheLatestDay) {
    TemporaryFolder folder;
    const auto file = folder / "comuni.db";
    testing::WriteDatedDataFile(file, GetParam().rows);
    MunicipalityRegister perRequest(file);
    const LoadedRegister loaded(file);
    EXPECT_EQ(perRequest.NewestChange(), GetParam().newest);
    EXPECT_EQ(loaded.NewestChange(), GetParam().newest);
}

INSTANTIATE_TEST_SUITE_P(Registers, NewestChangeTest,
                         ::testing::Values(
                             NewestChangeCase{
                                 "NoDays", {{"ROMA", "RM", "H501"}, {"MILANO", "MI", "F205"}}, ""},
                             NewestChangeCase{"LatestFirstDay",
                                              {{"A", "AA", "A001", "1990-05-01", ""},
                                               {"B", "BB", "B001", "2001-02-03", ""},
                                               {"C", "CC", "C001", "1999-12-31", "2000-06-30"}},
                                              "2001-02-03"},
                             NewestChangeCase{"DayAfterTheLatestLastDay",
                                              {{"A", "AA", "A001", "1990-05-01", "2003-12-31"},
                                               {"B", "BB", "B001", "2001-02-03", ""},
                                               {"C", "CC", "C001", "", "1999-01-01"}},
                                              "2004-01-01"},
                             NewestChangeCase{"LastDayOnlyInAnEarlierRow",
                                              {{"C", "CC", "C001", "", "2010-02-28"},
                                               {"A", "AA", "A001", "1861-03-17", ""},
                                               {"B", "BB", "B001", "", "2008-02-29"}},
                                              "2010-03-01"},
                             NewestChangeCase{"FirstDayAfterALastDayOfTheSameTime",
                                              {{"A", "AA", "A001", "1861-03-17", "2016-12-31"},
                                               {"B", "BB", "B001", "2017-01-01", ""}},
                                              "2017-01-01"},
                             NewestChangeCase{"EarliestYears",
                                              {{"A", "AA", "A001", "0001-01-01", "0009-12-31"},
                                               {"B", "BB", "B001", "0002-03-04", ""}},
                                              "0010-01-01"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(PlainRegisterListTest, ListsEveryRow) {
    TemporaryFolder folder;
    testing::WriteDataFile(
        folder / "comuni.db",
        {{"CASTRO", "BG", "C337"}, {"CASTRO", "BG", "C337"}, {"CASTRO", "LE", "M261"}});
    MunicipalityRegister places(folder / "comuni.db");
    places.OpenList("CAS");
    EXPECT_EQ(places.ListRowCount(), 3);
    places.CloseList();
}

}  // namespace
}  // namespace velmoro::registry
