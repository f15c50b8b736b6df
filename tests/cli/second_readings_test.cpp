// confronta on the readings that real codes show besides the fields' own: the
// letters of a name outside the Agenzia's table, the state of the birth date
// or its successor, and codes the Agenzia's formal check refuses.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "register/sample_database.h"
#include "run_tool.h"

namespace velmoro::testing {
namespace {

const std::vector<StoredRow> Places = {
    {"ROMA", "RM", "H501", "", ""},
    {"POLA", "PL", "G702", "1920-01-01", "1947-09-15"},
    {"JUGOSLAVIA", "EE", "Z118", "", "2003-12-31"},
    {"CROAZIA", "EE", "Z149", "", ""},
    {"UNIONE SOVIETICA", "EE", "Z135", "", "1991-12-31"},
    {"UCRAINA", "EE", "Z138", "", ""},
    {"FEDERAZIONE RUSSA", "EE", "Z154", "", ""},
    {"PORRETTA TERME", "BO", "A558", "1931-09-27", "2015-12-31"},
    {"ALTO RENO TERME", "BO", "M369", "2016-01-01", ""},
    {"NULLA", "NN", "H000", "", ""},
};

const std::vector<StoredSuccession> Successions = {
    {"A558", "2015-12-31", "M369"}, {"G702", "1947-09-15", "Z118"}, {"Z118", "2003-12-31", "Z149"},
    {"Z135", "1991-12-31", "Z138"}, {"Z135", "1991-12-31", "Z154"},
};

class SecondReadingsTest : public DataFileCliTest {
  protected:
    void SetUp() override {
        WriteDatedDataFile(dataFile, Places);
        WriteSuccessions(dataFile, Successions);
    }
};

struct ReadingCase {
    const char* what;
    std::string row;      // cognome;nome;datanasc;sesso;comune;codice
    std::string result;   // codice calcolato;esito
    std::string reading;  // the JSON field, or null
};

void PrintTo(const ReadingCase& c, std::ostream* os) {
    *os << c.what;
}

class ReadingVerdictTest : public SecondReadingsTest,
                           public ::testing::WithParamInterface<ReadingCase> {};

TEST_P(ReadingVerdictTest, NamesTheReadingOfADeclaredCodeThatAgrees) {
    const ReadingCase& c = GetParam();
    const ToolRun run = Run({"confronta", "--csv", "-"}, c.row + "\n");
    EXPECT_EQ(run.out, c.row + ";" + c.result + "\n");
    const bool agrees = c.result.find(";diverso") == std::string::npos;
    EXPECT_EQ(run.exitCode, agrees ? 0 : 1);
    EXPECT_EQ(run.err, "");

    const ToolRun json = Run({"confronta", "--csv", "-", "--json"}, c.row + "\n");
    EXPECT_NE(json.out.find(",\"reading\":" + c.reading + ","), std::string::npos) << json.out;
}

INSTANTIATE_TEST_SUITE_P(
    Confronta, ReadingVerdictTest,
    ::testing::Values(
        ReadingCase{"TildeNotCountedAsTheAgenziaDoes",
                    "Betaña;Anna;02/04/1972;F;Roma;BTENNA72D42H501M", "BTENNA72D42H501M;coincide",
                    "null"},
        ReadingCase{"TildeReadAsItsPlainLetter", "Betaña;Anna;02/04/1972;F;Roma;BTNNNA72D42H501X",
                    "BTENNA72D42H501M;coincide (altra lettura del nome)",
                    "\"altra lettura del nome\""},
        ReadingCase{"OmocodiaOfTheOtherReading", "Betaña;Anna;02/04/1972;F;Roma;BTNNNA72D42H50MP",
                    "BTENNA72D42H501M;omocodia (altra lettura del nome)",
                    "\"altra lettura del nome\""},
        ReadingCase{
            "AccentedVowelSkippedAsBefore2011", "Rossi;Zoè;01/01/1980;F;Roma;RSSZOX80A41H501L",
            "RSSZOE80A41H501S;coincide (altra lettura del nome)", "\"altra lettura del nome\""},
        ReadingCase{
            "LetterOutsideTheCodePageNotCounted", "Łukasz;Mario;01/01/1980;M;Roma;KSZMRA80A01H501Z",
            "LKSMRA80A01H501I;coincide (altra lettura del nome)", "\"altra lettura del nome\""},
        ReadingCase{"StateOfTheBirthDate", "Rossi;Mario;01/01/1984;M;Croazia;RSSMRA84A01Z118X",
                    "RSSMRA84A01Z149C;coincide (stato di allora)", "\"stato di allora\""},
        ReadingCase{"StateThatHadEndedByTheBirthDate",
                    "Rossi;Mario;01/01/2005;M;Croazia;RSSMRA05A01Z118G",
                    "RSSMRA05A01Z149L;diverso: comune (JUGOSLAVIA)", "null"},
        ReadingCase{"SuccessorOfTheUssr",
                    "Rossi;Mario;01/01/1980;M;Unione Sovietica;RSSMRA80A01Z138V",
                    "RSSMRA80A01Z135P;coincide (stato successore)", "\"stato successore\""},
        ReadingCase{"OtherSuccessorOfTheUssr",
                    "Rossi;Mario;01/01/1980;M;Unione Sovietica;RSSMRA80A01Z154N",
                    "RSSMRA80A01Z135P;coincide (stato successore)", "\"stato successore\""},
        ReadingCase{"UssrAsTheStateOfThen", "Rossi;Mario;01/01/1980;M;Ucraina;RSSMRA80A01Z135P",
                    "RSSMRA80A01Z138V;coincide (stato di allora)", "\"stato di allora\""},
        ReadingCase{"SisterStatesAreNoReading", "Rossi;Mario;01/01/1980;M;Ucraina;RSSMRA80A01Z154N",
                    "RSSMRA80A01Z138V;diverso: comune (FEDERAZIONE RUSSA)", "null"},
        ReadingCase{"CededMunicipalityAndItsState",
                    "Rossi;Mario;01/01/1940;M;Pola;RSSMRA40A01Z118J",
                    "RSSMRA40A01G702S;coincide (stato successore)", "\"stato successore\""},
        ReadingCase{"CededMunicipalityAndTheStateAfter",
                    "Rossi;Mario;01/01/1940;M;Pola;RSSMRA40A01Z149O",
                    "RSSMRA40A01G702S;coincide (stato successore)", "\"stato successore\""},
        ReadingCase{"MergedMunicipalityIsNoReading",
                    "Rossi;Mario;01/01/1980;M;Porretta Terme;RSSMRA80A01M369U",
                    "RSSMRA80A01A558L;diverso: comune (ALTO RENO TERME)", "null"},
        ReadingCase{"CodeTheFormalCheckRefuses",
                    "Prova;Esempio;01/01/1980;M;Nulla;PRVSMP80A01H000G",
                    "PRVSMP80A01H000G;diverso: controllo formale (posizioni 13-15: il numero del "
                    "codice catastale è 000)",
                    "null"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(SecondReadingsTest, JsonGivesTheReadingAndTheFormalCheck) {
    const ToolRun run = Run({"confronta", "--csv", "-", "--json"},
                            "Rossi;Mario;01/01/1984;M;Croazia;RSSMRA84A01Z118X\n"
                            "Prova;Esempio;01/01/1980;M;Nulla;PRVSMP80A01H000G\n");
    EXPECT_EQ(Lines(run.out),
              (std::vector<std::string>{
                  R"({"row":1,"code":"RSSMRA84A01Z118X","birthDate":"1984-01-01",)"
                  R"("computedCode":"RSSMRA84A01Z149C","verdict":"coincide",)"
                  R"("reading":"stato di allora","formal":{"passes":true},"parts":[],)"
                  R"("declaredPlace":null})",
                  R"({"row":2,"code":"PRVSMP80A01H000G","birthDate":"1980-01-01",)"
                  R"("computedCode":"PRVSMP80A01H000G","verdict":"diverso","reading":null,)"
                  R"("formal":{"passes":false,"position":13,"lastPosition":15,)"
                  R"("reason":"il numero del codice catastale è 000"},"parts":[],)"
                  R"("declaredPlace":null})",
              }));
    EXPECT_EQ(run.exitCode, 1);
}

}  // namespace
}  // namespace velmoro::testing
