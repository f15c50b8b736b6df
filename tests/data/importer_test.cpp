// velmoro-import: the faults it refuses, and the file it writes from a good list.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "register/sample_database.h"
#include "sqlite_file.h"
#include "support/process.h"

namespace velmoro::data {
namespace {

namespace fs = std::filesystem;
using testing::Row;
using testing::SqliteFile;

struct ImportRun {
    int exitCode = -1;
    std::string errors;
};

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// A folder of its own for each test, removed at its end.
class ImporterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = folder_.Path();
        csv_ = dir_ / "comuni.csv";
        db_ = dir_ / "comuni.db";
    }

    ImportRun Import(const std::string& csvText, std::vector<std::string> flags = {}) {
        WriteAll(csv_, csvText);
        std::vector<std::string> args = {VELMORO_IMPORT};
        args.insert(args.end(), flags.begin(), flags.end());
        args.push_back(csv_.string());
        args.push_back(db_.string());
        return Spawn(args);
    }

    ImportRun Spawn(std::vector<std::string> args) {
        const fs::path program = args.front();
        args.erase(args.begin());
        const ::velmoro::testing::ProcessRun run = ::velmoro::testing::RunProcess(program, args);
        return {run.exitCode, run.err};
    }

    std::vector<std::string> FilesInDir() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    ::velmoro::testing::TemporaryFolder folder_;
    fs::path dir_;
    fs::path csv_;
    fs::path db_;
};

constexpr const char* Header = "comune;provincia;codice;dal;al\n";

struct Fault {
    const char* name;
    std::string rows;  // after the header, unless the header itself is at fault
    bool withHeader;
    int line;
    const char* says;
};

void PrintTo(const Fault& fault, std::ostream* out) {
    *out << fault.name;
}

class ImporterRefusesTest : public ImporterTest, public ::testing::WithParamInterface<Fault> {
  protected:
    std::string Csv() const {
        return (GetParam().withHeader ? std::string(Header) : std::string()) + GetParam().rows;
    }
};

TEST_P(ImporterRefusesTest, NamesTheLineAndWritesNoFile) {
    const ImportRun run = Import(Csv());
    EXPECT_EQ(run.exitCode, 1);
    const std::string where = csv_.string() + ":" + std::to_string(GetParam().line) + ": ";
    EXPECT_NE(run.errors.find(where), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(GetParam().says), std::string::npos) << run.errors;
    EXPECT_EQ(FilesInDir(), std::vector<std::string>{"comuni.csv"});
}

TEST_P(ImporterRefusesTest, LeavesAnEarlierFileAsItWas) {
    WriteAll(db_, "the earlier file");
    const ImportRun run = Import(Csv());
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(ReadAll(db_), "the earlier file");
    EXPECT_EQ(FilesInDir(), (std::vector<std::string>{"comuni.csv", "comuni.db"}));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, ImporterRefusesTest,
    ::testing::Values(
        Fault{"CodeInLowerCase", "ROMA;RM;h501;1871-02-03;\n", true, 2, "the code \"h501\""},
        Fault{"CodeOfThreeCharacters", "ROMA;RM;H50;1871-02-03;\n", true, 2, "the code \"H50\""},
        Fault{"CodeOfFiveCharacters", "ROMA;RM;H5011;1871-02-03;\n", true, 2, "the code \"H5011\""},
        Fault{"CodeWithALetterForADigit", "ROMA;RM;H5O1;1871-02-03;\n", true, 2,
              "the code \"H5O1\""},
        Fault{"CodeStartingWithADigit", "ROMA;RM;5501;1871-02-03;\n", true, 2, "the code \"5501\""},
        Fault{"LineWithTooFewFields", "ROMA;RM;H501;1871-02-03;\nMILANO;MI;F205\n", true, 3,
              "malformed line: 3 fields where the header has 5"},
        Fault{"LineWithTooManyFields", "ROMA;RM;H501;1871-02-03;;x\n", true, 2,
              "malformed line: 6 fields"},
        Fault{"EmptyLine", "ROMA;RM;H501;1871-02-03;\n\nMILANO;MI;F205;;\n", true, 3,
              "malformed line"},
        Fault{"EmptyName", ";RM;H501;1871-02-03;\n", true, 2, "malformed line: the name"},
        Fault{"NameWithTrailingBlank", "ROMA ;RM;H501;1871-02-03;\n", true, 2,
              "malformed line: the name"},
        Fault{"NameNotPlainAscii", "AGLI\xC3\x88;TO;A074;;\n", true, 2, "malformed line: the name"},
        Fault{"EmptyProvince", "ROMA;;H501;1871-02-03;\n", true, 2, "malformed line: the province"},
        Fault{"YearForADate", "ROMA;RM;H501;1871;\n", true, 2, "malformed date \"1871\""},
        Fault{"DayThatDoesNotExist", "ROMA;RM;H501;1871-02-30;\n", true, 2,
              "malformed date \"1871-02-30\""},
        Fault{"MonthWithoutItsZero", "ROMA;RM;H501;1871-2-03;\n", true, 2,
              "malformed date \"1871-2-03\""},
        Fault{"DayMonthYear", "ROMA;RM;H501;;03/02/1871\n", true, 2,
              "malformed date \"03/02/1871\""},
        Fault{"DateWithABlank", "ROMA;RM;H501;1871-02-03 ;\n", true, 2, "malformed date"},
        Fault{"PeriodEndingBeforeItStarts", "ROMA;RM;H501;1871-02-03;1871-02-02\n", true, 2,
              "the period starts on 1871-02-03, after it ends on 1871-02-02"},
        Fault{"PeriodsOfOneCodeUnderOneNameSharingADay",
              "ROMA;RM;H501;1871-02-03;1900-01-01\nROMA;RM;H501;1900-01-01;\n", true, 3,
              "the period of H501 under the name \"ROMA\" shares days with the one on line 2"},
        Fault{"PeriodInsideAnother",
              "ROMA;RM;H501;1871-02-03;\nMILANO;MI;F205;;\nROMA;RM;H501;1950-01-01;1960-01-01\n",
              true, 4, "shares days with the one on line 2"},
        Fault{"PeriodsListedLatestFirst",
              "ROMA;RM;H501;1950-01-01;\nROMA;RM;H501;1871-02-03;1950-01-01\n", true, 2,
              "shares days with the one on line 3"},
        Fault{"OpenStartsOverlap", "ROMA;RM;H501;;1900-01-01\nROMA;RM;H501;;1800-01-01\n", true, 3,
              "shares days with the one on line 2"},
        Fault{"OverlapUnderANameInAnotherCase",
              "ROMA;RM;H501;1871-02-03;\nRoma;RM;H501;1990-01-01;\n", true, 3,
              "shares days with the one on line 2"},
        Fault{"HeaderMissing", "ROMA;RM;H501;1871-02-03;\n", false, 1,
              "the header must be comune;provincia;codice;dal;al or comune;provincia;codice"},
        Fault{"HeaderWithFurtherColumns",
              "comune;provincia;codice;dal;al;fonte\nROMA;RM;H501;1871-02-03;;istat\n", false, 1,
              "the header must be"},
        Fault{"HeaderWithTheDaysOnly", "comune;provincia;codice;dal\nROMA;RM;H501;1871-02-03\n",
              false, 1, "the header must be"},
        Fault{"EmptyFile", "", false, 1, "the header must be"}),
    [](const ::testing::TestParamInfo<Fault>& info) { return info.param.name; });

// Lists that differ only in their form give the same rows.
struct GoodList {
    const char* name;
    std::string text;
};

void PrintTo(const GoodList& list, std::ostream* out) {
    *out << list.name;
}

class ImporterAcceptsTest : public ImporterTest, public ::testing::WithParamInterface<GoodList> {};

TEST_P(ImporterAcceptsTest, ImportsTheNamesProvincesAndCodes) {
    const ImportRun run = Import(GetParam().text);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    SqliteFile db(db_);
    EXPECT_EQ(db.Query("select comune, provincia, codice from comuni1 order by comune;"),
              (std::vector<Row>{{"L'AQUILA", "AQ", "A345"}, {"ROMA", "RM", "H501"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ImporterAcceptsTest,
    ::testing::Values(GoodList{"WithPeriods",
                               "comune;provincia;codice;dal;al\nROMA;RM;H501;1871-02-03;\n"
                               "L'AQUILA;AQ;A345;;\n"},
                      GoodList{"WithTheThreeColumnsOnly",
                               "comune;provincia;codice\nROMA;RM;H501\nL'AQUILA;AQ;A345\n"},
                      GoodList{"WithWindowsLineEnds",
                               "comune;provincia;codice\r\nROMA;RM;H501\r\nL'AQUILA;AQ;A345\r\n"},
                      GoodList{"WithAByteOrderMark",
                               "\xEF\xBB\xBF"
                               "comune;provincia;codice\nROMA;RM;H501\nL'AQUILA;AQ;A345\n"},
                      GoodList{"WithoutAFinalLineEnd",
                               "comune;provincia;codice\nROMA;RM;H501\nL'AQUILA;AQ;A345"}),
    [](const ::testing::TestParamInfo<GoodList>& info) { return info.param.name; });

TEST_F(ImporterTest, WritesTheTableWithItsIndexesAndARollbackJournal) {
    ASSERT_EQ(Import("comune;provincia;codice\nROMA;RM;H501\n").exitCode, 0);
    EXPECT_EQ(FilesInDir(), (std::vector<std::string>{"comuni.csv", "comuni.db"}));

    SqliteFile db(db_);
    EXPECT_EQ(db.Query("select name, type from pragma_table_info('comuni1') order by cid;"),
              (std::vector<Row>{{"comune", "TEXT"}, {"provincia", "TEXT"}, {"codice", "TEXT"}}));
    EXPECT_EQ(db.Query("select ii.name from pragma_index_list('comuni1') il, "
                       "pragma_index_info(il.name) ii order by ii.name;"),
              (std::vector<Row>{{"codice"}, {"comune"}}));
    EXPECT_EQ(db.Query("pragma journal_mode;"), (std::vector<Row>{{"delete"}}));

    // Bytes 18 and 19 of the file are 1 for a rollback journal and 2 for WAL.
    const std::string bytes = ReadAll(db_);
    ASSERT_GT(bytes.size(), 20U);
    EXPECT_EQ(bytes[18], 1);
    EXPECT_EQ(bytes[19], 1);
}

TEST_F(ImporterTest, WritesThePeriodsOfADatedListWithNullForAnOpenDay) {
    ASSERT_EQ(Import(std::string(Header) +
                     "MONTALCINO;SI;F402;1861-03-17;2016-12-31\nMONTALCINO;SI;M378;2017-01-01;\n"
                     "TRENTO;TN;L378;;\n")
                  .exitCode,
              0);
    SqliteFile db(db_);
    EXPECT_EQ(db.Query("select name, type from pragma_table_info('comuni1') order by cid;"),
              (std::vector<Row>{{"comune", "TEXT"},
                                {"provincia", "TEXT"},
                                {"codice", "TEXT"},
                                {"dal", "TEXT"},
                                {"al", "TEXT"}}));
    EXPECT_EQ(db.Query("select comune, codice, ifnull(dal, 'NULL'), ifnull(al, 'NULL') from "
                       "comuni1 order by rowid;"),
              (std::vector<Row>{{"MONTALCINO", "F402", "1861-03-17", "2016-12-31"},
                                {"MONTALCINO", "M378", "2017-01-01", "NULL"},
                                {"TRENTO", "L378", "NULL", "NULL"}}));
    EXPECT_EQ(db.Query("select ii.name from pragma_index_list('comuni1') il, "
                       "pragma_index_info(il.name) ii order by ii.name;"),
              (std::vector<Row>{{"codice"}, {"codice"}, {"comune"}, {"dal"}, {"provincia"}}));
    EXPECT_EQ(db.Query("pragma journal_mode;"), (std::vector<Row>{{"delete"}}));
}

TEST_F(ImporterTest, KeepsTheRowsInTheOrderOfTheList) {
    ASSERT_EQ(
        Import("comune;provincia;codice\nROMA;RM;H501\nCASTRO;LE;M261\nCASTRO;BG;C337\n").exitCode,
        0);
    SqliteFile db(db_);
    EXPECT_EQ(db.Query("select comune, codice from comuni1 order by rowid;"),
              (std::vector<Row>{{"ROMA", "H501"}, {"CASTRO", "M261"}, {"CASTRO", "C337"}}));
}

TEST_F(ImporterTest, FindsNamesWhateverTheirCase) {
    ASSERT_EQ(Import(std::string(Header) + "ROMA;RM;H501;1871-02-03;\n").exitCode, 0);
    SqliteFile db(db_);
    EXPECT_EQ(db.Query("select codice from comuni1 where comune = ?;", {"roma"}),
              (std::vector<Row>{{"H501"}}));
    EXPECT_EQ(db.Query("select codice from comuni1 where comune like ?;", {"ro%"}),
              (std::vector<Row>{{"H501"}}));
}

TEST_F(ImporterTest, ReplacesAnEarlierFile) {
    WriteAll(db_, "the earlier file");
    ASSERT_EQ(Import(std::string(Header) + "ROMA;RM;H501;1871-02-03;\n").exitCode, 0);
    SqliteFile db(db_);
    EXPECT_EQ(db.Query("select comune from comuni1;"), (std::vector<Row>{{"ROMA"}}));
    EXPECT_EQ(FilesInDir(), (std::vector<std::string>{"comuni.csv", "comuni.db"}));
}

// Names and codes repeat: a name carried by two places, a code under two
// names, and one name and code in periods that follow one another.
struct RepeatedList {
    const char* name;
    std::string text;
    std::vector<Row> rows;
};

void PrintTo(const RepeatedList& list, std::ostream* out) {
    *out << list.name;
}

class ImporterKeepsRepeatsTest : public ImporterTest,
                                 public ::testing::WithParamInterface<RepeatedList> {};

TEST_P(ImporterKeepsRepeatsTest, ImportsEveryRow) {
    const ImportRun run = Import(GetParam().text);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    SqliteFile db(db_);
    EXPECT_EQ(db.Query("select comune, provincia, codice from comuni1 order by rowid;"),
              GetParam().rows);
}

INSTANTIATE_TEST_SUITE_P(
    Repeats, ImporterKeepsRepeatsTest,
    ::testing::Values(
        RepeatedList{"NameOfTwoPlaces",
                     std::string(Header) + "CASTRO;BG;C337;;\nCASTRO;LE;M261;1975-01-01;\n",
                     {{"CASTRO", "BG", "C337"}, {"CASTRO", "LE", "M261"}}},
        RepeatedList{"CodeUnderTwoNames",
                     std::string(Header) +
                         "GIRGENTI;AG;A089;1861-03-17;1927-07-05\nAGRIGENTO;AG;A089;1927-07-06;\n",
                     {{"GIRGENTI", "AG", "A089"}, {"AGRIGENTO", "AG", "A089"}}},
        RepeatedList{"OneNameAndCodeDayAfterDay",
                     std::string(Header) +
                         "FORLI';FO;D704;1861-03-17;1992-03-05\nFORLI';FC;D704;1992-03-06;\n",
                     {{"FORLI'", "FO", "D704"}, {"FORLI'", "FC", "D704"}}},
        RepeatedList{"OneNameAndCodeWithAGap",
                     std::string(Header) +
                         "MONSERRATO;CA;F383;;1927-12-31\nMONSERRATO;CA;F383;1991-05-24;\n",
                     {{"MONSERRATO", "CA", "F383"}, {"MONSERRATO", "CA", "F383"}}},
        RepeatedList{"NameAndCodeRepeatedInAPlainList",
                     "comune;provincia;codice\nCASTRO;BG;C337\nCASTRO;BG;C337\n",
                     {{"CASTRO", "BG", "C337"}, {"CASTRO", "BG", "C337"}}}),
    [](const ::testing::TestParamInfo<RepeatedList>& info) { return info.param.name; });

TEST_F(ImporterTest, ReportsEveryFaultOfTheList) {
    const ImportRun run =
        Import(std::string(Header) + "ROMA;RM;H50;1871-02-03;\nROMA;RM\nROMA;RM;H501;1871;\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find(csv_.string() + ":2: "), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(csv_.string() + ":3: "), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(csv_.string() + ":4: "), std::string::npos) << run.errors;
}

TEST_F(ImporterTest, RefusesAListThatCannotBeRead) {
    const ImportRun run = Spawn({VELMORO_IMPORT, (dir_ / "missing.csv").string(), db_.string()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("missing.csv: cannot be read"), std::string::npos) << run.errors;
    EXPECT_FALSE(fs::exists(db_));
}

TEST_F(ImporterTest, ExplainsItsUseWhenAFileIsMissing) {
    const ImportRun run = Spawn({VELMORO_IMPORT, csv_.string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("usage: velmoro-import"), std::string::npos);
}

TEST_F(ImporterTest, ExplainsItsUseForAnOption) {
    WriteAll(csv_, "comune;provincia;codice\nROMA;RM;H501\n");
    const ImportRun run =
        Spawn({VELMORO_IMPORT, "--allow-duplicate-names", csv_.string(), db_.string()});
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_NE(run.errors.find("usage: velmoro-import"), std::string::npos);
    EXPECT_FALSE(fs::exists(db_));
}

}  // namespace
}  // namespace velmoro::data
