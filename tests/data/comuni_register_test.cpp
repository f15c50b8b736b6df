// The program's own registers and rules on the shipped comuni.db: the
// birthplace of a computation as it was on the birth date, the place of a
// verified code as it was named on the code's date, and the suggestion list.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "register/loaded_register.h"
#include "register/lookup_cases.h"
#include "register/municipality_register.h"
#include "register/same_answers.h"
#include "register/sqlite_handles.h"
#include "rules/birthplace.h"
#include "rules/code_body.h"
#include "rules/compute.h"
#include "rules/letter_case.h"
#include "rules/messages.h"
#include "rules/verify.h"

namespace velmoro::data {
namespace {

using namespace std::chrono;
using rules::ComputeStatus;
using testing::ComputeCase;
using testing::DecodeCase;
using testing::Lookup;

constexpr rules::Date Today = year{2026} / month{12} / day{24};

std::unique_ptr<rules::PlaceLookup> ShippedPlaces(Lookup lookup) {
    return testing::OpenPlaces(lookup, VELMORO_COMUNI_DB);
}

class ShippedRegisterComputeTest
    : public ::testing::TestWithParam<std::tuple<Lookup, ComputeCase>> {};

TEST_P(ShippedRegisterComputeTest, ComputesForThePlaceOnTheBirthDate) {
    const auto& [lookup, c] = GetParam();
    testing::ExpectComputes(*ShippedPlaces(lookup), c, Today);
}

INSTANTIATE_TEST_SUITE_P(
    Birthplaces, ShippedRegisterComputeTest,
    ::testing::Combine(
        ::testing::Values(Lookup::PerRequest, Lookup::Loaded),
        ::testing::Values(ComputeCase{"WorkedExampleForRome", "ROMA", "01/01/1980",
                                      ComputeStatus::Computed, "H501", "RM"},
                          ComputeCase{"BirthplaceWithAnAccent", "AGLIE'", "01/01/1980",
                                      ComputeStatus::Computed, "A074", "TO"},
                          ComputeCase{"ForeignState", "FRANCIA", "01/01/1980",
                                      ComputeStatus::Computed, "Z110", "EE"},
                          ComputeCase{"LastDayBeforeAMerger", "MONTALCINO", "31/12/2016",
                                      ComputeStatus::Computed, "F402", "SI"},
                          ComputeCase{"FirstDayOfTheMergedPlace", "MONTALCINO", "01/01/2017",
                                      ComputeStatus::Computed, "M378", "SI"},
                          ComputeCase{"CeasedPlaceBeforeItsMerger", "BELLAGIO", "01/01/1980",
                                      ComputeStatus::Computed, "A744", "CO"},
                          ComputeCase{"MergedPlaceOfTheSameName", "BELLAGIO", "01/01/2020",
                                      ComputeStatus::Computed, "M335", "CO"},
                          ComputeCase{"NameTheEarlierTableGaveACeasedPlace",
                                      "BELLAGIO (CO, 1861-2014)", "01/01/1980",
                                      ComputeStatus::Computed, "A744", "CO"},
                          ComputeCase{"PlaceEndedInTheLatestRecords", "SOVIZZO", "01/01/2020",
                                      ComputeStatus::Computed, "I879", "VI"},
                          ComputeCase{"PlaceBegunInTheLatestRecords", "SOVIZZO", "01/06/2024",
                                      ComputeStatus::Computed, "M436", "VI"},
                          ComputeCase{"FormerName", "ABANO", "01/01/1920", ComputeStatus::Computed,
                                      "A001", "PD"},
                          ComputeCase{"FormerNameInItsPeriod", "GIRGENTI", "01/01/1920",
                                      ComputeStatus::Computed, "A089", "AG"},
                          ComputeCase{"FormerNameAfterItsPeriod", "GIRGENTI", "01/01/1980",
                                      ComputeStatus::Computed, "A089", "AG"},
                          ComputeCase{"TodaysNameBeforeTheRename", "AGRIGENTO", "01/01/1920",
                                      ComputeStatus::Computed, "A089", "AG"},
                          ComputeCase{"ProvinceBeforeANewProvince", "FORLI'", "01/01/1980",
                                      ComputeStatus::Computed, "D704", "FO"},
                          ComputeCase{"ProvinceAfterANewProvince", "FORLI'", "01/01/2000",
                                      ComputeStatus::Computed, "D704", "FC"},
                          ComputeCase{"GapInTheLifeOfACode", "MONSERRATO", "01/01/1946",
                                      ComputeStatus::Computed, "F383", "CA"},
                          ComputeCase{"AnotherGap", "ORTACESUS", "01/01/1939",
                                      ComputeStatus::Computed, "G133", "CA"},
                          ComputeCase{"GapGivesTheProvinceOfThePeriodBegunLast", "CASAGIOVE",
                                      "01/01/1942", ComputeStatus::Computed, "B860", "NA"},
                          ComputeCase{"BetweenTheLivesOfTwoCodes", "BELLIZZI", "01/01/1975",
                                      ComputeStatus::PlaceNotValidOnDate, "", ""},
                          ComputeCase{"AfterThePlaceEnded", "PORRETTA TERME", "01/06/2020",
                                      ComputeStatus::PlaceNotValidOnDate, "", ""},
                          ComputeCase{"BeforeEveryLife", "TRENTO", "01/01/1910",
                                      ComputeStatus::Computed, "L378", "TN"},
                          ComputeCase{"NameSharedOnOneDay", "MALS", "26/01/1928",
                                      ComputeStatus::PlaceAmbiguous, "E861", "BZ"},
                          ComputeCase{"SharedNameAfterThatDay", "MALS", "27/01/1928",
                                      ComputeStatus::Computed, "E862", "BZ"},
                          ComputeCase{"CodeSuffixOfTheFormerPlace", "MALS (BZ, E861)", "26/01/1928",
                                      ComputeStatus::Computed, "E861", "BZ"},
                          ComputeCase{"CodeSuffixOfTheLaterPlace", "MALS (BZ, E862)", "26/01/1928",
                                      ComputeStatus::Computed, "E862", "BZ"},
                          ComputeCase{"ItalianNameOverASecondName", "CORVARA", "01/01/1980",
                                      ComputeStatus::Computed, "D078", "PE"},
                          ComputeCase{"SecondNameWithItsProvince", "CORVARA (BZ)", "01/01/1980",
                                      ComputeStatus::Computed, "D079", "BZ"},
                          ComputeCase{"SecondLanguageName", "BOZEN", "01/01/1980",
                                      ComputeStatus::Computed, "A952", "BZ"},
                          ComputeCase{"AccentInsideAWord", "FE'NIS", "01/01/1980",
                                      ComputeStatus::Computed, "D537", "AO"},
                          ComputeCase{"AccentInsideAWordLeftOut", "FENIS", "01/01/1980",
                                      ComputeStatus::Computed, "D537", "AO"},
                          ComputeCase{"NameOfTwoPlaces", "CASTRO", "01/01/1980",
                                      ComputeStatus::PlaceAmbiguous, "C337", "BG"},
                          ComputeCase{"ProvinceSuffix", "CASTRO (LE)", "01/01/1980",
                                      ComputeStatus::Computed, "M261", "LE"},
                          ComputeCase{"NameOfTwoPlacesWhenOneCeased", "BRIONE", "01/01/1980",
                                      ComputeStatus::PlaceAmbiguous, "B184", "BS"},
                          ComputeCase{"ProvinceSuffixOfTheCeasedOne", "BRIONE (TN)", "01/01/1980",
                                      ComputeStatus::Computed, "B185", "TN"},
                          ComputeCase{"NameOfOnePlaceAfterTheOtherCeased", "BRIONE", "01/01/2020",
                                      ComputeStatus::Computed, "B184", "BS"},
                          ComputeCase{"UnknownName", "ATLANTIDE", "01/01/1980",
                                      ComputeStatus::PlaceNotFound, "", ""})),
    testing::LookupCaseName);

TEST(ShippedRegisterPeriodsTest, PlaceNotValidOnTheDateGivesItsPeriods) {
    for (const Lookup lookup : {Lookup::PerRequest, Lookup::Loaded}) {
        const std::unique_ptr<rules::PlaceLookup> places = ShippedPlaces(lookup);
        const rules::ComputeOutcome outcome = rules::ComputeCode(
            {"PROVA", "ESEMPIO", "01/06/2020", "M", "PORRETTA TERME"}, *places, Today);
        EXPECT_EQ(outcome.placePeriods, (std::vector<rules::Period>{{"1931-09-27", "2015-12-31"}}));
    }
}

// The place rule's answers on the shipped table: the code that existed on the
// birth date, or why none did, and what is shown beside it.
struct ShownCase {
    const char* what;
    const char* comune;
    const char* datanasc;
    const char* placeCode;  // empty when refused or ambiguous
    const char* shown;      // the refusal, the ambiguity or the notice; empty when none
};

void PrintTo(const ShownCase& c, std::ostream* os) {
    *os << c.what;
}

class ShippedPlaceRuleTest : public ::testing::TestWithParam<std::tuple<Lookup, ShownCase>> {};

TEST_P(ShippedPlaceRuleTest, GivesTheCodeThatExistedOrSaysWhyNone) {
    const auto& [lookup, c] = GetParam();
    const rules::PersonalData person{"PROVA", "ESEMPIO", c.datanasc, "M", c.comune};
    const rules::ComputeOutcome outcome = rules::ComputeCode(person, *ShippedPlaces(lookup), Today);
    std::string shown;
    switch (outcome.status) {
        case ComputeStatus::Computed:
            EXPECT_EQ(outcome.code.substr(11, 4), c.placeCode);
            if (outcome.laterName) {
                shown = rules::LaterNameNotice(person.comune, *outcome.laterName);
            }
            break;
        case ComputeStatus::PlaceNotValidOnDate:
            EXPECT_STREQ(c.placeCode, "");
            shown = rules::PlaceNotValidOnDateMessage(person.comune, person.datanasc,
                                                      outcome.placePeriods, outcome.placeRefusal);
            break;
        case ComputeStatus::PlaceAmbiguous:
            EXPECT_STREQ(c.placeCode, "");
            shown = rules::PlaceAmbiguousText(outcome.placeChoices);
            break;
        default:
            ADD_FAILURE() << "neither a code nor a reason";
    }
    EXPECT_EQ(shown, c.shown);
}

INSTANTIATE_TEST_SUITE_P(
    Birthplaces, ShippedPlaceRuleTest,
    ::testing::Combine(
        ::testing::Values(Lookup::PerRequest, Lookup::Loaded),
        ::testing::Values(
            ShownCase{
                "MadeLaterFromFivePlaces", "VALSAMOGGIA", "05/05/1980", "",
                "VALSAMOGGIA non era un comune il 05/05/1980: VALSAMOGGIA è un comune dal "
                "01/01/2014 (prima: BAZZANO, CASTELLO DI SERRAVALLE, CRESPELLANO, MONTEVEGLIO, "
                "SAVIGNO)."},
            ShownCase{"MadeLaterFromPartOfRome", "FIUMICINO", "05/05/1980", "",
                      "FIUMICINO non era un comune il 05/05/1980: FIUMICINO è un comune dal "
                      "04/04/1992."},
            ShownCase{"CededNeverTheEarlierNamesake", "FIUME", "01/01/1950", "",
                      "FIUME non era un comune il 01/01/1950: FIUME (FU) dal 16/09/1947 era in "
                      "IUGOSLAVIA (Z118)."},
            ShownCase{"Ceded", "POLA", "01/01/1950", "",
                      "POLA non era un comune il 01/01/1950: POLA (PL) dal 16/09/1947 era in "
                      "IUGOSLAVIA (Z118)."},
            ShownCase{"LastCarrierEnded", "FAEDO", "05/05/2021", "",
                      "FAEDO non era un comune il 05/05/2021: FAEDO (TN) è cessato il 31/12/2019, "
                      "dal 01/01/2020 fa parte di SAN MICHELE ALL'ADIGE (TN, I042)."},
            ShownCase{"LaterNameOfTheLastCarrier", "NEGRAR", "01/01/2020", "F861",
                      "NEGRAR si chiama NEGRAR DI VALPOLICELLA dal 23/02/2019."},
            ShownCase{"LaterNameOfTheLastOfTwoCarriers", "PERGINE", "01/01/2019", "G452",
                      "PERGINE si chiama PERGINE VALSUGANA dal 25/01/1929."},
            ShownCase{"Gap", "MONSERRATO", "01/01/1946", "F383", ""},
            ShownCase{"EarlierName", "ABANO TERME", "01/01/1920", "A001", ""},
            ShownCase{"RecordWithoutACode", "TORTOLI'", "01/01/1920", "A355", ""},
            ShownCase{"PeriodHoldingTheDate", "ANDALO", "01/01/1900", "A273", ""},
            ShownCase{"BegunOnAnOpeningDay", "TRENTO", "01/01/1910", "L378", ""},
            ShownCase{"FirstRecordedBeforeTheLastOpeningDay", "ROMA", "01/01/1880", "H501", ""},
            ShownCase{"FirstRecordedBeforeTheLastOpeningDayUnderAnEarlierName", "BARI",
                      "01/01/1862", "A662", ""},
            ShownCase{"LastDayBeforeAMerger", "MONTALCINO", "31/12/2016", "F402", ""},
            ShownCase{"FirstDayAfterAMerger", "MONTALCINO", "01/01/2017", "M378", ""},
            ShownCase{"RectifiedNameBeforeItsRecord", "JONADI", "01/01/1980", "E321", ""},
            ShownCase{"NameBeforeTheRectificationAfterIt", "IONADI", "01/07/2024", "E321",
                      "IONADI si chiama JONADI dal 30/06/2024."},
            ShownCase{"OldNameOnTheDayBeforeItsRename", "MURISENGO", "09/10/2025", "F814", ""},
            ShownCase{"OldNameFromTheDayOfItsRename", "MURISENGO", "10/10/2025", "F814",
                      "MURISENGO si chiama MURISENGO MONFERRATO dal 10/10/2025."},
            ShownCase{"NewNameBeforeItsRename", "MURISENGO MONFERRATO", "01/01/2000", "F814", ""},
            ShownCase{"OldNameOnTheDayBeforeARenameOf2026", "VALLECROSIA", "13/05/2026", "L599",
                      ""},
            ShownCase{"OldNameFromTheDayOfARenameOf2026", "VALLECROSIA", "14/05/2026", "L599",
                      "VALLECROSIA si chiama VALLECROSIA AL MARE dal 14/05/2026."},
            ShownCase{"NewNameFromTheDayOfItsRename", "VALLECROSIA AL MARE", "14/05/2026", "L599",
                      ""},
            ShownCase{"FusedPlaceOnItsLastDay", "CASTEGNERO", "20/02/2026", "C056", ""},
            ShownCase{"FusedPlaceAfterItsLastDay", "CASTEGNERO", "21/02/2026", "",
                      "CASTEGNERO non era un comune il 21/02/2026: CASTEGNERO (VI) è cessato il "
                      "20/02/2026, dal 21/02/2026 fa parte di CASTEGNERO NANTO (VI, M439)."},
            ShownCase{"FusionOnItsFirstDay", "CASTEGNERO NANTO", "21/02/2026", "M439", ""},
            ShownCase{"IncorporatedPlaceOnItsLastDay", "LIRIO", "30/01/2026", "E608", ""},
            ShownCase{"IncorporatedPlaceAfterItsLastDay", "LIRIO", "31/01/2026", "",
                      "LIRIO non era un comune il 31/01/2026: LIRIO (PV) è cessato il 30/01/2026, "
                      "dal 31/01/2026 fa parte di MONTALTO PAVESE (PV, F417)."},
            ShownCase{"NameOfAPlaceAndAState", "PALAU", "01/01/2000", "",
                      "Errore! non ci possono essere più comuni con lo stesso nome.\n"
                      "Scegliere: PALAU (SS), PALAU (EE)"},
            ShownCase{"CeasedStateFollowedByAStateThatCeasedToo",
                      "FEDERAZIONE DELL'ARABIA MERIDIONALE", "01/01/1995", "",
                      "FEDERAZIONE DELL'ARABIA MERIDIONALE non era uno stato il 01/01/1995: "
                      "FEDERAZIONE DELL'ARABIA MERIDIONALE è cessato il 29/11/1967, dal "
                      "30/11/1967 gli succede YEMEN DEL SUD (Z250), dal 01/01/1991 in YEMEN "
                      "(Z246)."},
            ShownCase{"CeasedStateSplitInTwo", "CECOSLOVACCHIA", "01/01/1995", "",
                      "CECOSLOVACCHIA non era uno stato il 01/01/1995: CECOSLOVACCHIA è cessato "
                      "il 31/12/1992, dal 01/01/1993 gli succede SLOVACCHIA (Z155), CECHIA "
                      "(Z156)."},
            ShownCase{"CeasedStateOnItsLastDay", "CECOSLOVACCHIA", "31/12/1992", "Z105", ""})),
    testing::LookupCaseName);

// Every foreign code added to the register from the Agenzia's and ANPR's
// lists, and every further name of a state: "calcola" finds the code by the
// name for a day of its period, and "verifica" names the place of that code
// as the register holds it.
struct ForeignCase {
    const char* what;
    const char* comune;    // as typed
    const char* datanasc;  // a day of the code's period
    const char* codice;
    const char* named;  // the place that verifying the code shows
};

void PrintTo(const ForeignCase& c, std::ostream* os) {
    *os << c.what;
}

class ShippedForeignCodesTest : public ::testing::TestWithParam<std::tuple<Lookup, ForeignCase>> {};

TEST_P(ShippedForeignCodesTest, ComputesByTheNameAndVerifiesToThePlace) {
    const auto& [lookup, c] = GetParam();
    const std::unique_ptr<rules::PlaceLookup> places = ShippedPlaces(lookup);
    const rules::ComputeOutcome computed =
        rules::ComputeCode({"PROVA", "ESEMPIO", c.datanasc, "M", c.comune}, *places, Today);
    ASSERT_EQ(computed.status, ComputeStatus::Computed);
    EXPECT_EQ(computed.placeCode, c.codice);
    EXPECT_EQ(computed.province, "EE");
    ASSERT_EQ(computed.code.size(), 16U);
    EXPECT_EQ(computed.code.substr(11, 4), c.codice);
    const rules::VerifyOutcome verified = rules::VerifyCode(computed.code, *places, Today);
    EXPECT_FALSE(verified.codeError);
    EXPECT_TRUE(verified.placeFound);
    EXPECT_EQ(verified.municipality, c.named);
    EXPECT_EQ(verified.province, "EE");
}

INSTANTIATE_TEST_SUITE_P(
    States, ShippedForeignCodesTest,
    ::testing::Combine(
        ::testing::Values(Lookup::PerRequest, Lookup::Loaded),
        ::testing::Values(
            ForeignCase{"Mayotte", "MAYOTTE", "01/01/1980", "Z360", "MAYOTTE"},
            ForeignCase{"Martinique", "MARTINICA", "01/01/1980", "Z513", "MARTINICA"},
            ForeignCase{"Guadeloupe", "GUADALUPA", "01/01/1980", "Z508", "GUADALUPA"},
            ForeignCase{"FrenchGuiana", "GUYANA FRANCESE", "01/01/1980", "Z607", "GUYANA FRANCESE"},
            ForeignCase{"Macao", "MACAO", "01/01/1980", "Z231", "MACAO"},
            ForeignCase{"Guam", "GUAM", "01/01/1980", "Z706", "GUAM"},
            ForeignCase{"HongKong", "HONG KONG", "01/01/1980", "Z221", "HONG KONG"},
            ForeignCase{"Reunion", "RIUNIONE", "01/01/1980", "Z324", "RIUNIONE"},
            ForeignCase{"PuertoRico", "PORTO RICO", "01/01/1980", "Z518", "PORTO RICO"},
            ForeignCase{"SouthArabianFederation", "FEDERAZIONE DELL'ARABIA MERIDIONALE",
                        "01/01/1965", "Z201", "FEDERAZIONE DELL'ARABIA MERIDIONALE"},
            ForeignCase{"SouthArabianProtectorate", "PROTETTORATO DELL'ARABIA MERIDIONALE",
                        "29/11/1967", "Z202", "PROTETTORATO DELL'ARABIA MERIDIONALE"},
            ForeignCase{"OldCodeOfGeorgia", "GEORGIA (EE, Z136)", "01/01/1995", "Z136",
                        "GEORGIA (EE, Z136)"},
            ForeignCase{"OldCodeOfArmenia", "ARMENIA (EE, Z137)", "01/01/1995", "Z137",
                        "ARMENIA (EE, Z137)"},
            ForeignCase{"OldCodeOfAzerbaijan", "AZERBAIGIAN (EE, Z141)", "01/01/1995", "Z141",
                        "AZERBAIGIAN (EE, Z141)"},
            ForeignCase{"OldCodeOfKyrgyzstan", "KIRGHIZISTAN (EE, Z142)", "01/01/1995", "Z142",
                        "KIRGHIZISTAN (EE, Z142)"},
            ForeignCase{"OldCodeOfUzbekistan", "UZBEKISTAN (EE, Z143)", "01/01/1995", "Z143",
                        "UZBEKISTAN (EE, Z143)"},
            ForeignCase{"OldCodeOfTajikistan", "TAGIKISTAN (EE, Z147)", "01/01/1995", "Z147",
                        "TAGIKISTAN (EE, Z147)"},
            ForeignCase{"OldCodeOfTurkmenistan", "TURKMENISTAN (EE, Z151)", "01/01/1995", "Z151",
                        "TURKMENISTAN (EE, Z151)"},
            ForeignCase{"OldCodeOfKazakhstan", "KAZAKHSTAN (EE, Z152)", "01/01/1995", "Z152",
                        "KAZAKHSTAN (EE, Z152)"},
            ForeignCase{"PlainNameOfGeorgiaIsItsCurrentCode", "GEORGIA", "01/01/1995", "Z254",
                        "GEORGIA"},
            ForeignCase{"TableNameOfFaroe", "ISOLE FAER OER", "01/01/1980", "Z108",
                        "ISOLE FAR OER"},
            ForeignCase{"TableNameOfGibraltar", "DOMINIO DI GIBILTERRA", "01/01/1980", "Z113",
                        "GIBILTERRA"},
            ForeignCase{"TableNameOfNorthMacedonia", "REPUBBLICA DI MACEDONIA", "01/01/2000",
                        "Z148", "MACEDONIA DEL NORD"},
            ForeignCase{"TableNameOfSerbia", "REPUBBLICA DI SERBIA", "01/01/2010", "Z158",
                        "SERBIA"},
            ForeignCase{"TableNameOfPalestine", "TERRITORI DELL'AUTONOMIA PALESTINESE",
                        "01/01/2000", "Z161", "PALESTINA"},
            ForeignCase{"TableNameOfBrunei", "BRUNEI", "01/01/1990", "Z207", "BRUNEI DARUSSALAM"},
            ForeignCase{"TableNameOfChina", "REPUBBLICA POPOLARE CINESE", "01/01/1980", "Z210",
                        "CINA"},
            ForeignCase{"TableNameOfSouthKorea", "REPUBBLICA DI COREA", "01/01/1980", "Z213",
                        "COREA DEL SUD"},
            ForeignCase{"TableNameOfNorthKorea", "REPUBBLICA POPOLARE DEMOCRATICA DI COREA",
                        "01/01/1980", "Z214", "COREA DEL NORD"},
            ForeignCase{"TableNameOfEastTimor", "TIMOR ORIENTALE", "01/01/2005", "Z242",
                        "TIMOR LESTE"},
            ForeignCase{"TableNameOfGuineaBissau", "GUINEA BISSAU", "01/01/1980", "Z320",
                        "GUINEA-BISSAU"},
            ForeignCase{"TableNameOfReunion", "ISOLA DELLA RIUNIONE", "01/01/1980", "Z324",
                        "RIUNIONE"},
            ForeignCase{"TableNameOfMauritius", "MAURITIUS", "01/01/1980", "Z332", "MAURIZIO"},
            ForeignCase{"TableNameOfSouthAfrica", "SUD AFRICA", "01/01/1980", "Z347", "SUDAFRICA"},
            ForeignCase{"TableNameOfBermuda", "ISOLE BERMUDE", "01/01/1980", "Z400", "BERMUDA"},
            ForeignCase{"TableNameOfAruba", "ISOLA DI ARUBA", "01/01/1990", "Z501", "ARUBA"},
            ForeignCase{"TableNameOfCostaRica", "COSTARICA", "01/01/1980", "Z503", "COSTA RICA"},
            ForeignCase{"TableNameOfMartinique", "ISOLA DELLA MARTINICA", "01/01/1980", "Z513",
                        "MARTINICA"},
            ForeignCase{"TableNameOfSaintLucia", "SAINT LUCIA", "01/01/1980", "Z527",
                        "SANTA LUCIA"},
            ForeignCase{"TableNameOfAnguilla", "ISOLA DI ANGUILLA", "01/01/1990", "Z529",
                        "ANGUILLA"},
            ForeignCase{"TableNameOfMontserrat", "ISOLA DI MONTSERRAT", "01/01/1980", "Z531",
                        "MONTSERRAT"},
            ForeignCase{"TableNameOfFalklands", "ISOLE FALKLAND", "01/01/1980", "Z609",
                        "ISOLE FALKLAND (MALVINE)"},
            ForeignCase{"TableNameOfCookIslands", "ISOLE COOK", "01/01/1980", "Z703",
                        "ISOLE COOK (NZ)"},
            ForeignCase{"TableNameOfNewCaledonia", "ISOLE DELLA NUOVA CALEDONIA", "01/01/1980",
                        "Z716", "NUOVA CALEDONIA"},
            ForeignCase{"TableNameOfPitcairn", "ISOLA DI PITCAIRN", "01/01/1980", "Z722",
                        "ISOLE PITCAIRN"},
            ForeignCase{"TableNameOfWallisAndFutuna", "ISOLE WALLIS E FUTUNA", "01/01/1980", "Z729",
                        "WALLIS E FUTUNA"})),
    testing::LookupCaseName);

// A code's century from its place: GALLICO ended in 1927, so a code of year 07
// there is of 1907; ROME lived in both centuries, so today's rule stands.
TEST(ShippedRegisterCenturyTest, TakesTheCenturyInWhichThePlaceLived) {
    for (const Lookup lookup : {Lookup::PerRequest, Lookup::Loaded}) {
        const std::unique_ptr<rules::PlaceLookup> places = ShippedPlaces(lookup);
        const rules::VerifyOutcome gallico = rules::VerifyCode("MCHFDA07A01D877A", *places, Today);
        EXPECT_EQ(gallico.municipality, "GALLICO");
        EXPECT_EQ(gallico.birthDate, rules::Date(year{1907} / month{1} / day{1}));
        const rules::Text body = rules::ComposeCodeBody("MCH", "FDA", "07", 1, 1, "M", "H501");
        const rules::VerifyOutcome roma =
            rules::VerifyCode(body + rules::CheckCharacter(body), *places, Today);
        EXPECT_EQ(roma.birthDate, rules::Date(year{2007} / month{1} / day{1}));
    }
}

// The archive's opening days, derived from the shipped table.
TEST(ShippedRegisterOpeningDaysTest, AreTheFiveDaysOnWhichTheArchiveBeginsItsPlaces) {
    registry::MunicipalityRegister places(VELMORO_COMUNI_DB);
    std::vector<rules::MunicipalityRow> rows;
    for (const char first : std::string("ABCDEFGHILMZ")) {
        for (int number = 0; number < 1000; ++number) {
            const std::string digits = std::to_string(1000 + number).substr(1);
            for (rules::MunicipalityRow& row : places.RowsOfCode(std::string(1, first) + digits)) {
                rows.push_back(std::move(row));
            }
        }
    }
    EXPECT_EQ(rules::OpeningDays(rows),
              (std::vector<rules::Text>{"1861-03-17", "1866-11-19", "1871-01-15", "1920-10-16",
                                        "1921-01-05"}));
    for (const char* day : {"1861-03-17", "1866-11-19", "1871-01-15", "1920-10-16", "1921-01-05"}) {
        EXPECT_TRUE(places.IsOpeningDay(day)) << day;
        EXPECT_TRUE(registry::LoadedRegister(VELMORO_COMUNI_DB).IsOpeningDay(day)) << day;
    }
    EXPECT_FALSE(places.IsOpeningDay("1927-01-12"));
}

class ShippedRegisterDecodeTest : public ::testing::TestWithParam<std::tuple<Lookup, DecodeCase>> {
};

TEST_P(ShippedRegisterDecodeTest, NamesThePlaceAsItWasOnTheCodesDate) {
    const auto& [lookup, c] = GetParam();
    testing::ExpectDecodes(*ShippedPlaces(lookup), c, Today);
}

INSTANTIATE_TEST_SUITE_P(
    Codes, ShippedRegisterDecodeTest,
    ::testing::Combine(
        ::testing::Values(Lookup::PerRequest, Lookup::Loaded),
        ::testing::Values(
            DecodeCase{"FormerNameOfJanuary1927", "A089", "27", 1, 15, "GIRGENTI", "AG"},
            DecodeCase{"NameOf1980", "A089", "80", 1, 1, "AGRIGENTO", "AG"},
            DecodeCase{"EarlierProvince", "D704", "80", 1, 1, "FORLI'", "FO"},
            DecodeCase{"LaterProvince", "D704", "00", 1, 1, "FORLI'", "FC"},
            DecodeCase{"CeasedPlace", "A744", "80", 1, 1, "BELLAGIO", "CO"},
            DecodeCase{"ForeignState", "Z110", "80", 1, 1, "FRANCIA", "EE"},
            DecodeCase{"ItalianNameBeforeItsSecondName", "A537", "80", 1, 1, "BADIA", "BZ"},
            DecodeCase{"ItalianNameBeforeASuffixedSecondName", "D079", "80", 1, 1,
                       "CORVARA IN BADIA", "BZ"},
            DecodeCase{"ItalianNameBeforeItsUnaccentedForm", "D537", "80", 1, 1, "FE'NIS", "AO"},
            DecodeCase{"ItalianNameOfAPlaceWithASharedSecondName", "E862", "80", 1, 1,
                       "MALLES VENOSTA", "BZ"},
            DecodeCase{"WorkedExample", "H501", "80", 1, 1, "ROMA", "RM"},
            DecodeCase{"RenamedIn2023", "G878", "24", 1, 1, "POPOLI TERME", "PE"},
            DecodeCase{"DayBeforeARectification", "E321", "24", 6, 29, "IONADI", "VV"},
            DecodeCase{"DayOfARectification", "E321", "24", 6, 30, "JONADI", "VV"},
            DecodeCase{"DayBeforeARename", "F814", "25", 10, 9, "MURISENGO", "AL"},
            DecodeCase{"DayOfARename", "F814", "25", 10, 10, "MURISENGO MONFERRATO", "AL"},
            DecodeCase{"DayBeforeARenameOf2026", "L599", "26", 5, 13, "VALLECROSIA", "IM"},
            DecodeCase{"DayOfARenameOf2026", "L599", "26", 5, 14, "VALLECROSIA AL MARE", "IM"},
            DecodeCase{"AfterTheEndItsLastItalianNameThatWasItsSecondNameBefore", "E174", "41", 6,
                       27, "GRIES", "TN"})),
    testing::LookupCaseName);

// The suggestion list: one line per name and code.
struct ListLine {
    std::string comune;
    std::string provincia;
    std::string codice;
    bool operator==(const ListLine&) const = default;
};

void PrintTo(const ListLine& line, std::ostream* os) {
    *os << line.comune << ";" << line.provincia << ";" << line.codice;
}

std::vector<ListLine> ListedLines(const rules::Text& prefix) {
    registry::MunicipalityRegister places(VELMORO_COMUNI_DB);
    places.OpenList(prefix);
    std::vector<ListLine> lines;
    for (const registry::MunicipalityRow& row : places.ListRows()) {
        lines.push_back({row.comune, row.provincia, row.codice});
    }
    places.CloseList();
    return lines;
}

TEST(ShippedRegisterListTest, GivesANameOfTwoPlacesTwiceAndTheirSuffixes) {
    const std::vector<ListLine> lines = ListedLines("CASTRO");
    ASSERT_GE(lines.size(), 5U);
    EXPECT_EQ(std::vector<ListLine>(lines.begin(), lines.begin() + 5),
              (std::vector<ListLine>{{"CASTRO", "BG", "C337"},
                                     {"CASTRO", "LE", "M261"},
                                     {"CASTRO (BG)", "BG", "C337"},
                                     {"CASTRO (LE)", "LE", "M261"},
                                     {"CASTRO DEI VOLSCI", "FR", "C338"}}));
}

TEST(ShippedRegisterListTest, GivesANameOfOneCodeInManyPeriodsOnce) {
    const std::vector<ListLine> lines = ListedLines("FORLI'");
    EXPECT_EQ(lines, (std::vector<ListLine>{{"FORLI'", "FC", "D704"},
                                            {"FORLI' DEL SANNIO", "IS", "D703"}}));
}

TEST(ShippedRegisterListTest, GivesACeasedPlaceBesideTheCurrentOneOfItsName) {
    EXPECT_EQ(ListedLines("BELLAGIO"),
              (std::vector<ListLine>{{"BELLAGIO", "CO", "A744"},
                                     {"BELLAGIO", "CO", "M335"},
                                     {"BELLAGIO (CO, 1861-2014)", "CO", "A744"}}));
}

}  // namespace
}  // namespace velmoro::data

namespace velmoro::data {
namespace {

// Every name of the shipped table, once, in table order.
std::vector<rules::Text> ShippedNames() {
    std::vector<rules::Text> names;
    {
        const registry::Connection connection(VELMORO_COMUNI_DB);
        registry::Statement statement(connection,
                                      "select distinct comune from comuni1 order by rowid");
        while (statement.Step()) {
            names.push_back(rules::Utf8ToText(statement.ColumnText(0)));
        }
    }
    return names;
}

// The loaded register answers a name from its bucket of day numbers when one
// row holds the day; for one name in sixteen
// of the shipped table (each asked by SQLite takes about a millisecond) and
// days across its history it answers as the register that reads the table for
// each request.
TEST(ShippedRegisterNamesTest, LoadedAnswersAsPerRequestForEveryName) {
    const std::vector<rules::Text> names = ShippedNames();
    ASSERT_GT(names.size(), 10000U);
    registry::MunicipalityRegister perRequest(VELMORO_COMUNI_DB);
    registry::LoadedRegister loaded(VELMORO_COMUNI_DB);
    const rules::Date days[] = {year{1920} / month{6} / day{15}, year{1991} / month{12} / day{31},
                                year{2017} / month{1} / day{1}};
    for (const rules::Date date : days) {
        for (std::size_t i = 0; i < names.size(); i += 16) {
            // Each name twice in a row, and in lower case, so that the memory answers too.
            rules::Text name = names[i];
            if (i % 32 != 0) {
                for (char& c : name) {
                    c = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
                }
            }
            const rules::NameMatch expected = perRequest.FindByName(name, date);
            for (int ask = 0; ask < 2; ++ask) {
                const rules::NameMatch got = loaded.FindByName(name, date);
                ASSERT_EQ(got.rowCount, expected.rowCount) << name;
                ASSERT_EQ(got.codice, expected.codice) << name;
                ASSERT_EQ(got.provincia, expected.provincia) << name;
                ASSERT_EQ(got.periods, expected.periods) << name;
                ASSERT_EQ(got.choices, expected.choices) << name;
                ASSERT_EQ(got.laterName, expected.laterName) << name;
                ASSERT_EQ(got.refusal, expected.refusal) << name;
            }
        }
    }
}

}  // namespace
}  // namespace velmoro::data

namespace velmoro::data {
namespace {

void ExpectSameMatch(const rules::NameMatch& got, const rules::NameMatch& expected) {
    EXPECT_EQ(got.rowCount, expected.rowCount);
    EXPECT_EQ(got.codice, expected.codice);
    EXPECT_EQ(got.provincia, expected.provincia);
    EXPECT_EQ(got.periods, expected.periods);
    EXPECT_EQ(got.choices, expected.choices);
    EXPECT_EQ(got.laterName, expected.laterName);
    EXPECT_EQ(got.refusal, expected.refusal);
}

// Batch runs look every row's name up into one match: whatever the name
// before left in it (a code, an ambiguity, a refusal, a later name, nothing),
// each answer is the one a new lookup gives, for every name of the shipped
// table on days before, inside and after the places' history.
TEST(ShippedRegisterNamesTest, LoadedIntoAReusedMatchAnswersAsANewLookup) {
    std::vector<rules::Text> names = {"ATLANTIDE", "CASTRO", ""};
    for (rules::Text& name : ShippedNames()) {
        names.push_back(std::move(name));
    }
    ASSERT_GT(names.size(), 10000U);
    registry::LoadedRegister loaded(VELMORO_COMUNI_DB);
    rules::NameMatch reused;
    std::size_t refused = 0;
    std::size_t ambiguous = 0;
    std::size_t later = 0;
    for (const rules::Date date :
         {year{1700} / month{1} / day{1}, year{1920} / month{6} / day{15},
          year{1991} / month{12} / day{31}, year{2026} / month{12} / day{25}}) {
        for (const rules::Text& name : names) {
            loaded.FindByNameInto(name, date, reused);
            SCOPED_TRACE(name);
            ExpectSameMatch(reused, loaded.FindByName(name, date));
            refused += reused.periods.empty() ? 0 : 1;
            ambiguous += reused.rowCount > 1 ? 1 : 0;
            later += reused.laterName ? 1 : 0;
        }
    }
    // Each kind of answer came after others.
    EXPECT_GT(refused, 0U);
    EXPECT_GT(ambiguous, 0U);
    EXPECT_GT(later, 0U);
}

}  // namespace
}  // namespace velmoro::data

namespace velmoro::data {
namespace {

// The loaded register answers most names from a packed record of the name's
// rows; for every name of the shipped table, on the first and last day of
// each of its rows' periods and the days beside them, it answers as the place
// rule does over the name's rows read from the table here.
// The rows of the shipped table in table order, read here with SQLite.
std::vector<rules::MunicipalityRow> ShippedRows() {
    std::vector<rules::MunicipalityRow> rows;
    {
        const registry::Connection connection(VELMORO_COMUNI_DB);
        registry::Statement statement(
            connection, "select comune, provincia, codice, dal, al from comuni1 order by rowid");
        while (statement.Step()) {
            rules::MunicipalityRow row;
            for (const auto& [column, text] : {std::pair{0, &row.comune},
                                               {1, &row.provincia},
                                               {2, &row.codice},
                                               {3, &row.dal},
                                               {4, &row.al}}) {
                *text = rules::Utf8ToText(statement.ColumnText(column));
            }
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

TEST(ShippedRegisterNamesTest, LoadedAnswersAsThePlaceRuleOverTheRowsOfEachName) {
    const std::vector<rules::MunicipalityRow> rows = ShippedRows();
    ASSERT_GT(rows.size(), 10000U);
    std::map<rules::Text, rules::Period> lives;  // by code
    for (const rules::MunicipalityRow& row : rows) {
        const auto [life, added] = lives.try_emplace(row.codice, rules::Period{row.dal, row.al});
        if (!added) {
            life->second = rules::SpanOfBoth(life->second, {row.dal, row.al});
        }
    }
    std::map<rules::Text, std::vector<rules::NameCandidate>> names;  // by folded name
    for (const rules::MunicipalityRow& row : rows) {
        names[rules::FoldName(row.comune)].push_back({&row, lives.at(row.codice)});
    }
    registry::LoadedRegister loaded(VELMORO_COMUNI_DB);
    const auto shifted = [](const rules::Text& day, int by) {
        return rules::Date(sys_days(*rules::ParseIsoDate(day)) + days(by));
    };
    std::size_t asked = 0;
    for (const auto& [folded, candidates] : names) {
        std::vector<rules::Date> dates = {year{1900} / month{1} / day{1}, Today};
        for (const rules::NameCandidate& candidate : candidates) {
            for (const rules::Text* end : {&candidate.row->dal, &candidate.row->al}) {
                if (!end->empty()) {
                    for (const int by : {-1, 0, 1}) {
                        dates.push_back(shifted(*end, by));
                    }
                }
            }
        }
        const rules::Text& name = candidates.front().row->comune;
        for (const rules::Date date : dates) {
            const rules::NameMatch expected = rules::ChooseByName(candidates, date, loaded);
            const rules::NameMatch got = loaded.FindByName(name, date);
            ASSERT_EQ(got.rowCount, expected.rowCount) << name;
            ASSERT_EQ(got.codice, expected.codice) << name;
            ASSERT_EQ(got.provincia, expected.provincia) << name;
            ASSERT_EQ(got.periods, expected.periods) << name;
            ASSERT_EQ(got.choices, expected.choices) << name;
            ASSERT_EQ(got.laterName, expected.laterName) << name;
            ASSERT_EQ(got.refusal, expected.refusal) << name;
            ++asked;
        }
    }
    EXPECT_GT(asked, rows.size());
}

// The shipped file carries the copy of its tables that the importer wrote,
// and the register loaded from it is the one of its rows.
TEST(ShippedRegister, LoadsFromItsCopyAsFromItsRows) {
    registry::LoadedRegister copy(VELMORO_COMUNI_DB);
    registry::LoadedRegister rows(VELMORO_COMUNI_DB, registry::LoadedRegister::ReadFrom::Rows);
    EXPECT_TRUE(copy.ReadFromCopy());
    testing::ExpectSameAnswers(copy, rows, {}, 25);
}

}  // namespace
}  // namespace velmoro::data

namespace velmoro::data {
namespace {

// Batch verification reads a code's row for a day from what the loaded
// register keeps of each code, with no branch; for every code of the shipped
// table, on the days around each end of its rows' periods, before and after
// its life and a century apart, that row and the code's life are what the
// place rule gives over the code's periods read from the table here.
TEST(ShippedRegisterCodesTest, LoadedChoosesTheRowThePeriodsGiveOnEveryDay) {
    std::map<rules::Text, std::vector<rules::MunicipalityRow>> codes;
    for (rules::MunicipalityRow& row : ShippedRows()) {
        codes[row.codice].push_back(std::move(row));
    }
    ASSERT_GT(codes.size(), 10000U);
    const registry::LoadedRegister loaded(VELMORO_COMUNI_DB);
    std::size_t severalRows = 0;
    std::size_t asked = 0;
    for (const auto& [code, rows] : codes) {
        std::vector<rules::DayPeriod> periods;
        for (const rules::MunicipalityRow& row : rows) {
            periods.push_back(rules::DayPeriodOf(row.dal, row.al).value());
        }
        std::vector<std::int32_t> days = {rules::DayNumber(year{1800} / 1 / 1),
                                          rules::DayNumber(year{1900} / 1 / 1),
                                          rules::DayNumber(Today)};
        for (const rules::DayPeriod& period : periods) {
            for (const std::int32_t end : {period.dal, period.al}) {
                if (end != rules::DayPeriod::OpenStart && end != rules::DayPeriod::OpenEnd) {
                    for (const int by : {-36525, -1, 0, 1, 36524}) {
                        days.push_back(end + by);
                    }
                }
            }
        }
        const std::ptrdiff_t slot = registry::LoadedRegister::SlotOfCode(code);
        const std::size_t first = loaded.FirstOrderOfSlot(slot);
        severalRows += rows.size() > 1 ? 1 : 0;
        for (const std::int32_t day : days) {
            const std::size_t expected = rules::ChooseRowByCode(periods, day);
            const registry::LoadedRegister::CodeOrder got = loaded.OrderOfSlot(slot, day);
            ASSERT_EQ(got.rowCount, rows.size()) << code;
            ASSERT_EQ(got.order, first + expected) << code << " " << day;
            ASSERT_EQ(got.existed, rules::CodeExisted(periods, day)) << code << " " << day;
            const rules::MunicipalityRow& row = loaded.RowOfOrder(got.order);
            ASSERT_EQ(row.comune, rows[expected].comune) << code;
            ASSERT_EQ(row.provincia, rows[expected].provincia) << code;
            ++asked;
        }
    }
    EXPECT_GT(severalRows, 1000U);
    EXPECT_GT(asked, 10 * codes.size());
    // A code without rows.
    const registry::LoadedRegister::CodeOrder none =
        loaded.OrderOfSlot(registry::LoadedRegister::SlotOfCode("Z000"), rules::DayNumber(Today));
    EXPECT_EQ(none.rowCount, 0U);
    EXPECT_FALSE(none.existed);
}

}  // namespace
}  // namespace velmoro::data
