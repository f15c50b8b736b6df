// The batch commands run as a program: confronta, varianti -, real CSV, the
// standard input and the arguments' encodings.
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/wait.h>
#endif

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "register/sample_database.h"
#include "rules/code_body.h"
#include "run_tool.h"

namespace velmoro::testing {
namespace {

using namespace std::string_literals;

constexpr std::string_view Person = "PROVA;ESEMPIO;01/01/1980;M;ROMA;";
constexpr std::string_view NotACode =
    "riga non leggibile: servono i 16 caratteri del codice fiscale, lettere e cifre";

// confronta: one row and what the tool appends to it.
struct CompareRowCase {
    const char* what;
    std::string row;
    std::string appended;  // computed code;verdict
    int exitCode;
};

void PrintTo(const CompareRowCase& c, std::ostream* os) {
    *os << c.what;
}

class CompareRowTest : public CliTest, public ::testing::WithParamInterface<CompareRowCase> {};

TEST_P(CompareRowTest, AppendsTheComputedCodeAndTheVerdict) {
    const CompareRowCase& c = GetParam();
    const ToolRun run = Run({"confronta", "--csv", "-"}, c.row + "\n");
    EXPECT_EQ(run.out, c.row + ";" + c.appended + "\n");
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.err, "");
}

std::string Declaring(std::string code) {
    return std::string(Person) + code;
}

INSTANTIATE_TEST_SUITE_P(
    Confronta, CompareRowTest,
    ::testing::Values(
        CompareRowCase{"SameCode", Declaring("PRVSMP80A01H501R"), "PRVSMP80A01H501R;coincide", 0},
        CompareRowCase{"LowerCaseCode", Declaring("prvsmp80a01h501r"), "PRVSMP80A01H501R;coincide",
                       0},
        CompareRowCase{"BlanksAfterTheCode", Declaring("PRVSMP80A01H501R  "),
                       "PRVSMP80A01H501R;coincide", 0},
        CompareRowCase{"Variant", Declaring("PRVSMP80A01H50MJ"), "PRVSMP80A01H501R;omocodia", 0},
        CompareRowCase{"VariantEverywhere", Declaring("PRVSMPULALMHRLMA"),
                       "PRVSMP80A01H501R;omocodia", 0},
        CompareRowCase{"CheckCharacter", Declaring("PRVSMP80A01H501S"),
                       "PRVSMP80A01H501R;diverso: controllo", 1},
        CompareRowCase{"Surname", Declaring("PRXSMP80A01H501R"),
                       "PRVSMP80A01H501R;diverso: cognome", 1},
        CompareRowCase{"Name", Declaring("PRVSXP80A01H501R"), "PRVSMP80A01H501R;diverso: nome", 1},
        CompareRowCase{"Date", Declaring("PRVSMP81A01H501R"), "PRVSMP80A01H501R;diverso: data", 1},
        CompareRowCase{"Sex", Declaring("PRVSMP80A41H501R"), "PRVSMP80A01H501R;diverso: sesso", 1},
        CompareRowCase{"PlaceNamesTheDeclaredPlace", Declaring("PRVSMP80A01A074R"),
                       "PRVSMP80A01H501R;diverso: comune (AGLIE')", 1},
        CompareRowCase{"PlaceTheRegisterDoesNotHold", Declaring("PRVSMP80A01Z404R"),
                       "PRVSMP80A01H501R;diverso: comune (Z404 non presente nell'archivio)", 1},
        CompareRowCase{"VariantWithOneWrongCharacter", Declaring("PRXSMP80A01H50MJ"),
                       "PRVSMP80A01H501R;diverso: cognome", 1},
        CompareRowCase{"SeveralParts", Declaring("RSSMRA80A01A074U"),
                       "PRVSMP80A01H501R;diverso: cognome, nome, comune (AGLIE'), controllo", 1},
        CompareRowCase{"PlaceNotFound", "PROVA;ESEMPIO;01/01/1980;M;MILANO;PRVSMP80A01H501R",
                       ";comune non trovato nell'archivio", 1},
        CompareRowCase{"InvalidFields", ";ESEMPIO;01/01/1980;X;ROMA;PRVSMP80A01H501R",
                       ";campi non validi: cognome, sesso", 1},
        CompareRowCase{"PlaceAmbiguous", "PROVA;ESEMPIO;01/01/1980;M;SAN MARCO;PRVSMP80A01H501R",
                       ";Errore! non ci possono essere più comuni con lo stesso nome.", 1},
        CompareRowCase{"DeclaredCodeTooShort", Declaring("PRVSMP80A01H501"),
                       ";codice dichiarato non valido: servono 16 caratteri", 1},
        CompareRowCase{"DeclaredCodeMissing", Declaring(""),
                       ";codice dichiarato non valido: servono 16 caratteri", 1},
        CompareRowCase{"FiveFields", "PROVA;ESEMPIO;01/01/1980;M;ROMA",
                       ";riga non leggibile: servono 6 campi, ce ne sono 5", 1}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(CliTest, CompareKeepsTheHeaderTheSeparatorAndQuotesWhatNeedsIt) {
    const auto csv = folder / "dipendenti.csv";
    WriteBytes(csv,
               "cognome,nome,datanasc,sesso,comune,codice\r\n"
               "PROVA,ESEMPIO,01/01/1980,M,ROMA,PRVSMP80A01H50MJ\r\n"
               "\"PROVA, DETTO\",ESEMPIO,01/01/1980,M,ROMA,RSSMRA80A01A074U\r\n");
    const ToolRun run = Run({"confronta", "--csv", csv.string()});
    EXPECT_EQ(run.out,
              "cognome,nome,datanasc,sesso,comune,codice,codice calcolato,esito\r\n"
              "PROVA,ESEMPIO,01/01/1980,M,ROMA,PRVSMP80A01H50MJ,PRVSMP80A01H501R,omocodia\r\n"
              "\"PROVA, DETTO\",ESEMPIO,01/01/1980,M,ROMA,RSSMRA80A01A074U,PRVSMP80A01H501R,"
              "\"diverso: cognome, nome, comune (AGLIE'), controllo\"\r\n");
    EXPECT_EQ(run.exitCode, 1);
}

TEST_F(CliTest, CompareOfRowsThatAllAgreeExitsWith0) {
    const ToolRun run =
        Run({"confronta", "--csv", "-"}, "cognome;nome;datanasc;sesso;comune;codice\n" +
                                             Declaring("PRVSMP80A01H501R") + "\n" +
                                             Declaring("PRVSMP80A01HR0ME") + "\n");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(Lines(run.out).size(), 3u);
}

TEST_F(CliTest, CompareJsonGivesOneObjectARowWithItsFields) {
    const ToolRun run =
        Run({"confronta", "--csv", "-", "--json"},
            "cognome;nome;datanasc;sesso;comune;codice\n" + Declaring("prvsmp80a01h501r") + "\n" +
                Declaring("PRVSMP80A01H50MJ") + "\n" + Declaring("PRVSMP80A41A074R") + "\n" +
                "PROVA;ESEMPIO;31/02/1980;M;ROMA;PRVSMP80A01H501R\n" +
                Declaring("PRVSMP80A01H501RXX") + "\n");
    EXPECT_EQ(Lines(run.out),
              (std::vector<std::string>{
                  "{\"row\":2,\"code\":\"PRVSMP80A01H501R\",\"birthDate\":\"1980-01-01\","
                  "\"computedCode\":\"PRVSMP80A01H501R\",\"verdict\":\"coincide\",\"reading\":null,"
                  "\"formal\":{\"passes\":true},\"parts\":[],"
                  "\"declaredPlace\":null}",
                  "{\"row\":3,\"code\":\"PRVSMP80A01H50MJ\",\"birthDate\":\"1980-01-01\","
                  "\"computedCode\":\"PRVSMP80A01H501R\",\"verdict\":\"omocodia\",\"reading\":null,"
                  "\"formal\":{\"passes\":true},\"parts\":[],"
                  "\"declaredPlace\":null}",
                  "{\"row\":4,\"code\":\"PRVSMP80A41A074R\",\"birthDate\":\"1980-01-01\","
                  "\"computedCode\":\"PRVSMP80A01H501R\",\"verdict\":\"diverso\",\"reading\":null,"
                  "\"formal\":{\"passes\":true},"
                  "\"parts\":[\"sesso\",\"comune\"],\"declaredPlace\":\"AGLIE'\"}",
                  "{\"row\":5,\"input\":\"PROVA;ESEMPIO;31/02/1980;M;ROMA;PRVSMP80A01H501R\","
                  "\"code\":\"PRVSMP80A01H501R\",\"birthDate\":null,"
                  "\"error\":\"campi non validi: datanasc\"}",
                  "{\"row\":6,\"input\":\"PROVA;ESEMPIO;01/01/1980;M;ROMA;PRVSMP80A01H501RXX\","
                  "\"code\":null,\"birthDate\":\"1980-01-01\","
                  "\"error\":\"codice dichiarato non valido: servono 16 caratteri\"}",
              }));
    EXPECT_EQ(run.exitCode, 1);
}

TEST(CompareDatedTest, NamesTheDeclaredPlaceAsItWasOnTheBirthDate) {
    // A001 was ABANO until 1924 and ABANO TERME since.
    TemporaryFolder folder;
    const auto dataFile = folder / "comuni.db";
    WriteDatedDataFile(dataFile, {{"ROMA", "RM", "H501", "", ""},
                                  {"ABANO", "PD", "A001", "1866-11-19", "1924-11-13"},
                                  {"ABANO TERME", "PD", "A001", "1924-11-14", ""}});
    const ToolRun run = RunTool({"--dati", dataFile.string(), "confronta", "--csv", "-"},
                                "PROVA;ESEMPIO;01/01/1920;M;ROMA;PRVSMP20A01A001V\n"
                                "PROVA;ESEMPIO;01/01/1980;M;ROMA;PRVSMP80A01A001V\n");
    EXPECT_EQ(Lines(run.out), (std::vector<std::string>{
                                  "PROVA;ESEMPIO;01/01/1920;M;ROMA;PRVSMP20A01A001V;"
                                  "PRVSMP20A01H501D;diverso: comune (ABANO), controllo",
                                  "PROVA;ESEMPIO;01/01/1980;M;ROMA;PRVSMP80A01A001V;"
                                  "PRVSMP80A01H501R;diverso: comune (ABANO TERME), controllo",
                              }))
        << run.err;
}

// varianti -: one line of 128 variants for each input line.
struct VariantsLineCase {
    const char* what;
    std::string line;
    bool read;  // the line is a code or a body
};

void PrintTo(const VariantsLineCase& c, std::ostream* os) {
    *os << c.what;
}

class VariantsLineTest : public ::testing::TestWithParam<VariantsLineCase> {};

// The 128 variants of the worked example's body, joined by ";".
std::string ExampleVariants() {
    const ToolRun run = RunTool({"varianti", "PRVSMP80A01H501"});
    std::string joined;
    for (const std::string& line : Lines(run.out)) {
        joined += (joined.empty() ? "" : ";") + line;
    }
    return joined;
}

TEST_P(VariantsLineTest, GivesThePersonsVariantsOrReportsTheLine) {
    const VariantsLineCase& c = GetParam();
    const ToolRun run = RunTool({"varianti", "-"}, c.line + "\nPRVSMP80A01H501R\n");
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 2u) << run.out;
    if (c.read) {
        EXPECT_EQ(lines[0], ExampleVariants());
    } else {
        EXPECT_EQ(lines[0], c.line +
                                ";riga non leggibile: servono i 15 o 16 caratteri del codice "
                                "fiscale, lettere e cifre");
    }
    EXPECT_EQ(lines[1], ExampleVariants());
    EXPECT_EQ(run.exitCode, c.read ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    VariantiBatch, VariantsLineTest,
    ::testing::Values(VariantsLineCase{"Code", "PRVSMP80A01H501R", true},
                      VariantsLineCase{"Body", "PRVSMP80A01H501", true},
                      VariantsLineCase{"LowerCase", "prvsmp80a01h501r", true},
                      VariantsLineCase{"BlanksAfterIt", "PRVSMP80A01H501R \t", true},
                      VariantsLineCase{"OmocodiaCodeIsBroughtBackToItsPlainForm",
                                       "PRVSMP80A01H50MJ", true},
                      VariantsLineCase{"EveryLetterBroughtBack", "PRVSMPULALMHRLMA", true},
                      VariantsLineCase{"OmocodiaBody", "PRVSMPULALMHRLM", true},
                      VariantsLineCase{"QuotedCode", "\"PRVSMP80A01H501R\"", true},
                      VariantsLineCase{"TooShort", "PRVSMP80A01H50", false},
                      VariantsLineCase{"TooLong", "PRVSMP80A01H501RX", false},
                      VariantsLineCase{"NotLettersAndDigits", "PRVSMP80A01H5-1R", false},
                      VariantsLineCase{"NotACodeAtAll", "hello; world!!!!", false},
                      VariantsLineCase{"BlankInside", "PRVSMP80A 1H501R", false}),
    [](const auto& info) { return std::string(info.param.what); });

// Spreadsheets on old Macintosh systems end lines with a carriage return
// alone; each line is a row, and the results keep the line ends.
struct LineEndCase {
    const char* what;
    std::string input;
    std::string output;
};

void PrintTo(const LineEndCase& c, std::ostream* os) {
    *os << c.what;
}

class LineEndTest : public ::testing::TestWithParam<LineEndCase> {};

TEST_P(LineEndTest, EachLineIsARow) {
    const ToolRun run = RunTool({"calcola", "--csv", "-"}, GetParam().input);
    EXPECT_EQ(run.out, GetParam().output);
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Batch, LineEndTest,
    ::testing::Values(
        LineEndCase{"CarriageReturns",
                    "cognome;nome;datanasc;sesso;comune\rROSSI;MARIO;01/01/1980;M;ROMA\r"
                    "PROVA;ESEMPIO;01/01/1980;M;ROMA\r",
                    "cognome;nome;datanasc;sesso;comune;codice\r"
                    "ROSSI;MARIO;01/01/1980;M;ROMA;RSSMRA80A01H501U\r"
                    "PROVA;ESEMPIO;01/01/1980;M;ROMA;PRVSMP80A01H501R\r"},
        LineEndCase{"CarriageReturnsWithoutALastOne",
                    "ROSSI;MARIO;01/01/1980;M;ROMA\rPROVA;ESEMPIO;01/01/1980;M;ROMA",
                    "ROSSI;MARIO;01/01/1980;M;ROMA;RSSMRA80A01H501U\r"
                    "PROVA;ESEMPIO;01/01/1980;M;ROMA;PRVSMP80A01H501R\r"},
        LineEndCase{"CarriageReturnAfterTheOnlyLine", "ROSSI;MARIO;01/01/1980;M;ROMA\r",
                    "ROSSI;MARIO;01/01/1980;M;ROMA;RSSMRA80A01H501U\r"},
        LineEndCase{"QuotedCellOverTwoLines",
                    "\"ROSSI\r\";MARIO;01/01/1980;M;ROMA\rPROVA;ESEMPIO;01/01/1980;M;ROMA\r",
                    "\"ROSSI\r\";MARIO;01/01/1980;M;ROMA;RSSMRA80A01H501U\r"
                    "PROVA;ESEMPIO;01/01/1980;M;ROMA;PRVSMP80A01H501R\r"},
        LineEndCase{"TheFirstLinesEndIsEveryRowsEnd",
                    "ROSSI;MARIO;01/01/1980;M;ROMA\r\nPROVA;ESEMPIO;01/01/1980;M;ROMA\n"
                    "PROVA;ESEMPIO;01/01/1980;M;ROMA\r",
                    "ROSSI;MARIO;01/01/1980;M;ROMA;RSSMRA80A01H501U\r\n"
                    "PROVA;ESEMPIO;01/01/1980;M;ROMA;PRVSMP80A01H501R\r\n"
                    "PROVA;ESEMPIO;01/01/1980;M;ROMA;PRVSMP80A01H501R\r\n"},
        LineEndCase{
            "BlankLinesAreSkipped",
            "\nROSSI;MARIO;01/01/1980;M;ROMA\n\n  \n;;;;\nPROVA;ESEMPIO;01/01/1980;M;ROMA\n\n",
            "ROSSI;MARIO;01/01/1980;M;ROMA;RSSMRA80A01H501U\n"
            "PROVA;ESEMPIO;01/01/1980;M;ROMA;PRVSMP80A01H501R\n"},
        LineEndCase{"CarriageReturnsAndLineFeeds",
                    "ROSSI;MARIO;01/01/1980;M;ROMA\r\nPROVA;ESEMPIO;01/01/1980;M;ROMA\r\n",
                    "ROSSI;MARIO;01/01/1980;M;ROMA;RSSMRA80A01H501U\r\n"
                    "PROVA;ESEMPIO;01/01/1980;M;ROMA;PRVSMP80A01H501R\r\n"}),
    [](const auto& info) { return std::string(info.param.what); });

// A long list of codes is verified in runs of lines written in blocks: each
// line gets the verdict it gets in a list of a few lines, wherever it falls
// in a run or a block. The lines of nine kinds (right, wrong, omocodia, lower
// case, an unknown place, 29 February, a place of several periods, one of a
// hundred years earlier, cells too long for a record of their own) come over and
// over, nine not dividing any run's or block's length.
struct LongListCase {
    const char* what;
    std::string lineEnd;
};

class LongListTest : public ::testing::TestWithParam<LongListCase> {};

TEST_P(LongListTest, EachLineGetsTheVerdictItGetsInAShortList) {
    const std::string& end = GetParam().lineEnd;
    std::string few;
    for (const char* code : {"PRVSMP80A01H501R", "PRVSMP80A01H501X", "PRVSMP80A01H50MJ",
                             "prvsmp95A41A022Q", "PRVSMP80A01Z998A", "PRVSMP80B29H501A",
                             "PRVSMP10A01B508L", "PRVSMP20A01A036C", "PRVSMP10A01H845V"}) {
        few += code + end;
    }
    const ToolRun shortList = RunTool({"verifica", "-"}, few);
    ASSERT_EQ(shortList.exitCode, 1) << shortList.err;
    for (const std::string line : {"PRVSMP80A01H50MJ;omocodia;M;01/01/80;H501;ROMA;RM",
                                   "PRVSMP20A01A036C;corretto;M;01/01/20;A036;ACQUALUNGA;BS",
                                   "PRVSMP10A01H845V;corretto;M;01/01/10;H845;"
                                   "SAN FLORIANO DEL COLLIO-STEVERJAN;GO"}) {
        ASSERT_NE(shortList.out.find(line + end), std::string::npos) << shortList.out;
    }
    constexpr int Times = 3000;
    std::string many;
    std::string expected;
    for (int i = 0; i < Times; ++i) {
        many += few;
        expected += shortList.out;
    }
    const ToolRun longList = RunTool({"verifica", "-"}, many);
    EXPECT_EQ(longList.exitCode, shortList.exitCode);
    EXPECT_EQ(longList.err, shortList.err);
    ASSERT_EQ(longList.out.size(), expected.size());
    EXPECT_TRUE(longList.out == expected);
}

INSTANTIATE_TEST_SUITE_P(Batch, LongListTest,
                         ::testing::Values(LongListCase{"LineFeeds", "\n"},
                                           LongListCase{"CarriageReturnsAndLineFeeds", "\r\n"},
                                           LongListCase{"CarriageReturns", "\r"}),
                         [](const auto& info) { return std::string(info.param.what); });

// Places of names long enough to fill much of a block of verdicts, among
// short ones at uneven gaps: every line is written whole, wherever the long
// ones fall in a group of lines or in the block.
TEST(LongCellsListTest, LongPlacesAmongShortOnesLeaveRoomForTheRest) {
    TemporaryFolder folder;
    const auto dataFile = folder / "comuni.db";
    std::vector<StoredRow> rows = {{"ROMA", "RM", "H501"}};
    std::vector<std::string> codes = {"PRVSMP80A01H501R"};
    std::vector<std::string> verdicts = {"PRVSMP80A01H501R;corretto;M;01/01/80;H501;ROMA;RM\n"};
    for (int i = 1; i <= 9; ++i) {
        const std::string placeCode = "B00" + std::to_string(i);
        const std::string name(static_cast<std::size_t>(1500 + 431 * i), 'L');
        rows.push_back({name, "XX", placeCode});
        const std::string body = "PRVSMP80A01" + placeCode;
        codes.push_back(body + rules::CheckCharacter(body));
        verdicts.push_back(codes.back() + ";corretto;M;01/01/80;" + placeCode + ";" + name +
                           ";XX\n");
    }
    WriteDataFile(dataFile, rows);
    std::string input;
    std::string expected;
    for (std::size_t line = 0; line < 12000; ++line) {
        const std::size_t which = line * 7919 % 23 == 0 ? 1 + line % 9 : 0;
        input += codes[which] + "\n";
        expected += verdicts[which];
    }
    const ToolRun run = RunTool({"--dati", dataFile.string(), "verifica", "-"}, input);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    ASSERT_EQ(run.out.size(), expected.size());
    EXPECT_TRUE(run.out == expected);
}

// A list of codes saved from a spreadsheet starts with its column name.
struct CodeListHeaderCase {
    const char* what;
    std::vector<std::string> arguments;
    std::string input;
    std::string firstLine;  // what the header line gives; empty: nothing
};

void PrintTo(const CodeListHeaderCase& c, std::ostream* os) {
    *os << c.what;
}

class CodeListHeaderTest : public ::testing::TestWithParam<CodeListHeaderCase> {};

TEST_P(CodeListHeaderTest, TheColumnNameIsNoCode) {
    const CodeListHeaderCase& c = GetParam();
    const ToolRun run = RunTool(c.arguments, c.input);
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), c.firstLine.empty() ? 1u : 2u) << run.out;
    if (!c.firstLine.empty()) {
        EXPECT_EQ(lines[0], c.firstLine);
    }
    // The code's own result follows.
    const bool json = c.arguments.back() == "--json";
    const std::string result = !json                          ? "PRVSMP80A01H501R;"
                               : c.arguments[0] == "verifica" ? "{\"code\":\"PRVSMP80A01H501R\""
                                                              : "[\"PRVSMP80A01H501R\"";
    EXPECT_EQ(lines.back().substr(0, result.size()), result) << run.out;
    EXPECT_EQ(run.exitCode, 0) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Batch, CodeListHeaderTest,
    ::testing::Values(
        CodeListHeaderCase{"Verifica",
                           {"verifica", "-"},
                           "Codice fiscale\nPRVSMP80A01H501R\n",
                           "Codice fiscale;esito;sesso;data;codice catastale;comune;provincia"},
        CodeListHeaderCase{"VerificaQuoted",
                           {"verifica", "-"},
                           "\"CODICE\"\r\nPRVSMP80A01H501R\r\n",
                           "CODICE;esito;sesso;data;codice catastale;comune;provincia\r"},
        CodeListHeaderCase{
            "VerificaJson", {"verifica", "-", "--json"}, "codice\nPRVSMP80A01H501R\n", ""},
        CodeListHeaderCase{"Varianti", {"varianti", "-"}, "Codice\nPRVSMP80A01H501R\n", "Codice"},
        CodeListHeaderCase{
            "VariantiJson", {"varianti", "-", "--json"}, "codice\nPRVSMP80A01H501R\n", ""}),
    [](const auto& info) { return std::string(info.param.what); });

// Only the first line can be the column name.
TEST(CodeListHeaderTest, ALaterLineReadingCodiceIsAWrongCode) {
    const ToolRun run = RunTool({"verifica", "-"}, "PRVSMP80A01H501R\nCODICE0000000000\n");
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 2u) << run.out;
    EXPECT_EQ(lines[1].substr(0, 24), "CODICE0000000000;errato;");
    EXPECT_EQ(run.exitCode, 1);
}

TEST(VariantsTest, AnOmocodiaCodeGivesThePersonsVariants) {
    EXPECT_EQ(RunTool({"varianti", "PRVSMP80A01H50MJ"}).out,
              RunTool({"varianti", "PRVSMP80A01H501R"}).out);
}

TEST(VariantsTest, BatchKeepsTheSeparatorLineEndsAndByteOrderMark) {
    const ToolRun run = RunTool({"varianti", "-"}, "\xEF\xBB\xBFPRVSMP80A01H501\r\n");
    std::string expected = ExampleVariants();
    ASSERT_EQ(run.out, "\xEF\xBB\xBF" + expected + "\r\n");
}

TEST(VariantsTest, BatchJsonGivesOneArrayALineAndAnObjectForABadLine) {
    const ToolRun run = RunTool({"varianti", "-", "--json"}, "PRVSMP80A01H50MJ\nXYZ\n");
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 2u);
    std::string expected = "[";
    for (const std::string& code : Lines(RunTool({"varianti", "PRVSMP80A01H501"}).out)) {
        expected += (expected.size() > 1 ? ",\"" : "\"") + code + "\"";
    }
    EXPECT_EQ(lines[0], expected + "]");
    EXPECT_EQ(lines[1],
              "{\"row\":2,\"input\":\"XYZ\",\"code\":null,\"birthDate\":null,\"error\":\"riga non "
              "leggibile: servono i 15 o 16 caratteri del codice fiscale, lettere e cifre\"}");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(RunTool({"varianti", "PRVSMP80A01H501", "--json"}).out, expected + "]\n");
}

// Real CSV in calcola --csv: what the reader takes and how the row comes back.
struct CsvRowsCase {
    const char* what;
    std::string input;
    std::string output;
};

void PrintTo(const CsvRowsCase& c, std::ostream* os) {
    *os << c.what;
}

class CsvRowsTest : public CliTest, public ::testing::WithParamInterface<CsvRowsCase> {};

TEST_P(CsvRowsTest, ComputesEachRowAndWritesItBackAsCsv) {
    const ToolRun run = Run({"calcola", "--csv", "-"}, GetParam().input);
    EXPECT_EQ(run.out, GetParam().output);
    EXPECT_EQ(run.exitCode, 0) << run.out;
}

INSTANTIATE_TEST_SUITE_P(
    Csv, CsvRowsTest,
    ::testing::Values(
        CsvRowsCase{"QuotedCells", "\"PROVA\";\"ESEMPIO\";\"01/01/1980\";\"M\";\"ROMA\"\n",
                    "PROVA;ESEMPIO;01/01/1980;M;ROMA;PRVSMP80A01H501R\n"},
        CsvRowsCase{"SeparatorInsideACellStaysQuoted", "\"PROVA;\";ESEMPIO;01/01/1980;M;ROMA\n",
                    "\"PROVA;\";ESEMPIO;01/01/1980;M;ROMA;PRVSMP80A01H501R\n"},
        CsvRowsCase{"DoubledQuote", "\"PRO\"\"VA\";ESEMPIO;01/01/1980;M;ROMA\n",
                    "\"PRO\"\"VA\";ESEMPIO;01/01/1980;M;ROMA;PRVSMP80A01H501R\n"},
        CsvRowsCase{
            "LineBreakInsideACell",
            "\"PROVA\n\";ESEMPIO;01/01/1980;M;\"\r\nROMA\"\nPROVA;ESEMPIO;01/01/1980;M;ROMA\n",
            "\"PROVA\n\";ESEMPIO;01/01/1980;M;\"\r\nROMA\";PRVSMP80A01H501R\n"
            "PROVA;ESEMPIO;01/01/1980;M;ROMA;PRVSMP80A01H501R\n"},
        CsvRowsCase{"CommaSeparated",
                    "cognome,nome,datanasc,sesso,comune\nPROVA,ESEMPIO,01/01/1980,M,ROMA\n",
                    "cognome,nome,datanasc,sesso,comune,codice\n"
                    "PROVA,ESEMPIO,01/01/1980,M,ROMA,PRVSMP80A01H501R\n"},
        CsvRowsCase{"SemicolonInsideACommaFile",
                    "cognome,nome,datanasc,sesso,comune\nPROVA;X,ESEMPIO,01/01/1980,M,ROMA\n",
                    "cognome,nome,datanasc,sesso,comune,codice\n"
                    "PROVA;X,ESEMPIO,01/01/1980,M,ROMA,PRVSMP80A01H501R\n"},
        CsvRowsCase{"BothInTheFirstLineIsSemicolon", "PROVA,X;ESEMPIO;01/01/1980;M;ROMA\n",
                    "PROVA,X;ESEMPIO;01/01/1980;M;ROMA;PRVSMP80A01H501R\n"},
        CsvRowsCase{"TabSeparated", "PROVA\tESEMPIO\t01/01/1980\tM\tROMA\n",
                    "PROVA\tESEMPIO\t01/01/1980\tM\tROMA\tPRVSMP80A01H501R\n"},
        CsvRowsCase{"CrLfKept", "PROVA;ESEMPIO;01/01/1980;M;ROMA\r\n",
                    "PROVA;ESEMPIO;01/01/1980;M;ROMA;PRVSMP80A01H501R\r\n"},
        CsvRowsCase{"LastLineWithoutEndTakesTheOneBefore",
                    "PROVA;ESEMPIO;01/01/1980;M;ROMA\r\nPROVA;ESEMPIO;01/01/1980;M;ROMA",
                    "PROVA;ESEMPIO;01/01/1980;M;ROMA;PRVSMP80A01H501R\r\n"
                    "PROVA;ESEMPIO;01/01/1980;M;ROMA;PRVSMP80A01H501R\r\n"},
        CsvRowsCase{"ByteOrderMarkKept", "\xEF\xBB\xBFPROVA;ESEMPIO;01/01/1980;M;ROMA\n",
                    "\xEF\xBB\xBFPROVA;ESEMPIO;01/01/1980;M;ROMA;PRVSMP80A01H501R\n"},
        CsvRowsCase{"Windows1252WrittenInUtf8", "PROVA;ESEMPIO;01/01/1980;M;AGLI\xC8\n",
                    "PROVA;ESEMPIO;01/01/1980;M;AGLIÈ;PRVSMP80A01A074O\n"},
        CsvRowsCase{"EmptyCellsAfterTheFifthInQuotes", "PROVA;ESEMPIO;01/01/1980;M;ROMA;\"\";\n",
                    "PROVA;ESEMPIO;01/01/1980;M;ROMA;PRVSMP80A01H501R\n"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(CliTest, CsvFailureTextIsQuotedWhenItHoldsTheSeparator) {
    const ToolRun run = Run({"calcola", "--csv", "-"}, ",,01/01/1980,M,ROMA\n");
    EXPECT_EQ(run.out, ",,01/01/1980,M,ROMA,\"campi non validi: cognome, nome\"\n");
    EXPECT_EQ(run.exitCode, 1);
}

// Every batch command: an empty input, a standard input not open, an input
// that cannot be read.
struct BatchCommandCase {
    const char* what;
    std::vector<std::string> arguments;  // reading the standard input
};

void PrintTo(const BatchCommandCase& c, std::ostream* os) {
    *os << c.what;
}

class BatchInputTest : public CliTest, public ::testing::WithParamInterface<BatchCommandCase> {
  protected:
    std::vector<std::string> Arguments() const { return OnDataFile(GetParam().arguments); }
};

TEST_P(BatchInputTest, AnEmptyInputGivesNoOutputAndExit0) {
    const ToolRun run = RunTool(Arguments(), "");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
}

// Spreadsheets save an empty sheet as "CSV UTF-8" as its byte order mark alone.
TEST_P(BatchInputTest, AByteOrderMarkAloneIsAnEmptyInput) {
    const ToolRun run = RunTool(Arguments(), "\xEF\xBB\xBF");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
}

// Spreadsheets' "Unicode text" is UTF-16; its rows are refused, not garbled.
TEST_P(BatchInputTest, AnInputInUtf16IsRefusedWith66) {
    for (const std::string byteOrderMark : {"\xFF\xFE", "\xFE\xFF"}) {
        const ToolRun run = RunTool(Arguments(), byteOrderMark + std::string("R\0S\0\n\0", 6));
        EXPECT_EQ(run.exitCode, 66);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err,
                  "impossibile leggere lo standard input: è in UTF-16 (testo Unicode): salvatelo "
                  "come CSV, in UTF-8 o nella codifica di Windows\n");
    }
}

// Without a byte order mark too, and in UTF-32.
TEST_P(BatchInputTest, AnInputInUtf16OrUtf32WithoutAByteOrderMarkIsRefusedWith66) {
    struct Wide {
        std::string bytes;
        std::string name;
    };
    for (const Wide& wide : {Wide{std::string("R\0S\0\n\0", 6), "UTF-16"},
                             Wide{std::string("\0R\0S\0\n", 6), "UTF-16"},
                             Wide{std::string("R\0\0\0\n\0\0\0", 8), "UTF-32"},
                             Wide{std::string("\xFF\xFE\0\0R\0\0\0", 8), "UTF-32"},
                             Wide{std::string("\0\0\0R\0\0\0\n", 8), "UTF-32"}}) {
        const ToolRun run = RunTool(Arguments(), wide.bytes);
        EXPECT_EQ(run.exitCode, 66) << wide.name;
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "impossibile leggere lo standard input: è in " + wide.name +
                               " (testo Unicode): salvatelo come CSV, in UTF-8 o nella codifica "
                               "di Windows\n");
    }
}

TEST_P(BatchInputTest, BlankLinesGiveNothingAndExit0) {
    const ToolRun run = RunTool(Arguments(), "\n\r\n  \n\t\n;;\n\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
}

TEST_P(BatchInputTest, AStandardInputNotOpenExitsWith66) {
    const ToolRun run = RunToolWithoutInput(Arguments());
    EXPECT_EQ(run.exitCode, 66);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("impossibile leggere lo standard input"), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Batch, BatchInputTest,
    ::testing::Values(BatchCommandCase{"Calcola", {"calcola", "--csv", "-"}},
                      BatchCommandCase{"Confronta", {"confronta", "--csv", "-"}},
                      BatchCommandCase{"ConfrontaJson", {"confronta", "--csv", "-", "--json"}},
                      BatchCommandCase{"Verifica", {"verifica", "-"}},
                      BatchCommandCase{"VerificaJson", {"verifica", "-", "--json"}},
                      BatchCommandCase{"Varianti", {"varianti", "-"}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(CliTest, AnInputThatCannotBeReadExitsWith66) {
    for (const std::string command : {"calcola", "confronta"}) {
        const ToolRun run = Run({command, "--csv", folder.Path().string()});
        EXPECT_EQ(run.exitCode, 66) << command;
        EXPECT_NE(run.err.find("impossibile leggere il file"), std::string::npos) << run.err;
    }
}

// The reason an input cannot be read is said in Italian.
TEST_F(CliTest, AnInputThatCannotBeReadSaysWhyInItalian) {
    const std::string missing = (folder / "manca.csv").string();
    const ToolRun absent = Run({"calcola", "--csv", missing});
    EXPECT_EQ(absent.exitCode, 66);
    EXPECT_EQ(absent.err, "impossibile leggere il file " + missing + ": il file non esiste\n");
#ifndef _WIN32  // Windows refuses to open a folder, with another reason
    const ToolRun folderGiven = Run({"confronta", "--csv", folder.Path().string()});
    EXPECT_EQ(folderGiven.exitCode, 66);
    EXPECT_EQ(folderGiven.err, "impossibile leggere il file " + folder.Path().string() +
                                   ": è una cartella, non un file\n");
#endif
    const ToolRun notOpen = RunToolWithoutInput(OnDataFile({"verifica", "-"}));
    EXPECT_EQ(notOpen.err, "impossibile leggere lo standard input: non è aperto\n");
}

// A full disk is /dev/full, which Windows lacks.
#ifndef _WIN32
// Results that cannot be written: exit 74, for one result and for a batch.
TEST_F(CliTest, ResultsThatCannotBeWrittenExitWith74) {
    if (!std::filesystem::exists("/dev/full")) {
        GTEST_SKIP() << "no /dev/full here";
    }
    const auto input = folder / "codici.txt";
    std::string codes;
    for (int i = 0; i < 5000; ++i) {
        codes += "PRVSMP80A01H501R\n";
    }
    WriteBytes(input, codes);
    const std::string tool = std::string(VELMORO_CLI_PATH) + " --dati '" + dataFile.string() + "' ";
    for (const std::string& command : std::vector<std::string>{
             "iva 12345678903", "varianti - < '" + input.string() + "'",
             "verifica - < '" + input.string() + "'", "confronta --csv '" + input.string() + "'"}) {
        const int status = std::system((tool + command + " > /dev/full 2> /dev/null").c_str());
        ASSERT_TRUE(WIFEXITED(status)) << command;
        EXPECT_EQ(WEXITSTATUS(status), 74) << command;
    }
}
#endif

// Arguments that are no UTF-8 are read in the Windows code page.
TEST_F(CliTest, ArgumentsInTheWindowsCodePageAreReadAsSuch) {
    const ToolRun computed = Run({"calcola", "--cognome", "D\xC8", "--nome", "NICOL\xD2", "--data",
                                  "01/01/1980", "--sesso", "M", "--comune", "AGLI\xC8"});
    EXPECT_EQ(computed.out, "DEXNCL80A01A074Y\n");
    EXPECT_EQ(computed.exitCode, 0) << computed.err;

    const ToolRun verified = Run({"verifica", "\xC0RVSMP80A01H501R", "--json"});
    EXPECT_NE(verified.out.find("\"code\":\"ÀRVSMP80A01H501R\""), std::string::npos)
        << verified.out;
    EXPECT_NE(verified.out.find("\"surnameShown\":\".À.R.V.\""), std::string::npos) << verified.out;
}

// verifica -: the cells of each line, quoted where the file's separator or a
// quote needs it, in UTF-8, for codes and place names of every kind.
struct VerifyCellsCase {
    const char* what;
    std::string input;
    std::string output;
};

void PrintTo(const VerifyCellsCase& c, std::ostream* os) {
    *os << c.what;
}

class VerifyCellsTest : public ::testing::TestWithParam<VerifyCellsCase> {
  protected:
    void SetUp() override {
        WriteDataFile(dataFile, {{"ROMA", "RM", "H501"},
                                 {"BOLZANO, BOZEN", "BZ", "A952"},
                                 {"CASA \"NUOVA\"", "XX", "B001"},
                                 {"CURAÇAO", "EE", "Z999"},
                                 {"PUNTO;VIRGOLA", "PV", "C001"}});
    }

    TemporaryFolder folder;
    std::filesystem::path dataFile = folder / "comuni.db";
};

TEST_P(VerifyCellsTest, QuotesTheCellsThatNeedItForTheFilesSeparator) {
    const ToolRun run = RunTool({"--dati", dataFile.string(), "verifica", "-"}, GetParam().input);
    EXPECT_EQ(run.out, GetParam().output);
    EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Verifica, VerifyCellsTest,
    ::testing::Values(
        VerifyCellsCase{"PlaceNamesUnderSemicolons",
                        "PRVSMP80A01H501R\nPRVSMP80A01A952C\nPRVSMP80A01B001Z\n"
                        "PRVSMP80A01Z999V\nPRVSMP80A01C001A\n",
                        "PRVSMP80A01H501R;corretto;M;01/01/80;H501;ROMA;RM\n"
                        "PRVSMP80A01A952C;corretto;M;01/01/80;A952;BOLZANO, BOZEN;BZ\n"
                        "PRVSMP80A01B001Z;corretto;M;01/01/80;B001;\"CASA \"\"NUOVA\"\"\";XX\n"
                        "PRVSMP80A01Z999V;corretto;M;01/01/80;Z999;CURAÇAO;EE\n"
                        "PRVSMP80A01C001A;corretto;M;01/01/80;C001;\"PUNTO;VIRGOLA\";PV\n"},
        VerifyCellsCase{
            "CommasInCodesAndNames",
            "PR,SMP80A01H501R\nPRVSMP80A01A952C\nPRVSMP80A01C001A\nPRVSMP80A01B001Z\n",
            "PR,SMP80A01H501R,\"" + std::string(NotACode) +
                "\",,,,,\n"
                "PRVSMP80A01A952C,corretto,M,01/01/80,A952,\"BOLZANO, BOZEN\",BZ\n"
                "PRVSMP80A01C001A,corretto,M,01/01/80,C001,PUNTO;VIRGOLA,PV\n"
                "PRVSMP80A01B001Z,corretto,M,01/01/80,B001,\"CASA \"\"NUOVA\"\"\",XX\n"},
        VerifyCellsCase{"TabsInCodes", "PR\tSMP80A01H501R\nPRVSMP80A01A952C\n",
                        "PR\tSMP80A01H501R\triga non leggibile: servono i 16 caratteri del "
                        "codice fiscale, lettere e cifre\t\t\t\t\t\n"
                        "PRVSMP80A01A952C\tcorretto\tM\t01/01/80\tA952\tBOLZANO, BOZEN\tBZ\n"},
        VerifyCellsCase{"SeparatorInThePlaceCode", "PRVSMP80A01;501R\n",
                        "PRVSMP80A01;501R;" + std::string(NotACode) + ";;;;;\n"},
        VerifyCellsCase{"QuoteInsideTheCode", "PR\"SMP80A01H501R\n",
                        "\"PR\"\"SMP80A01H501R\";" + std::string(NotACode) + ";;;;;\n"},
        VerifyCellsCase{"AccentedLetterInUtf8AndInWindows1252",
                        "\xC3\xA0RVSMP80A01H501R\n\xE0RVSMP80A01H501R\n",
                        "àRVSMP80A01H501R;" + std::string(NotACode) + ";;;;;\n" +
                            "àRVSMP80A01H501R;" + std::string(NotACode) + ";;;;;\n"},
        VerifyCellsCase{"BlankInTheYear", "PRVSMP 8A01H501R\n",
                        "PRVSMP 8A01H501R;" + std::string(NotACode) + ";;;;;\n"},
        VerifyCellsCase{"ControlCharacterKeptAsItIs", "PR\x01SMP80A01H501R\n",
                        "PR\x01SMP80A01H501R;" + std::string(NotACode) + ";;;;;\n"},
        VerifyCellsCase{"NoLettersAndDigits", "hello; world!!!!\n",
                        "hello; world!!!!;" + std::string(NotACode) + ";;;;;\n"},
        VerifyCellsCase{"CodeInQuotes", "\"PRVSMP80A01H501R\"\n",
                        "PRVSMP80A01H501R;corretto;M;01/01/80;H501;ROMA;RM\n"},
        VerifyCellsCase{"NumericCodesAmongPersonalCodes",
                        "00743110157\nPRVSMP80A01H501R\n12345675008\n00000000018\n",
                        "00743110157;corretto (partita IVA / codice di un ente);;;;;\n"
                        "PRVSMP80A01H501R;corretto;M;01/01/80;H501;ROMA;RM\n"
                        "12345675008;corretto (codice provvisorio);;;;;\n"
                        "00000000018;errato;;;;;\n"},
        VerifyCellsCase{"CodeFailingTheAgenziasFormalCheckIsWrong",
                        "PRV5MP80A01H501E\nPRVSMP80A01H501R\n",
                        "PRV5MP80A01H501E;errato;M;01/01/80;H501;ROMA;RM\n"
                        "PRVSMP80A01H501R;corretto;M;01/01/80;H501;ROMA;RM\n"}),
    [](const auto& info) { return std::string(info.param.what); });

// A failure row keeps the shape of the others: the input's cells (for a row
// too long to keep, as many empty cells as the header has), then the tool's.
struct FailureShapeCase {
    const char* what;
    std::vector<std::string> arguments;
    std::string input;
    std::vector<std::string> rows;
};

void PrintTo(const FailureShapeCase& c, std::ostream* os) {
    *os << c.what;
}

class FailureShapeTest : public CliTest, public ::testing::WithParamInterface<FailureShapeCase> {};

TEST_P(FailureShapeTest, KeepsTheInputsCellsAndAddsTheTools) {
    const ToolRun run = Run(GetParam().arguments, GetParam().input);
    EXPECT_EQ(Lines(run.out), GetParam().rows);
    EXPECT_EQ(run.exitCode, 1);
}

std::string Huge() {
    return std::string(2 << 20, 'X');
}

INSTANTIATE_TEST_SUITE_P(
    Batch, FailureShapeTest,
    ::testing::Values(
        FailureShapeCase{"TooLongUnderAHeader",
                         {"calcola", "--csv", "-"},
                         "cognome;nome;datanasc;sesso;comune;note\n" + Huge() + "\n",
                         {"cognome;nome;datanasc;sesso;comune;note;codice",
                          ";;;;;;riga non leggibile: troppo lunga"}},
        FailureShapeCase{"TooLongToCompare",
                         {"confronta", "--csv", "-"},
                         Huge() + "\n" + Declaring("PRVSMP80A01H501R") + "\n",
                         {";;;;;;;riga non leggibile: troppo lunga",
                          Declaring("PRVSMP80A01H501R") + ";PRVSMP80A01H501R;coincide"}},
        FailureShapeCase{"TooFewCellsToCompare",
                         {"confronta", "--csv", "-"},
                         "PROVA;ESEMPIO\n",
                         {"PROVA;ESEMPIO;;riga non leggibile: servono 6 campi, ce ne sono 2"}},
        FailureShapeCase{"QuotedCellsStayQuoted",
                         {"calcola", "--csv", "-"},
                         "\"PROVA;\";\"ESEMPIO\"\"\";01/01/1980\n",
                         {"\"PROVA;\";\"ESEMPIO\"\"\";01/01/1980;riga non leggibile: servono 5 "
                          "campi, ce ne sono 3"}},
        FailureShapeCase{"LineBreakInsideAName",
                         {"calcola", "--csv", "-"},
                         "\"PROVA\nSECONDA\";ESEMPIO;01/01/1980;M;ROMA\n",
                         {"\"PROVA",
                          "SECONDA\";ESEMPIO;01/01/1980;M;ROMA;caratteri di controllo "
                          "nei campi: cognome"}},
        FailureShapeCase{"NulInANameAndTabInThePlace",
                         {"calcola", "--csv", "-"},
                         "PRO\0VA;ESEMPIO;01/01/1980;M;RO\tMA\n"s,
                         {"\"PRO\0VA\";ESEMPIO;01/01/1980;M;RO\tMA;caratteri di controllo nei "
                          "campi: cognome, comune"s}},
        FailureShapeCase{"ControlCharacterInANameToCompare",
                         {"confronta", "--csv", "-"},
                         "PROVA;ESEM\x1BPIO;01/01/1980;M;ROMA;PRVSMP80A01H501R\n",
                         {"PROVA;ESEM\x1BPIO;01/01/1980;M;ROMA;PRVSMP80A01H501R;;caratteri di "
                          "controllo nei campi: nome"}},
        FailureShapeCase{"C1ControlInUtf8",
                         {"calcola", "--csv", "-"},
                         "PROVA;ESEMPIO;01/01/1980;M;RO\xC2\x9BMA\n",
                         {"PROVA;ESEMPIO;01/01/1980;M;RO\xC2\x9BMA;caratteri di controllo nei "
                          "campi: comune"}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(CliTest, ALoneCarriageReturnInQuotesIsQuotedAgain) {
    const ToolRun run = Run({"confronta", "--csv", "-"},
                            "PROVA;\"ESEMPIO\r\";01/01/1980;M;ROMA;PRVSMP80A01H501R\n");
    EXPECT_EQ(run.out,
              "PROVA;\"ESEMPIO\r\";01/01/1980;M;ROMA;PRVSMP80A01H501R;PRVSMP80A01H501R;coincide\n");
    EXPECT_EQ(run.exitCode, 0);
}

TEST_F(CliTest, CompareJsonFailuresCarryTheirInput) {
    const ToolRun run =
        Run({"confronta", "--csv", "-", "--json"}, "PROVA;ESEMPIO\n" + Huge() + "\n");
    EXPECT_EQ(Lines(run.out),
              (std::vector<std::string>{
                  "{\"row\":1,\"input\":\"PROVA;ESEMPIO\",\"code\":null,\"birthDate\":null,"
                  "\"error\":\"riga non leggibile: servono 6 campi, ce ne sono 2\"}",
                  "{\"row\":2,\"input\":\"\",\"code\":null,\"birthDate\":null,"
                  "\"error\":\"riga non leggibile: troppo lunga\"}",
              }));
}

// The first row is the header when its first cell begins with "cognome",
// blanks and case aside.
struct HeaderCase {
    const char* what;
    std::string firstRow;
    bool header;
};

void PrintTo(const HeaderCase& c, std::ostream* os) {
    *os << c.what;
}

class HeaderRowTest : public CliTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(HeaderRowTest, IsTheFirstRowBeginningWithCognome) {
    const ToolRun computed =
        Run({"calcola", "--csv", "-"}, GetParam().firstRow + "\nPROVA;ESEMPIO;01/01/1980;M;ROMA\n");
    const auto lines = Lines(computed.out);
    ASSERT_EQ(lines.size(), 2u) << computed.out;
    EXPECT_EQ(lines[0], GetParam().header
                            ? GetParam().firstRow + ";codice"
                            : GetParam().firstRow +
                                  ";riga non leggibile: servono 5 campi, ce ne "
                                  "sono " +
                                  std::to_string(std::count(GetParam().firstRow.begin(),
                                                            GetParam().firstRow.end(), ';') +
                                                 1));
    EXPECT_EQ(computed.exitCode, GetParam().header ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Batch, HeaderRowTest,
    ::testing::Values(HeaderCase{"Cognome", "Cognome;Nome;Data;Sesso;Comune", true},
                      HeaderCase{"UpperCase", "COGNOME;NOME", true},
                      HeaderCase{"BeginsWithCognome", "Cognome dipendente;Nome;Nato il", true},
                      HeaderCase{"LeadingBlanks", "  cognome ;nome", true},
                      HeaderCase{"NotCognome", "Nome;Cognome", false},
                      HeaderCase{"ShorterThanCognome", "Cogn;Nome", false}),
    [](const auto& info) { return std::string(info.param.what); });

// What an attack on the batch reader found, each row read back as it was
// written: long cells, carriage returns, mixed line ends, quotes before the
// separator.
struct RecordCountCase {
    const char* what;
    std::vector<std::string> arguments;
    std::string input;
    std::vector<std::string> rows;  // the rows written, without the tool's cells
    int exitCode;
};

void PrintTo(const RecordCountCase& c, std::ostream* os) {
    *os << c.what;
}

class RecordCountTest : public CliTest, public ::testing::WithParamInterface<RecordCountCase> {};

// The rows written: one for each record read, each beginning with it.
TEST_P(RecordCountTest, WritesOneRowForEachRecordRead) {
    const RecordCountCase& c = GetParam();
    const ToolRun run = Run(c.arguments, c.input);
    // Lines ended by LF, CR LF or CR alone; no line break is inside quotes here.
    std::vector<std::string> rows;
    std::string row;
    for (std::size_t i = 0; i < run.out.size(); ++i) {
        if (run.out[i] == '\r' || run.out[i] == '\n') {
            if (run.out[i] == '\r' && i + 1 < run.out.size() && run.out[i + 1] == '\n') {
                ++i;
            }
            rows.push_back(row);
            row.clear();
        } else {
            row += run.out[i];
        }
    }
    ASSERT_EQ(rows.size(), c.rows.size()) << run.out.substr(0, 2000);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].substr(0, c.rows[i].size()), c.rows[i]) << i;
    }
    EXPECT_EQ(run.exitCode, c.exitCode);
}

std::string LongQuotedCellOfPersons() {
    std::string cell = "\"";
    while (cell.size() <= (1 << 20) + 100) {
        cell += "ROSSI;MARIO;01/01/1980;M;ROMA\n";
    }
    return cell + "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Batch, RecordCountTest,
    ::testing::Values(
        RecordCountCase{"LoneCarriageReturnInALineFeedFile",
                        {"calcola", "--csv", "-"},
                        "ROSSI;MARIO;01/01/1980;M;ROMA\nPRO\rVA;ESEMPIO;01/01/1980;M;ROMA\n",
                        {"ROSSI;MARIO;01/01/1980;M;ROMA;RSSMRA80A01H501U",
                         "PRO;riga non leggibile: servono 5 campi, ce ne sono 1",
                         "VA;ESEMPIO;01/01/1980;M;ROMA;VAXSMP80A01H501"},
                        1},
        RecordCountCase{
            "MixedLineEnds",
            {"verifica", "-"},
            "PRVSMP80A01H501R\nPRVSMP80A01H501R\r\nPRVSMP80A01H501R\rPRVSMP80A01H501R\n",
            {"PRVSMP80A01H501R;corretto", "PRVSMP80A01H501R;corretto", "PRVSMP80A01H501R;corretto",
             "PRVSMP80A01H501R;corretto"},
            0},
        RecordCountCase{"LongQuotedCellHoldingPersons",
                        {"calcola", "--csv", "-"},
                        LongQuotedCellOfPersons() + ";X\nPROVA;ESEMPIO;01/01/1980;M;ROMA\n",
                        {";;;;;riga non leggibile: troppo lunga",
                         "PROVA;ESEMPIO;01/01/1980;M;ROMA;PRVSMP80A01H501R"},
                        1},
        RecordCountCase{"CarriageReturnsAfterALongFirstLine",
                        {"calcola", "--csv", "-"},
                        std::string((1 << 20) + 10, 'X') + "\rPROVA;ESEMPIO;01/01/1980;M;ROMA\r"
                                                           "ROSSI;MARIO;01/01/1980;M;ROMA\r",
                        {";;;;;riga non leggibile: troppo lunga",
                         "PROVA;ESEMPIO;01/01/1980;M;ROMA;PRVSMP80A01H501R",
                         "ROSSI;MARIO;01/01/1980;M;ROMA;RSSMRA80A01H501U"},
                        1},
        RecordCountCase{"QuoteInsideTheFirstCellOfACommaFile",
                        {"calcola", "--csv", "-"},
                        "D\"ANGELO,MARIO,01/01/1980,M,ROMA\nROSSI,MARIO,01/01/1980,M,ROMA\n",
                        {"\"D\"\"ANGELO\",MARIO,01/01/1980,M,ROMA,DNGMRA80A01H501",
                         "ROSSI,MARIO,01/01/1980,M,ROMA,RSSMRA80A01H501U"},
                        0},
        RecordCountCase{"QuoteInsideTheFirstCellOfASemicolonFile",
                        {"calcola", "--csv", "-"},
                        "O\"NEIL;MARIO;01/01/1980;M;\"ROMA, RM\"\nROSSI;MARIO;01/01/1980;M;ROMA\n",
                        {"\"O\"\"NEIL\";MARIO;01/01/1980;M;ROMA, RM;",
                         "ROSSI;MARIO;01/01/1980;M;ROMA;RSSMRA80A01H501U"},
                        1}),
    [](const auto& info) { return std::string(info.param.what); });

// iva -: one number a line, as verifica - reads codes.
struct VatBatchCase {
    const char* what;
    std::string input;
    std::vector<std::string> options;
    int exitCode;
    std::string output;
};

void PrintTo(const VatBatchCase& c, std::ostream* os) {
    *os << c.what;
}

class VatBatchTest : public ::testing::TestWithParam<VatBatchCase> {};

TEST_P(VatBatchTest, ChecksOneNumberALine) {
    std::vector<std::string> arguments = {"iva", "-"};
    arguments.insert(arguments.end(), GetParam().options.begin(), GetParam().options.end());
    const ToolRun run = RunTool(arguments, GetParam().input);
    EXPECT_EQ(run.out, GetParam().output);
    EXPECT_EQ(run.exitCode, GetParam().exitCode);
    EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Iva, VatBatchTest,
    ::testing::Values(
        VatBatchCase{"EveryVatNumberValid",
                     "00743110157\r\nIT00743110157\r\n 12345671007 \r\n",
                     {},
                     0,
                     "00743110157;Corretta!;partita IVA / codice di un ente (ufficio 015);\r\n"
                     "00743110157;Corretta!;partita IVA / codice di un ente (ufficio 015);\r\n"
                     "12345671007;Corretta!;partita IVA / codice di un ente (ufficio 100);\r\n"},
        VatBatchCase{"HeaderTemporaryWrongAndUnreadable",
                     "Partita IVA\n12345675008\n12345678904\n00000000018\n123\n",
                     {},
                     1,
                     "Partita IVA;esito;tipo;avviso\n"
                     "12345675008;Corretta!;codice provvisorio (ufficio 500);codice provvisorio "
                     "(ufficio 500), non una partita IVA\n"
                     "12345678904;Errata!;;\n"
                     "00000000018;Corretta!;partita IVA / codice di un ente (ufficio 001);numero "
                     "0000000, mai valido\n"
                     "123;riga non leggibile: servono 11 cifre;;\n"},
        VatBatchCase{"CommaSeparatedFileQuotesTheNotice",
                     "partita iva,\n12345675008\n",
                     {},
                     1,
                     "partita iva,esito,tipo,avviso\n"
                     "12345675008,Corretta!,codice provvisorio (ufficio 500),\"codice provvisorio "
                     "(ufficio 500), non una partita IVA\"\n"},
        VatBatchCase{"Json",
                     "00743110157\nabc\n",
                     {"--json"},
                     1,
                     R"({"row":1,"number":"00743110157","checkDigitRight":true,"numberValid":true,)"
                     R"("office":"015","kind":"partita IVA / codice di un ente","valid":true})"
                     "\n"
                     R"({"row":2,"input":"abc","code":null,"birthDate":null,)"
                     R"("error":"riga non leggibile: servono 11 cifre"})"
                     "\n"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace velmoro::testing
