// velmoro-cli run as a program on a small data file made by the test.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "cli_fixture.h"
#include "register/sample_database.h"
#include "run_tool.h"

namespace velmoro::testing {
namespace {

// calcola: one person from the options.
struct ComputeCase {
    const char* what;
    std::vector<std::string> arguments;
    int exitCode;
    std::string out;
    std::string err;
};

void PrintTo(const ComputeCase& c, std::ostream* os) {
    *os << c.what;
}

class ComputeTest : public CliTest, public ::testing::WithParamInterface<ComputeCase> {};

TEST_P(ComputeTest, PrintsTheCodeOrTheFailure) {
    std::vector<std::string> arguments = {"calcola"};
    arguments.insert(arguments.end(), GetParam().arguments.begin(), GetParam().arguments.end());
    const ToolRun run = Run(arguments);
    EXPECT_EQ(run.exitCode, GetParam().exitCode);
    EXPECT_EQ(run.out, GetParam().out);
    EXPECT_EQ(run.err, GetParam().err);
}

std::vector<std::string> Person(std::string cognome, std::string nome, std::string data,
                                std::string sesso, std::string comune) {
    return {"--cognome", cognome,   "--nome", nome,       "--data",
            data,        "--sesso", sesso,    "--comune", comune};
}

INSTANTIATE_TEST_SUITE_P(
    Calcola, ComputeTest,
    ::testing::Values(
        ComputeCase{"Man", Person("PROVA", "ESEMPIO", "01/01/1980", "M", "ROMA"), 0,
                    "PRVSMP80A01H501R\n", ""},
        ComputeCase{"Woman", Person("PROVA", "ESEMPIO", "09/12/2003", "F", "ROMA"), 0,
                    "PRVSMP03T49H501O\n", ""},
        ComputeCase{"LowerCaseIsUpperCased", Person("prova", "esempio", "01/01/1980", "m", "roma"),
                    0, "PRVSMP80A01H501R\n", ""},
        ComputeCase{"AccentedVowelIsWrittenWithAnApostrophe",
                    Person("PROVA", "ESEMPIO", "01/01/1980", "M", "Agliè"), 0, "PRVSMP80A01A074O\n",
                    ""},
        ComputeCase{"OtherDiacriticsArePlainLetters",
                    Person("PRÖVÂ", "ÇSEMPIÕ", "01/01/1980", "M", "Agliè"), 0, "PRVCMP80A01A074Y\n",
                    ""},
        ComputeCase{"LettersOfTheAgenziasTable",
                    Person("Weiß", "Müller", "01/01/1980", "M", "ROMA"), 0, "WSSMLR80A01H501V\n",
                    ""},
        ComputeCase{"LetterOutsideTheTableNotCounted",
                    Person("Betaña", "Anna", "02/04/1972", "F", "ROMA"), 0, "BTENNA72D42H501M\n",
                    ""},
        ComputeCase{"LetterOutsideTheCodePageIsItsPlainLetter",
                    Person("PROVA", "EȘEMPIO", "01/01/1980", "M", "ROMA"), 0, "PRVSMP80A01H501R\n",
                    ""},
        ComputeCase{"BlanksAndLinesAroundANameAreDropped",
                    Person(" PROVA\t", "ESEMPIO\nALTRO", "01/01/1980", "M", " roma \r\n"), 0,
                    "PRVSMP80A01H501R\n", ""},
        ComputeCase{"OptionWithEqualsSign",
                    {"--cognome=PROVA", "--nome=ESEMPIO", "--data=01/01/1980", "--sesso=M",
                     "--comune=ROMA"},
                    0,
                    "PRVSMP80A01H501R\n",
                    ""},
        ComputeCase{"EverythingMissing",
                    {"--sesso", "M"},
                    1,
                    "",
                    "campi non validi: cognome, nome, datanasc, comune\n"},
        ComputeCase{"EmptyTextsAndUntouchedDate", Person("", "", "  /  /    ", "", ""), 1, "",
                    "campi non validi: cognome, nome, datanasc, sesso, comune\n"},
        ComputeCase{"NoSuchDay", Person("PROVA", "ESEMPIO", "31/02/1980", "M", "ROMA"), 1, "",
                    "campi non validi: datanasc\n"},
        ComputeCase{"DateAfterToday", Person("PROVA", "ESEMPIO", "31/12/9999", "M", "ROMA"), 1, "",
                    "campi non validi: datanasc\n"},
        ComputeCase{"DateNotInItsCanonicalForm",
                    Person("PROVA", "ESEMPIO", "1 /01/1980", "M", "ROMA"), 1, "",
                    "campi non validi: datanasc\n"},
        ComputeCase{"OtherSex", Person("PROVA", "ESEMPIO", "01/01/1980", "X", "ROMA"), 1, "",
                    "campi non validi: sesso\n"},
        ComputeCase{"UnknownPlace", Person("PROVA", "ESEMPIO", "01/01/1980", "M", "Milano"), 2, "",
                    "comune non trovato nell'archivio: MILANO\n"},
        ComputeCase{"PlaceHeldTwice", Person("PROVA", "ESEMPIO", "01/01/1980", "M", "SAN MARCO"), 3,
                    "", "Errore! non ci possono essere più comuni con lo stesso nome.\n"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(CliTest, ComputeWithVariantsPrintsTheCodeFirstAndAll128) {
    auto arguments = Person("PROVA", "ESEMPIO", "01/01/1980", "M", "ROMA");
    arguments.insert(arguments.begin(), "calcola");
    arguments.push_back("--varianti");
    const ToolRun run = Run(arguments);
    EXPECT_EQ(run.exitCode, 0);
    const auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 128u);
    EXPECT_EQ(lines[0], "PRVSMP80A01H501R");
    EXPECT_EQ(lines[1], "PRVSMP80A01H50MJ");
    EXPECT_EQ(lines[5], "PRVSMP80A01HR0ME");
    EXPECT_EQ(lines[127], "PRVSMPULALMHRLMA");
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), 128u);
}

TEST_F(CliTest, ComputeFindsComuniDbInTheWorkingDirectory) {
    // SANT'ANGELO is in the sample only: the comuni.db that the build puts
    // beside the tool does not hold it.
    auto arguments = Person("PROVA", "ESEMPIO", "01/01/1980", "M", "SANT'ANGELO");
    arguments.insert(arguments.begin(), "calcola");
    const ToolRun run = RunTool(arguments, {}, folder.Path());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, "PRVSMP80A01I200L\n");
}

// verifica --json: every field of the outcome.
struct VerifyCase {
    const char* what;
    std::string code;  // as typed, UTF-8
    bool checkMismatch;
    std::string placeCode;
    std::string sex;
    std::string dateText;
    bool hasOmocodia;
    // In the latest century that puts it before today.
    std::string birthDate = "1980-01-01";
    // The Agenzia's formal check, as the tool writes it.
    std::string formal = R"({"passes":true})";
};

// The formal check of a code failing it in the part `first`-`last`.
std::string FormalFailure(int first, int last, const std::string& reason) {
    return R"({"passes":false,"position":)" + std::to_string(first) + R"(,"lastPosition":)" +
           std::to_string(last) + R"(,"reason":")" + reason + "\"}";
}

void PrintTo(const VerifyCase& c, std::ostream* os) {
    *os << c.what;
}

// The JSON the tool must print for a code of the sample data file.
std::string ExpectedJson(const VerifyCase& c) {
    std::string code = c.code;
    code.resize(16, ' ');
    for (char& letter : code) {
        letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    }
    const bool dateInvalid = c.dateText.empty();
    const bool codeError = c.checkMismatch || dateInvalid;
    std::string municipality;
    std::string province;
    if (c.placeCode == "H501") {
        municipality = "ROMA", province = "RM";
    } else if (c.placeCode == "Z999") {
        municipality = "CURAÇAO", province = "EE";
    }
    const auto flag = [](bool value) { return value ? "true" : "false"; };
    return std::string("{\"code\":\"") + code + "\",\"checkMismatch\":" + flag(c.checkMismatch) +
           ",\"surnameShown\":\"." + code[0] + "." + code[1] + "." + code[2] +
           ".\",\"nameShown\":\"." + code[3] + "." + code[4] + "." + code[5] +
           ".\",\"placeCode\":\"" + c.placeCode +
           "\",\"placeFound\":" + flag(!municipality.empty()) + ",\"municipality\":\"" +
           municipality + "\",\"province\":\"" + province + "\",\"sex\":\"" + c.sex +
           "\",\"dateText\":\"" + c.dateText +
           "\",\"birthDate\":" + (dateInvalid ? std::string("null") : "\"" + c.birthDate + "\"") +
           ",\"dateInvalid\":" + flag(dateInvalid) + ",\"hasOmocodia\":" + flag(c.hasOmocodia) +
           ",\"codeError\":" + flag(codeError) +
           ",\"omocodiaWarning\":" + flag(c.hasOmocodia && !codeError) + ",\"formal\":" + c.formal +
           "}\n";
}

class VerifyJsonTest : public CliTest, public ::testing::WithParamInterface<VerifyCase> {};

TEST_P(VerifyJsonTest, PrintsEveryFieldOfTheOutcome) {
    const VerifyCase& c = GetParam();
    const ToolRun run = Run({"verifica", c.code, "--json"});
    EXPECT_EQ(run.out, ExpectedJson(c));
    const bool codeError = c.checkMismatch || c.dateText.empty();
    const bool formalFails = c.formal.find("false") != std::string::npos;
    EXPECT_EQ(run.exitCode, codeError || formalFails ? 1 : 0);
    EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Verifica, VerifyJsonTest,
    ::testing::Values(
        VerifyCase{"CorrectCode", "PRVSMP80A01H501R", false, "H501", "M", "01/01/80", false},
        VerifyCase{"LowerCaseIsUpperCased", "prvsmp80a01h501r", false, "H501", "M", "01/01/80",
                   false},
        VerifyCase{"Woman", "PRVSMP80A41H501V", false, "H501", "F", "01/01/80", false},
        VerifyCase{"WrongCheckCharacter", "PRVSMP80A01H501S", true, "H501", "M", "01/01/80", false},
        VerifyCase{"OmocodiaAtPosition15", "PRVSMP80A01H50MJ", false, "H501", "M", "01/01/80",
                   true},
        VerifyCase{"OmocodiaAtPosition14", "PRVSMP80A01H5L1C", false, "H501", "M", "01/01/80",
                   true},
        VerifyCase{"OmocodiaAtPosition13", "PRVSMP80A01HR01M", false, "H501", "M", "01/01/80",
                   true},
        VerifyCase{"OmocodiaAt15And13", "PRVSMP80A01HR0ME", false, "H501", "M", "01/01/80", true},
        VerifyCase{"OmocodiaAtPosition11", "PRVSMP80A0MH501J", false, "H501", "M", "01/01/80",
                   true},
        VerifyCase{"OmocodiaAtPosition10", "PRVSMP80AL1H501C", false, "H501", "M", "01/01/80",
                   true},
        VerifyCase{"OmocodiaAtPosition8", "PRVSMP8LA01H501C", false, "H501", "M", "01/01/80", true},
        VerifyCase{"OmocodiaAtPosition7", "PRVSMPU0A01H501O", false, "H501", "M", "01/01/80", true},
        VerifyCase{"OmocodiaEverywhere", "PRVSMPULALMHRLMA", false, "H501", "M", "01/01/80", true},
        VerifyCase{"OmocodiaWithWrongCheckCharacter", "PRVSMP80A01H50MK", true, "H501", "M",
                   "01/01/80", true},
        VerifyCase{"DayZero", "PRVSMP80A00H501S", false, "H501", "", "", false},
        VerifyCase{"Day35", "PRVSMP80A35H501H", false, "H501", "M", "", false},
        VerifyCase{"WomanDay31", "PRVSMP80A71H501Y", false, "H501", "F", "31/01/80", false,
                   "1980-01-31"},
        VerifyCase{"WomanDay32", "PRVSMP80A72H501D", false, "H501", "F", "", false},
        VerifyCase{"NoMonthLetter", "PRVSMP80F01H501D", false, "H501", "M", "", false, "",
                   FormalFailure(9, 9, "un carattere che non è la lettera di un mese")},
        // The tool reads a two-digit year against today's date: 80 is a leap year in
        // either century it can fall in, 81 in neither.
        VerifyCase{"LeapDayOfALeapYear", "PRVSMP80B29H501N", false, "H501", "M", "29/02/80", false,
                   "1980-02-29"},
        VerifyCase{"NoLeapDayInACommonYear", "PRVSMP81B29H501O", false, "H501", "M", "", false},
        VerifyCase{"DigitThenLetterInDay", "PRVSMP80A5AH501X", false, "H501", "M", "05/01/80",
                   false, "1980-01-05",
                   FormalFailure(10, 11, "una lettera che non sta per una cifra")},
        VerifyCase{"LetterThenDigitInDay", "PRVSMP80AA5H501E", false, "H501", "", "", false, "",
                   FormalFailure(10, 11, "una lettera che non sta per una cifra")},
        VerifyCase{"EmptyDay", "PRVSMP80A  H501R", false, "H501", "", "", false, "",
                   FormalFailure(10, 11, "uno spazio dove serve una cifra")},
        VerifyCase{"EmptyYearDigit", "PRVSMP 8A01H501G", false, "H501", "M", "01/01/ 8", false,
                   "2008-01-01", FormalFailure(7, 8, "uno spazio dove serve una cifra")},
        VerifyCase{"PlaceNotInTheRegister", "PRVSMP80A01Z404O", false, "Z404", "M", "01/01/80",
                   false},
        VerifyCase{"PlaceWithAccentedName", "PRVSMP80A01Z999V", false, "Z999", "M", "01/01/80",
                   false},
        VerifyCase{"ShortCodeIsPaddedWithBlanks", "PRVSMP80A01H501", true, "H501", "M", "01/01/80",
                   false},
        VerifyCase{"EmptyCode", "", true, "    ", "", "", false, "",
                   FormalFailure(1, 1, "uno spazio dove serve una lettera")},
        VerifyCase{"DigitInTheName", "PRV5MP80A01H501E", false, "H501", "M", "01/01/80", false,
                   "1980-01-01", FormalFailure(4, 4, "una cifra dove serve una lettera")},
        VerifyCase{"PlaceLetterOutsideTheCodes", "PRVSMP80A01N501X", false, "N501", "M", "01/01/80",
                   false, "1980-01-01",
                   FormalFailure(12, 12, "un carattere che non apre un codice catastale")},
        VerifyCase{"PlaceNumberZero", "PRVSMP80A01H000G", false, "H000", "M", "01/01/80", false,
                   "1980-01-01", FormalFailure(13, 15, "il numero del codice catastale è 000")},
        VerifyCase{"LetterInThePlaceNumber", "PRVSMP80A01HA01F", false, "HA01", "M", "01/01/80",
                   false, "1980-01-01",
                   FormalFailure(13, 15, "una lettera che non sta per una cifra")}),
    [](const auto& info) { return std::string(info.param.what); });

TEST_F(CliTest, VerifyJsonEscapesQuotesAndBackslashesAndWritesUtf8) {
    const ToolRun run = Run({"verifica", "àR\"\\MP80A01H501R", "--json"});
    EXPECT_NE(run.out.find("\"surnameShown\":\".À.R.\\\".\""), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("\"nameShown\":\".\\\\.M.P.\""), std::string::npos) << run.out;
    EXPECT_EQ(run.exitCode, 1);

    const ToolRun control = Run({"verifica", "PR\tSMP80A01H501R", "--json"});
    EXPECT_NE(control.out.find("\"surnameShown\":\".P.R.\\u0009.\""), std::string::npos)
        << control.out;
}

struct SummaryCase {
    const char* what;
    std::string code;
    int exitCode;
    std::vector<std::string> lines;  // lines the summary holds
};

void PrintTo(const SummaryCase& c, std::ostream* os) {
    *os << c.what;
}

class VerifySummaryTest : public CliTest, public ::testing::WithParamInterface<SummaryCase> {};

TEST_P(VerifySummaryTest, PrintsAReadableSummary) {
    const ToolRun run = Run({"verifica", GetParam().code});
    EXPECT_EQ(run.exitCode, GetParam().exitCode);
    const auto lines = Lines(run.out);
    for (const std::string& line : GetParam().lines) {
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line << "\nnot in\n"
                                                                            << run.out;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Verifica, VerifySummaryTest,
    ::testing::Values(
        SummaryCase{"Correct",
                    "PRVSMP80A01H501R",
                    0,
                    {"Codice fiscale:   PRVSMP80A01H501R", "Esito:            corretto",
                     "Cognome:          .P.R.V.", "Nome:             .S.M.P.",
                     "Sesso:            M", "Data di nascita:  01/01/80", "Codice catastale: H501",
                     "Comune:           ROMA", "Provincia:        RM"}},
        SummaryCase{"Omocodia",
                    "PRVSMP80A01H50MJ",
                    0,
                    {"Esito:            corretto, in omocodia",
                     "ATTENZIONE! il codice fiscale inserito si riferisce ad un soggetto in "
                     "omocodìa. In presenza di soggetti con eguali dati anagrafici, il Ministero "
                     "delle Finanze attribuisce codici differenziati (e quindi particolari) in "
                     "base ai criteri indicati dall'Art. 6 del D.M. 23/12/1976."}},
        SummaryCase{"WrongCheckCharacter",
                    "PRVSMP80A01H501S",
                    1,
                    {"Codice fiscale:   PRVSMP80A01H501S <ERR>",
                     "Esito:            errato, carattere di controllo sbagliato"}},
        SummaryCase{"InvalidDate",
                    "PRVSMP80A00H501S",
                    1,
                    {"Esito:            errato, data di nascita non valida",
                     "Sesso:            non determinabile", "Data di nascita:  non valida"}},
        SummaryCase{"PlaceNotInTheRegister",
                    "PRVSMP80A01Z404O",
                    0,
                    {"Codice catastale: Z404", "Comune:           non presente nell'archivio"}},
        SummaryCase{"CorrectCodePassesTheFormalCheck",
                    "PRVSMP80A01H501R",
                    0,
                    {"Formale:          corretto"}},
        SummaryCase{"DigitAmongTheLetters",
                    "PRV5MP80A01H501E",
                    1,
                    {"Codice fiscale:   PRV5MP80A01H501E", "Esito:            corretto",
                     "Formale:          errato, posizione 4: una cifra dove serve una lettera"}},
        SummaryCase{"PlaceLetterThatOpensNoCode",
                    "PRVSMP80A01N501X",
                    1,
                    {"Formale:          errato, posizione 12: un carattere che non apre un codice "
                     "catastale"}},
        SummaryCase{"PlaceNumberZero",
                    "PRVSMP80A01H000G",
                    1,
                    {"Formale:          errato, posizioni 13-15: il numero del codice catastale "
                     "è 000"}},
        SummaryCase{"LetterInThePlaceNumber",
                    "PRVSMP80A01HA01F",
                    1,
                    {"Formale:          errato, posizioni 13-15: una lettera che non sta per una "
                     "cifra"}},
        SummaryCase{"LetterInTheDay",
                    "PRVSMP80A5AH501X",
                    1,
                    {"Formale:          errato, posizioni 10-11: una lettera che non sta per una "
                     "cifra"}}),
    [](const auto& info) { return std::string(info.param.what); });

// iva
struct VatCase {
    const char* what;
    std::string number;
    int exitCode;
    std::string out;
};

void PrintTo(const VatCase& c, std::ostream* os) {
    *os << c.what;
}

class VatTest : public ::testing::TestWithParam<VatCase> {};

TEST_P(VatTest, SaysWhetherTheCheckDigitIsRight) {
    const ToolRun run = RunTool({"iva", GetParam().number});
    EXPECT_EQ(run.exitCode, GetParam().exitCode);
    EXPECT_EQ(run.out, GetParam().out);
    EXPECT_EQ(run.err, GetParam().out.empty() ? "partita IVA non valida: servono 11 cifre\n" : "");
}

INSTANTIATE_TEST_SUITE_P(
    Iva, VatTest,
    ::testing::Values(
        VatCase{"CompanyOfAVatOffice", "00743110157", 0,
                "Corretta!\nTipo: partita IVA / codice di un ente (ufficio 015)\n"},
        VatCase{"CountryPrefix", "IT00743110157", 0,
                "Corretta!\nTipo: partita IVA / codice di un ente (ufficio 015)\n"},
        VatCase{"CountryPrefixInLowerCase", "it00743110157", 0,
                "Corretta!\nTipo: partita IVA / codice di un ente (ufficio 015)\n"},
        VatCase{"BlanksAroundTheNumber", " \t00743110157 ", 0,
                "Corretta!\nTipo: partita IVA / codice di un ente (ufficio 015)\n"},
        VatCase{"OfficeOfTemporaryCodes", "12345675008", 1,
                "Corretta!\nTipo: codice provvisorio (ufficio 500)\n"
                "Attenzione: codice provvisorio (ufficio 500), non una partita IVA\n"},
        VatCase{"RightCheckDigitOfATemporaryCode", "12345678903", 1,
                "Corretta!\nTipo: codice provvisorio (ufficio 890)\n"
                "Attenzione: codice provvisorio (ufficio 890), non una partita IVA\n"},
        VatCase{"WrongCheckDigit", "12345678904", 1, "Errata!\n"},
        VatCase{"CheckDigitZeroOfOffice100", "12345671007", 0,
                "Corretta!\nTipo: partita IVA / codice di un ente (ufficio 100)\n"},
        VatCase{"AllZeros", "00000000000", 1,
                "Corretta!\nTipo: codice provvisorio (ufficio 000)\n"
                "Attenzione: numero 0000000, mai valido\n"},
        VatCase{"NumberZeroOfAVatOffice", "00000000018", 1,
                "Corretta!\nTipo: partita IVA / codice di un ente (ufficio 001)\n"
                "Attenzione: numero 0000000, mai valido\n"},
        VatCase{"AllOnesOfOffice111", "11111111115", 1,
                "Corretta!\nTipo: codice provvisorio (ufficio 111)\n"
                "Attenzione: codice provvisorio (ufficio 111), non una partita IVA\n"},
        // Anything but 11 digits is said to be so, not checked.
        VatCase{"CheckDigitMissing", "1234567890", 1, ""}, VatCase{"EmptyNumber", "", 1, ""},
        VatCase{"TwelveDigits", "123456789031", 1, ""},
        VatCase{"LetterInside", "1234567890A", 1, ""}, VatCase{"BlankInside", "1234567 903", 1, ""},
        VatCase{"OtherCountryPrefix", "DE00743110157", 1, ""}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(VatTest, JsonGivesTheCheckTheNumberAndTheOffice) {
    const ToolRun run = RunTool({"iva", "IT12345675008", "--json"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, R"({"number":"12345675008","checkDigitRight":true,"numberValid":true,)"
                       R"("office":"500","kind":"codice provvisorio","valid":false})"
                       "\n");
}

// verifica of 11 digits: a numeric fiscal code.
struct NumericCase {
    const char* what;
    std::string code;
    int exitCode;
    std::string out;
};

void PrintTo(const NumericCase& c, std::ostream* os) {
    *os << c.what;
}

class NumericCodeTest : public ::testing::TestWithParam<NumericCase> {};

TEST_P(NumericCodeTest, ChecksItAsANumericCodeAndNamesItsKind) {
    const ToolRun run = RunTool({"verifica", GetParam().code});
    EXPECT_EQ(run.exitCode, GetParam().exitCode);
    EXPECT_EQ(run.out, GetParam().out);
    EXPECT_EQ(run.err, "");
}

INSTANTIATE_TEST_SUITE_P(
    Verifica, NumericCodeTest,
    ::testing::Values(
        NumericCase{"CompanyCode", "00743110157", 0,
                    "Codice fiscale:   00743110157\n"
                    "Esito:            corretto (partita IVA / codice di un ente)\n"
                    "Tipo:             partita IVA / codice di un ente (ufficio 015)\n"},
        NumericCase{"BlanksAroundTheCode", "  00743110157 ", 0,
                    "Codice fiscale:   00743110157\n"
                    "Esito:            corretto (partita IVA / codice di un ente)\n"
                    "Tipo:             partita IVA / codice di un ente (ufficio 015)\n"},
        NumericCase{"TemporaryCode", "12345675008", 0,
                    "Codice fiscale:   12345675008\n"
                    "Esito:            corretto (codice provvisorio)\n"
                    "Tipo:             codice provvisorio (ufficio 500)\n"},
        NumericCase{"TemporaryCodeWithAWrongCheckDigit", "12345675009", 1,
                    "Codice fiscale:   12345675009 <ERR>\n"
                    "Esito:            errato, cifra di controllo sbagliata\n"
                    "Tipo:             codice provvisorio (ufficio 500)\n"},
        NumericCase{"NumberZero", "00000000018", 1,
                    "Codice fiscale:   00000000018 <ERR>\n"
                    "Esito:            errato, numero 0000000 mai valido\n"
                    "Tipo:             partita IVA / codice di un ente (ufficio 001)\n"}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(NumericCodeTest, JsonGivesTheCheckTheNumberAndTheOffice) {
    const ToolRun run = RunTool({"verifica", "00743110157", "--json"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out,
              R"({"code":"00743110157","numeric":true,"checkDigitRight":true,"numberValid":true,)"
              R"("office":"015","kind":"partita IVA / codice di un ente","codeError":false})"
              "\n");
}

TEST(VariantsTest, PrintsThe128VariantsOfTheBody) {
    for (const std::string code : {"PRVSMP80A01H501", "prvsmp80a01h501X"}) {
        const ToolRun run = RunTool({"varianti", code});
        EXPECT_EQ(run.exitCode, 0);
        const auto lines = Lines(run.out);
        ASSERT_EQ(lines.size(), 128u) << code;
        EXPECT_EQ(lines[0], "PRVSMP80A01H501R");
        EXPECT_EQ(lines[2], "PRVSMP80A01H5L1C");
        EXPECT_EQ(lines[64], "PRVSMPU0A01H501O");
        EXPECT_EQ(lines[127], "PRVSMPULALMHRLMA");
    }
}

// Usage errors: exit 64 with a short text on stderr and nothing on stdout.
struct UsageCase {
    const char* what;
    std::vector<std::string> arguments;
};

void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.what;
}

class UsageTest : public ::testing::TestWithParam<UsageCase> {};

TEST_P(UsageTest, ExitsWith64) {
    const ToolRun run = RunTool(GetParam().arguments);
    EXPECT_EQ(run.exitCode, 64);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("Uso: velmoro-cli"), std::string::npos) << run.err;
}

INSTANTIATE_TEST_SUITE_P(
    Usage, UsageTest,
    ::testing::Values(
        UsageCase{"NoCommand", {}}, UsageCase{"UnknownCommand", {"calcolare"}},
        UsageCase{"UnknownOption", {"verifica", "--xml", "PRVSMP80A01H501R"}},
        UsageCase{"OptionOfAnotherCommand", {"iva", "--varianti", "12345678903"}},
        UsageCase{"OptionWithoutValue", {"calcola", "--cognome"}},
        UsageCase{"DataFileWithoutName", {"iva", "12345678903", "--dati"}},
        UsageCase{"VerifyWithoutCode", {"verifica"}},
        UsageCase{"VerifyTwoCodes", {"verifica", "A", "B"}},
        UsageCase{"CodeLongerThan16", {"verifica", "PRVSMP80A01H501RX"}},
        UsageCase{"BodyShorterThan15", {"varianti", "PRVSMP80A01H50"}},
        UsageCase{"CsvWithPerson", {"calcola", "--csv", "-", "--cognome", "X"}},
        UsageCase{"ComputeWithArgument", {"calcola", "ROSSI"}},
        UsageCase{"RepeatedValueOption", {"calcola", "--cognome", "ROSSI", "--cognome", "BIANCHI"}},
        UsageCase{"RepeatedValueOptionWithEqualsSign", {"calcola", "--sesso=M", "--sesso", "M"}},
        UsageCase{"RepeatedDataFile", {"--dati", "a.db", "iva", "--dati", "b.db", "12345678903"}},
        UsageCase{"RepeatedCsv", {"confronta", "--csv", "-", "--csv", "-"}},
        UsageCase{"RepeatedFlag", {"verifica", "--json", "-", "--json"}},
        UsageCase{"RepeatedVariantsFlag",
                  {"calcola", "--varianti", "--varianti", "--cognome", "X"}},
        UsageCase{"RepeatedHelp", {"--help", "--help"}},
        UsageCase{"HelpWithACommand", {"verifica", "--help"}},
        UsageCase{"HelpBeforeACommand", {"--help", "iva", "12345678903"}},
        UsageCase{"VersionWithACommand", {"--version", "calcola"}},
        UsageCase{"HelpWithVersion", {"--help", "--version"}},
        UsageCase{"CompareWithoutCsv", {"confronta"}},
        UsageCase{"CompareWithArgument", {"confronta", "--csv", "-", "X"}},
        UsageCase{"JsonForCalcola", {"calcola", "--json", "--cognome", "PROVA"}},
        UsageCase{"VariantsCodeLongerThan16", {"varianti", "PRVSMP80A01H501RX"}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(HelpTest, HelpAndVersionGoToStdout) {
    const ToolRun help = RunTool({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("Uso: velmoro-cli", 0), 0u);
    EXPECT_NE(help.out.find("verifica CODICE [--json]"), std::string::npos);

    // The version first, then the register, found or not.
    const ToolRun version = RunTool({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    EXPECT_EQ(version.out.rfind("velmoro-cli " VELMORO_VERSION "\nArchivio dei comuni: ", 0), 0u)
        << version.out;
}

// A data file that cannot be read: exit 4, its name and SQLite's text on
// stderr, and nothing written, created or changed.
struct BrokenFileCase {
    const char* what;
    bool makeFile;
    std::vector<std::string> arguments;
    std::string input;
    const char* sqliteText;
};

void PrintTo(const BrokenFileCase& c, std::ostream* os) {
    *os << c.what;
}

class BrokenDataFileTest : public ::testing::TestWithParam<BrokenFileCase> {};

TEST_P(BrokenDataFileTest, ExitsWith4AndLeavesTheFolderAlone) {
    const BrokenFileCase& c = GetParam();
    TemporaryFolder folder;
    const auto dataFile = folder / "comuni.db";
    if (c.makeFile) {
        WriteBytes(dataFile, "questo non è un archivio\n" + std::string(4096, '-'));
    }
    const FolderState before = ReadFolderState(folder.Path());
    std::vector<std::string> arguments = {"--dati", dataFile.string()};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ToolRun run = RunTool(arguments, c.input);
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find(dataFile.string()), std::string::npos) << run.err;
    EXPECT_NE(run.err.find(c.sqliteText), std::string::npos) << run.err;
    EXPECT_EQ(ReadFolderState(folder.Path()), before);
}

const std::vector<std::string> Rossi = {"calcola", "--cognome", "ROSSI",      "--nome",
                                        "MARIO",   "--data",    "01/01/1980", "--sesso",
                                        "M",       "--comune",  "ROMA"};

INSTANTIATE_TEST_SUITE_P(Failures, BrokenDataFileTest,
                         ::testing::Values(BrokenFileCase{"MissingFileCompute", false, Rossi, "",
                                                          "unable to open database file"},
                                           BrokenFileCase{"MissingFileVerify",
                                                          false,
                                                          {"verifica", "PRVSMP80A01H501R"},
                                                          "",
                                                          "unable to open database file"},
                                           BrokenFileCase{"MissingFileBatch",
                                                          false,
                                                          {"verifica", "-"},
                                                          "PRVSMP80A01H501R\n",
                                                          "unable to open database file"},
                                           BrokenFileCase{"CorruptFileCompute", true, Rossi, "",
                                                          "file is not a database"},
                                           BrokenFileCase{
                                               "CorruptFileVerify",
                                               true,
                                               {"verifica", "PRVSMP80A01H501R", "--json"},
                                               "",
                                               "file is not a database"},
                                           BrokenFileCase{"CorruptFileCsv",
                                                          true,
                                                          {"calcola", "--csv", "-"},
                                                          "ROSSI;MARIO;01/01/1980;M;ROMA\n",
                                                          "file is not a database"},
                                           BrokenFileCase{"MissingFileCompare",
                                                          false,
                                                          {"confronta", "--csv", "-"},
                                                          "ROSSI;MARIO;01/01/1980;M;ROMA;X\n",
                                                          "unable to open database file"},
                                           BrokenFileCase{"CorruptFileCompare",
                                                          true,
                                                          {"confronta", "--csv", "-", "--json"},
                                                          "ROSSI;MARIO;01/01/1980;M;ROMA;X\n",
                                                          "file is not a database"}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST(MissingDataFileTest, PlainNameIsReportedWhenNoFolderHoldsIt) {
    // The build puts comuni.db beside the tool, so a copy of the tool in an
    // empty folder shows the search ending without a file.
    TemporaryFolder folder;
    const auto tool = folder / "velmoro-cli";
    std::filesystem::copy_file(VELMORO_CLI_PATH, tool);
    if (std::filesystem::exists(std::filesystem::path(VELMORO_INSTALL_DATADIR) / "comuni.db")) {
        GTEST_SKIP() << "an installed comuni.db is found";
    }
    const ToolRun run = RunProgram(tool, {"verifica", "PRVSMP80A01H501R"}, {}, folder.Path());
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_NE(run.err.find("\"comuni.db\""), std::string::npos) << run.err;
    EXPECT_EQ(ReadFolderState(folder.Path()).size(), 1u);
}

TEST(DataFileSearchTest, AMovedInstallFindsTheDataInstalledWithIt) {
    // An install unpacked under another prefix: the tool in its bin folder,
    // the data in the data folder beside it, the work folder empty.
    TemporaryFolder folder;
    const auto bin = folder / "moved" / "bin";
    const auto data = bin / VELMORO_DATADIR_FROM_BINDIR;
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(data);
    std::filesystem::create_directory(folder / "work");
    std::filesystem::copy_file(VELMORO_CLI_PATH, bin / "velmoro-cli");
    WriteDataFile(data / "comuni.db", SampleRows);
    // I200 is SANT'ANGELO in the sample only, so that a comuni.db installed on
    // this machine cannot answer in its place.
    const ToolRun run =
        RunProgram(bin / "velmoro-cli", {"verifica", "PRVSMP80A01I200L"}, {}, folder / "work");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("Comune:           SANT'ANGELO"), std::string::npos) << run.out;
}

TEST_F(CliTest, BatchVerifyWritesOneLinePerCodeAndGoesOnAfterABadLine) {
    const ToolRun run = Run({"verifica", "-"},
                            "PRVSMP80A01H501R\r\n"
                            "PRVSMP80A01H501S\n"
                            "PRVSMP80A01H501RXYZ\n"
                            "prvsmp80a01h50mj\n"
                            "PRVSMP80A01Z404O");
    EXPECT_EQ(run.exitCode, 1);
    // Each row ends as the first line does.
    EXPECT_EQ(Lines(run.out),
              (std::vector<std::string>{
                  "PRVSMP80A01H501R;corretto;M;01/01/80;H501;ROMA;RM\r",
                  "PRVSMP80A01H501S;errato;M;01/01/80;H501;ROMA;RM\r",
                  "PRVSMP80A01H501RXYZ;riga non leggibile: servono i 16 caratteri del codice "
                  "fiscale, lettere e cifre;;;;;\r",
                  "PRVSMP80A01H50MJ;omocodia;M;01/01/80;H501;ROMA;RM\r",
                  "PRVSMP80A01Z404O;corretto;M;01/01/80;Z404;;\r",
              }));
}

TEST_F(CliTest, BatchReportsALineTooLongToKeepAndGoesOn) {
    const std::string huge(3 << 20, 'X');
    const ToolRun verified = Run({"verifica", "-"}, huge + "\nPRVSMP80A01H501R\n");
    EXPECT_EQ(verified.exitCode, 1);
    EXPECT_EQ(Lines(verified.out),
              (std::vector<std::string>{
                  ";riga non leggibile: servono i 16 caratteri del codice fiscale, lettere e "
                  "cifre;;;;;",
                  "PRVSMP80A01H501R;corretto;M;01/01/80;H501;ROMA;RM",
              }));

    const ToolRun computed =
        Run({"calcola", "--csv", "-"}, huge + "\nPROVA;ESEMPIO;01/01/1980;M;ROMA\n");
    EXPECT_EQ(computed.exitCode, 1);
    // As many empty cells as a row has fields.
    EXPECT_EQ(Lines(computed.out), (std::vector<std::string>{
                                       ";;;;;riga non leggibile: troppo lunga",
                                       "PROVA;ESEMPIO;01/01/1980;M;ROMA;PRVSMP80A01H501R",
                                   }));
}

TEST_F(CliTest, BatchVerifyOfCorrectCodesExitsWith0) {
    const ToolRun run = Run({"verifica", "-"}, "PRVSMP80A01H501R\nPRVSMPULALMHRLMA\n");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(Lines(run.out).size(), 2u);
}

TEST_F(CliTest, BatchVerifyKeepsTheByteOrderMarkAndLineEndsOfAFileSavedByWindowsTools) {
    const ToolRun run =
        Run({"verifica", "-"}, "\xEF\xBB\xBFPRVSMP80A01H501R\r\nPRVSMPULALMHRLMA\r\n");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out,
              "\xEF\xBB\xBFPRVSMP80A01H501R;corretto;M;01/01/80;H501;ROMA;RM\r\n"
              "PRVSMPULALMHRLMA;omocodia;M;01/01/80;H501;ROMA;RM\r\n");
}

TEST_F(CliTest, BatchVerifyIgnoresBlanksPastTheSixteenthCharacter) {
    const ToolRun run = Run({"verifica", "-"}, "PRVSMP80A01H501R   \t\nPRVSMP80A  H501R  \n");
    EXPECT_EQ(Lines(run.out), (std::vector<std::string>{
                                  "PRVSMP80A01H501R;corretto;M;01/01/80;H501;ROMA;RM",
                                  "PRVSMP80A  H501R  ;riga non leggibile: servono i 16 caratteri "
                                  "del codice fiscale, lettere e cifre;;;;;",
                              }));
    EXPECT_EQ(run.exitCode, 1) << run.out;
}

TEST_F(CliTest, BatchVerifyJsonGivesTheSameObjectsAsSingleCodes) {
    const std::vector<std::string> codes = {"PRVSMP80A01H501R", "PRVSMP80A00H501S",
                                            "PRVSMP80A01H50MJ", "PRVSMP80A01Z999V"};
    std::string input;
    std::vector<std::string> expected;
    for (const std::string& code : codes) {
        input += code + "\n";
        expected.push_back(Lines(Run({"verifica", code, "--json"}).out).at(0));
    }
    input += "PRVSMP80A01H501R\"TOO LONG\n";
    expected.push_back(
        "{\"row\":5,\"input\":\"PRVSMP80A01H501R\\\"TOO LONG\",\"code\":null,\"birthDate\":null,"
        "\"error\":\"riga non leggibile: servono i 16 caratteri del codice fiscale, lettere e "
        "cifre\"}");
    const ToolRun run = Run({"verifica", "-", "--json"}, input);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(Lines(run.out), expected);
}

TEST_F(CliTest, CsvComputeAppendsTheCodeOrTheFailureToEveryRow) {
    const auto csv = folder / "persone.csv";
    WriteBytes(csv,
               "Cognome;Nome;Datanasc;Sesso;Comune\r\n"
               "PROVA;ESEMPIO;01/01/1980;M;ROMA\r\n"
               "prova;esempio;09/12/2003;f;Roma\n"
               "PROVA;ESEMPIO;01/01/1980\n"
               "PROVA;ESEMPIO;01/01/1980;M;ROMA;X\n"
               ";;31/02/1980;M;ROMA\n"
               "PROVA;ESEMPIO;01/01/1980;M;MILANO\n"
               "PROVA;ESEMPIO;01/01/1980;M;SAN MARCO\n"
               "PROVA;ESEMPIO;01/01/1980;M;Agliè\n");
    const ToolRun run = Run({"calcola", "--csv", csv.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(Lines(run.out),
              (std::vector<std::string>{
                  "Cognome;Nome;Datanasc;Sesso;Comune;codice\r",
                  "PROVA;ESEMPIO;01/01/1980;M;ROMA;PRVSMP80A01H501R\r",
                  "prova;esempio;09/12/2003;f;Roma;PRVSMP03T49H501O\r",
                  "PROVA;ESEMPIO;01/01/1980;riga non leggibile: servono 5 campi, ce ne sono 3\r",
                  "PROVA;ESEMPIO;01/01/1980;M;ROMA;X;riga non leggibile: servono 5 campi, ce ne "
                  "sono 6\r",
                  ";;31/02/1980;M;ROMA;campi non validi: cognome, nome, datanasc\r",
                  "PROVA;ESEMPIO;01/01/1980;M;MILANO;comune non trovato nell'archivio\r",
                  "PROVA;ESEMPIO;01/01/1980;M;SAN MARCO;Errore! non ci possono essere più comuni "
                  "con lo stesso nome.\r",
                  "PROVA;ESEMPIO;01/01/1980;M;Agliè;PRVSMP80A01A074O\r",
              }));
}

TEST_F(CliTest, CsvComputeIgnoresEmptyCellsAfterTheFifthField) {
    const ToolRun run = Run({"calcola", "--csv", "-"},
                            "Cognome;Nome;Datanasc;Sesso;Comune;;\n"
                            "PROVA;ESEMPIO;01/01/1980;M;ROMA;;;\n"
                            "PROVA;ESEMPIO;01/01/1980;M;\n");
    EXPECT_EQ(Lines(run.out), (std::vector<std::string>{
                                  "Cognome;Nome;Datanasc;Sesso;Comune;codice",
                                  "PROVA;ESEMPIO;01/01/1980;M;ROMA;PRVSMP80A01H501R",
                                  "PROVA;ESEMPIO;01/01/1980;M;;campi non validi: comune",
                              }));
    EXPECT_EQ(run.exitCode, 1);
}

TEST_F(CliTest, CsvComputeReadsALineInTheWindowsCodePageAndWritesItInUtf8) {
    // DÈ, NICOLÒ and AGLIÈ in Windows-1252, and the same row in UTF-8.
    const ToolRun run = Run({"calcola", "--csv", "-"},
                            "D\xC8;NICOL\xD2;01/01/1980;M;AGLI\xC8\r\n"
                            "DÈ;NICOLÒ;01/01/1980;M;AGLIÈ\r\n");
    EXPECT_EQ(run.exitCode, 0) << run.out;
    EXPECT_EQ(run.out,
              "DÈ;NICOLÒ;01/01/1980;M;AGLIÈ;DEXNCL80A01A074Y\r\n"
              "DÈ;NICOLÒ;01/01/1980;M;AGLIÈ;DEXNCL80A01A074Y\r\n");
}

TEST_F(CliTest, CsvComputeFromStandardInputWithoutHeaderExitsWith0WhenAllRowsSucceed) {
    const ToolRun run = Run({"calcola", "--csv", "-"},
                            "PROVA;ESEMPIO;01/01/1980;M;ROMA\nPROVA;ESEMPIO;09/12/2003;F;ROMA");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(Lines(run.out), (std::vector<std::string>{
                                  "PROVA;ESEMPIO;01/01/1980;M;ROMA;PRVSMP80A01H501R",
                                  "PROVA;ESEMPIO;09/12/2003;F;ROMA;PRVSMP03T49H501O",
                              }));
}

TEST_F(CliTest, CsvComputeOfAMissingFileExitsWith66) {
    const ToolRun run = Run({"calcola", "--csv", (folder / "assente.csv").string()});
    EXPECT_EQ(run.exitCode, 66);
    EXPECT_NE(run.err.find("assente.csv"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace velmoro::testing
