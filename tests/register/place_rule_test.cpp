// The place rule where no period of the name holds the birth date, through
// both registers, over a small table with the archive's real periods: what it
// gives, and what the refusals and notices say.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "register/lookup_cases.h"
#include "register/sample_database.h"
#include "rules/birthplace.h"
#include "rules/compute.h"
#include "rules/messages.h"

namespace velmoro::registry {
namespace {

using namespace std::chrono;
using rules::ComputeStatus;
using testing::Lookup;
using testing::StoredRow;
using testing::TemporaryFolder;

constexpr rules::Date Today = year{2026} / month{12} / day{24};

const std::vector<StoredRow> PlaceRows = {
    {"ABANO", "PD", "A001", "1866-11-19", "1924-11-13"},
    {"ABANO TERME", "PD", "A001", "1924-11-14", ""},
    {"ANDALO", "SO", "A273", "1861-03-17", "1928-06-01"},
    {"ANDALO", "TN", "A274", "1920-10-16", "1928-05-12"},
    {"ANDALO", "TN", "A274", "1947-01-10", ""},
    // The archive's ND records of the place, as rows of the code it carries next.
    {"TORTOLI'", "CA", "A355", "1861-03-17", "1927-01-11"},
    {"TORTOLI'", "NU", "A355", "1927-01-12", "1928-05-11"},
    {"ARBATAX DI TORTOLI'", "NU", "A355", "1928-05-12", "1941-05-22"},
    {"TORTOLI'", "NU", "A355", "1941-05-23", ""},
    {"BAZZANO", "BO", "A726", "1861-03-17", "2013-12-31"},
    {"CASTELLO DI SERRAVALLE", "BO", "C191", "1862-12-19", "2013-12-31"},
    {"CRESPELLANO", "BO", "D158", "1861-03-17", "2013-12-31"},
    {"MONTEVEGLIO", "BO", "F659", "1861-03-17", "2013-12-31"},
    {"SAVIGNO", "BO", "I474", "1861-03-17", "2013-12-31"},
    {"VALSAMOGGIA", "BO", "M320", "2014-01-01", ""},
    // Ended the same day in another province: no predecessor of VALSAMOGGIA.
    {"CASTELLO", "MO", "C001", "1861-03-17", "2013-12-31"},
    {"ROMA", "RM", "H501", "1871-01-15", ""},
    {"FIUMICINO", "RM", "M297", "1992-04-04", ""},
    // Two places begun on one day in one province: the predecessors are not told.
    {"PRIMO", "RM", "M401", "2000-01-01", ""},
    {"SECONDO", "RM", "M402", "2000-01-01", ""},
    {"VECCHIO", "RM", "M400", "1871-01-15", "1999-12-31"},
    {"FAEDO", "SO", "D456", "1861-03-17", "1928-04-06"},
    {"FAEDO VALTELLINO", "SO", "D456", "1928-04-07", ""},
    {"FAEDO", "TN", "D457", "1920-10-16", "1928-05-21"},
    {"FAEDO", "TN", "D457", "1953-01-04", "2019-12-31"},
    {"SAN MICHELE ALL'ADIGE", "TN", "I042", "1920-10-16", ""},
    {"FIUME", "FU", "D620", "1924-03-09", "1947-09-15"},
    {"FIUME", "UD", "D621", "1866-11-19", "1911-10-31"},
    {"FIUME VENETO", "UD", "D621", "1911-11-01", "1968-04-05"},
    {"FIUME VENETO", "PN", "D621", "1968-04-06", ""},
    {"POLA", "PL", "G778", "1921-01-05", "1947-09-15"},
    {"REPUBBLICA SOCIALISTA FEDERALE DI JUGOSLAVIA", "EE", "Z118", "", "1992-04-26"},
    {"IUGOSLAVIA", "EE", "Z118", "", "1992-04-26"},
    {"CROAZIA", "EE", "Z149", "1991-06-25", ""},
    {"SLOVENIA", "EE", "Z150", "1991-06-25", ""},
    {"MONSERRATO", "CA", "F383", "1888-03-19", "1928-05-11"},
    {"MONSERRATO", "CA", "F383", "1991-12-10", ""},
    {"MONTALCINO", "SI", "F402", "1861-03-17", "2016-12-31"},
    {"MONTALCINO", "SI", "M378", "2017-01-01", ""},
    {"NEGRAR", "VR", "F861", "1866-11-19", "2019-02-22"},
    {"NEGRAR DI VALPOLICELLA", "VR", "F861", "2019-02-23", ""},
    {"PERGINE", "AR", "G451", "1869-08-20", "1928-02-15"},
    {"PE'RGINE", "TN", "G452", "1920-10-16", "1929-01-24"},
    {"PERGINE", "TN", "G452", "1928-02-16", "1929-01-24"},
    {"PERGINE VALSUGANA", "TN", "G452", "1929-01-25", ""},
    {"TRENTO", "TN", "L378", "1920-10-16", ""},
    // The archive follows BARI from 1863 only.
    {"BARI DELLE PUGLIE", "BA", "A662", "1863-01-19", "1928-03-23"},
    {"BARI", "BA", "A662", "1928-03-24", ""},
    {"PALAU", "SS", "G258", "1959-04-08", ""},
    {"PALAU (SS)", "SS", "G258", "1959-04-08", ""},
    {"PALAU", "EE", "Z734", "1994-10-01", ""},
    {"PALAU (EE)", "EE", "Z734", "1994-10-01", ""},
    {"MALS", "BZ", "E861", "1927-01-12", "1928-01-26"},
    {"MALS (BZ)", "BZ", "E861", "1927-01-12", "1928-01-26"},
    {"MALS (BZ, E861)", "BZ", "E861", "1927-01-12", "1928-01-26"},
    {"MALS", "BZ", "E862", "1928-01-26", ""},
    {"MALS (BZ)", "BZ", "E862", "1928-01-26", ""},
    {"MALS (BZ, E862)", "BZ", "E862", "1928-01-26", ""},
};

// A hundred places begun on one day make it one of the archive's opening days.
void AddOpeningDay(std::vector<StoredRow>& rows, const std::string& day, char letter) {
    for (int i = 0; i < rules::OpeningDayPlaces; ++i) {
        const std::string number = std::to_string(1000 + i).substr(1);
        rows.push_back({"LUOGO " + std::string(1, letter) + number, "ZZ",
                        std::string(1, letter) + number, day, ""});
    }
}

std::vector<StoredRow> FixtureRows() {
    std::vector<StoredRow> rows = PlaceRows;
    AddOpeningDay(rows, "1861-03-17", 'X');
    AddOpeningDay(rows, "1920-10-16", 'Y');
    return rows;
}

// PROVA ESEMPIO born in `comune` on `datanasc`: the code's place, and the
// text shown with the result (the refusal, the ambiguity or the notice; empty
// when there is none).
struct RuleCase {
    const char* what;
    const char* comune;
    const char* datanasc;
    ComputeStatus status;
    const char* placeCode;
    const char* shown;
};

void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.what;
}

class PlaceRuleTest : public ::testing::TestWithParam<std::tuple<Lookup, RuleCase>> {
  protected:
    void SetUp() override {
        testing::WriteDatedDataFile(dataFile, FixtureRows());
        testing::WriteSuccessions(dataFile, {{"D457", "2019-12-31", "I042"},
                                             {"D620", "1947-09-15", "Z118"},
                                             {"G778", "1947-09-15", "Z118"},
                                             {"Z118", "1991-06-24", "Z149"},
                                             {"Z118", "1991-06-24", "Z150"}});
    }

    TemporaryFolder folder;
    std::filesystem::path dataFile = folder / "comuni.db";
};

TEST_P(PlaceRuleTest, GivesTheCodeThatExistedOrSaysWhyNone) {
    const auto& [lookup, c] = GetParam();
    const std::unique_ptr<rules::PlaceLookup> places = testing::OpenPlaces(lookup, dataFile);
    const rules::PersonalData person{"PROVA", "ESEMPIO", c.datanasc, "M", c.comune};
    const rules::ComputeOutcome outcome = rules::ComputeCode(person, *places, Today);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.placeCode, c.placeCode);
    std::string shown;
    switch (outcome.status) {
        case ComputeStatus::Computed:
            EXPECT_EQ(outcome.code.substr(11, 4), c.placeCode);
            if (outcome.laterName) {
                shown = rules::LaterNameNotice(person.comune, *outcome.laterName);
            }
            break;
        case ComputeStatus::PlaceNotValidOnDate:
            shown = rules::PlaceNotValidOnDateMessage(person.comune, person.datanasc,
                                                      outcome.placePeriods, outcome.placeRefusal);
            break;
        case ComputeStatus::PlaceAmbiguous:
            shown = rules::PlaceAmbiguousText(outcome.placeChoices);
            break;
        default:
            break;
    }
    EXPECT_EQ(shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Places, PlaceRuleTest,
    ::testing::Combine(
        ::testing::Values(Lookup::PerRequest, Lookup::Loaded),
        ::testing::Values(
            RuleCase{"PeriodHoldingTheDateWinsOverALaterCode", "ANDALO", "01/01/1900",
                     ComputeStatus::Computed, "A273", ""},
            RuleCase{"LastDayBeforeAMerger", "MONTALCINO", "31/12/2016", ComputeStatus::Computed,
                     "F402", ""},
            RuleCase{"FirstDayOfTheMergedPlace", "MONTALCINO", "01/01/2017",
                     ComputeStatus::Computed, "M378", ""},
            RuleCase{"GapBetweenTwoPeriodsOfOneCode", "MONSERRATO", "01/01/1946",
                     ComputeStatus::Computed, "F383", ""},
            RuleCase{"BeforeTheNameTheCodeUnderAnEarlierName", "ABANO TERME", "01/01/1920",
                     ComputeStatus::Computed, "A001", ""},
            RuleCase{"RecordWithoutACodeCountsForTheCodeCarriedNext", "TORTOLI'", "01/01/1920",
                     ComputeStatus::Computed, "A355", ""},
            RuleCase{"BetweenTheNamesPeriodsTheCodeUnderAnotherName", "TORTOLI'", "01/01/1935",
                     ComputeStatus::Computed, "A355", ""},
            RuleCase{"BeforeACodeBegunOnAnOpeningDay", "TRENTO", "01/01/1910",
                     ComputeStatus::Computed, "L378", ""},
            RuleCase{"BeforeACodeFirstRecordedUpToTheLastOpeningDay",
                     "BARI DELLE PUGLIE", "01/01/1862", ComputeStatus::Computed, "A662", ""},
            RuleCase{"BeforeACodeFirstRecordedUpToTheLastOpeningDayUnderItsLaterName", "BARI",
                     "01/01/1862", ComputeStatus::Computed, "A662", ""},
            RuleCase{"AfterTheNameTheCodeUnderItsLaterName", "NEGRAR", "01/01/2020",
                     ComputeStatus::Computed, "F861",
                     "NEGRAR si chiama NEGRAR DI VALPOLICELLA dal 23/02/2019."},
            RuleCase{"AfterTheNameTheCodeThatCarriedItLast", "PERGINE", "01/01/2019",
                     ComputeStatus::Computed, "G452",
                     "PERGINE si chiama PERGINE VALSUGANA dal 25/01/1929."},
            RuleCase{"CodeThatCarriedTheNameLastEndedInAMerger", "FAEDO", "05/05/2021",
                     ComputeStatus::PlaceNotValidOnDate, "",
                     "FAEDO non era un comune il 05/05/2021: FAEDO (TN) è cessato il 31/12/2019, "
                     "dal 01/01/2020 fa parte di SAN MICHELE ALL'ADIGE (TN, I042)."},
            RuleCase{"CededByTreatyNeverTheEarlierNamesake", "FIUME", "01/01/1950",
                     ComputeStatus::PlaceNotValidOnDate, "",
                     "FIUME non era un comune il 01/01/1950: FIUME (FU) dal 16/09/1947 era in "
                     "IUGOSLAVIA (Z118)."},
            RuleCase{"CededByTreatyAndTheStateSplitLater", "POLA", "01/01/2000",
                     ComputeStatus::PlaceNotValidOnDate, "",
                     "POLA non era un comune il 01/01/2000: POLA (PL) dal 16/09/1947 era in "
                     "IUGOSLAVIA (Z118), dal 25/06/1991 in CROAZIA (Z149), SLOVENIA (Z150)."},
            RuleCase{"CededByTreaty", "POLA", "01/01/1950", ComputeStatus::PlaceNotValidOnDate, "",
                     "POLA non era un comune il 01/01/1950: POLA (PL) dal 16/09/1947 era in "
                     "IUGOSLAVIA (Z118)."},
            RuleCase{"MadeLaterFromThePlacesThatEndedTheDayBefore", "VALSAMOGGIA", "05/05/1980",
                     ComputeStatus::PlaceNotValidOnDate, "",
                     "VALSAMOGGIA non era un comune il 05/05/1980: VALSAMOGGIA è un comune dal "
                     "01/01/2014 (prima: BAZZANO, CASTELLO DI SERRAVALLE, CRESPELLANO, "
                     "MONTEVEGLIO, SAVIGNO)."},
            RuleCase{"MadeLaterFromAPlaceThatGoesOn", "FIUMICINO", "01/01/1980",
                     ComputeStatus::PlaceNotValidOnDate, "",
                     "FIUMICINO non era un comune il 01/01/1980: FIUMICINO è un comune dal "
                     "04/04/1992."},
            RuleCase{"MadeLaterWithAnotherPlaceOnTheSameDay", "PRIMO", "01/01/1990",
                     ComputeStatus::PlaceNotValidOnDate, "",
                     "PRIMO non era un comune il 01/01/1990: PRIMO è un comune dal 01/01/2000."},
            RuleCase{"StateBeforeItBegan", "PALAU (EE)", "01/01/1980",
                     ComputeStatus::PlaceNotValidOnDate, "",
                     "PALAU (EE) non era uno stato il 01/01/1980: PALAU è uno stato dal "
                     "01/10/1994."},
            RuleCase{"StateThatEnded", "IUGOSLAVIA", "01/01/2000",
                     ComputeStatus::PlaceNotValidOnDate, "",
                     "IUGOSLAVIA non era uno stato il 01/01/2000: IUGOSLAVIA è cessato il "
                     "26/04/1992, dal 25/06/1991 gli succede CROAZIA (Z149), SLOVENIA (Z150)."},
            RuleCase{"NameOfAPlaceAndAState", "PALAU", "01/01/2000", ComputeStatus::PlaceAmbiguous,
                     "G258",
                     "Errore! non ci possono essere più comuni con lo stesso nome.\n"
                     "Scegliere: PALAU (SS), PALAU (EE)"},
            RuleCase{"NameOfAPlaceBeforeTheStateBegan", "PALAU", "01/01/1980",
                     ComputeStatus::Computed, "G258", ""},
            RuleCase{"ProvinceSharedOnTheDayTheCodeTellsApart", "MALS", "26/01/1928",
                     ComputeStatus::PlaceAmbiguous, "E861",
                     "Errore! non ci possono essere più comuni con lo stesso nome.\n"
                     "Scegliere: MALS (BZ, E861), MALS (BZ, E862)"})),
    testing::LookupCaseName);

// The opening days are those on which a hundred places or more begin.
TEST(OpeningDaysTest, AreTheDaysOnWhichAHundredPlacesBegin) {
    std::vector<StoredRow> stored = {{"PRIMA", "AA", "A001", "1861-03-17", "1920-10-15"},
                                     {"STATO", "EE", "Z001", "", ""}};
    AddOpeningDay(stored, "1920-10-16", 'Y');
    std::vector<rules::MunicipalityRow> rows;
    for (const StoredRow& row : stored) {
        rows.push_back({row.comune, row.provincia, row.codice, row.dal, row.al});
    }
    EXPECT_EQ(rules::OpeningDays(rows), (std::vector<rules::Text>{"1920-10-16"}));
    // One place fewer, and the day is not one; a second row of a code counts once; a
    // code's later period is no beginning.
    rows.pop_back();
    rows.push_back({"LUOGO Y000 BIS", "ZZ", "Y000", "1920-10-16", ""});
    rows.push_back({"SECONDA", "AA", "A001", "1920-10-16", ""});
    EXPECT_EQ(rules::OpeningDays(rows), std::vector<rules::Text>{});
}

}  // namespace
}  // namespace velmoro::registry
