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

constexpr const char* Header = "comune;provincia;codice;dal;al;fonte\n";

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
        Fault{"NameHeldTwice", "ROMA;RM;H501;1884;;istat\nROMA;RM;H502;1863;;istat\n", true, 3,
              "the name \"ROMA\" is already on line 2"},
        Fault{"NameHeldTwiceInAnotherCase", "ROMA;RM;H501;1884;;istat\nRoma;RM;H502;1863;;istat\n",
              true, 3, "is already on line 2"},
        Fault{"CodeHeldTwice", "ROMA;RM;H501;1884;;istat\nROMANA;SS;H501;1861;;istat\n", true, 3,
              "the code H501 is already on line 2"},
        Fault{"CodeInLowerCase", "ROMA;RM;h501;1884;;istat\n", true, 2, "the code \"h501\""},
        Fault{"CodeOfThreeCharacters", "ROMA;RM;H50;1884;;istat\n", true, 2, "the code \"H50\""},
        Fault{"CodeOfFiveCharacters", "ROMA;RM;H5011;1884;;istat\n", true, 2, "the code \"H5011\""},
        Fault{"CodeWithALetterForADigit", "ROMA;RM;H5O1;1884;;istat\n", true, 2,
              "the code \"H5O1\""},
        Fault{"CodeStartingWithADigit", "ROMA;RM;5501;1884;;istat\n", true, 2, "the code \"5501\""},
        Fault{"LineWithTooFewFields", "ROMA;RM;H501;1884;;istat\nMILANO;MI;F205\n", true, 3,
              "malformed line: 3 fields where the header has 6"},
        Fault{"LineWithTooManyFields", "ROMA;RM;H501;1884;;istat;x\n", true, 2,
              "malformed line: 7 fields"},
        Fault{"EmptyLine", "ROMA;RM;H501;1884;;istat\n\nMILANO;MI;F205;1873;;istat\n", true, 3,
              "malformed line"},
        Fault{"EmptyName", ";RM;H501;1884;;istat\n", true, 2, "malformed line: the name"},
        Fault{"NameWithTrailingBlank", "ROMA ;RM;H501;1884;;istat\n", true, 2,
              "malformed line: the name"},
        Fault{"NameNotPlainAscii", "AGLI\xC3\x88;TO;A074;1861;;istat\n", true, 2,
              "malformed line: the name"},
        Fault{"EmptyProvince", "ROMA;;H501;1884;;istat\n", true, 2, "malformed line: the province"},
        Fault{"HeaderMissing", "ROMA;RM;H501;1884;;istat\n", false, 1,
              "the header must begin with comune;provincia;codice"},
        Fault{"EmptyFile", "", false, 1, "the header must begin"}),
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

TEST_P(ImporterAcceptsTest, ImportsTheFirstThreeColumns) {
    const ImportRun run = Import(GetParam().text);
    ASSERT_EQ(run.exitCode, 0) << run.errors;
    SqliteFile db(db_);
    EXPECT_EQ(db.Query("select comune, provincia, codice from comuni1 order by comune;"),
              (std::vector<Row>{{"L'AQUILA", "AQ", "A345"}, {"ROMA", "RM", "H501"}}));
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ImporterAcceptsTest,
    ::testing::Values(GoodList{"WithDocumentingColumns",
                               "comune;provincia;codice;dal;al;fonte\nROMA;RM;H501;1884;;istat\n"
                               "L'AQUILA;AQ;A345;1863;;istat\n"},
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
    ASSERT_EQ(Import(std::string(Header) + "ROMA;RM;H501;1884;;istat\n").exitCode, 0);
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

TEST_F(ImporterTest, FindsNamesWhateverTheirCase) {
    ASSERT_EQ(Import(std::string(Header) + "ROMA;RM;H501;1884;;istat\n").exitCode, 0);
    SqliteFile db(db_);
    EXPECT_EQ(db.Query("select codice from comuni1 where comune = ?;", {"roma"}),
              (std::vector<Row>{{"H501"}}));
    EXPECT_EQ(db.Query("select codice from comuni1 where comune like ?;", {"ro%"}),
              (std::vector<Row>{{"H501"}}));
}

TEST_F(ImporterTest, ReplacesAnEarlierFile) {
    WriteAll(db_, "the earlier file");
    ASSERT_EQ(Import(std::string(Header) + "ROMA;RM;H501;1884;;istat\n").exitCode, 0);
    SqliteFile db(db_);
    EXPECT_EQ(db.Query("select comune from comuni1;"), (std::vector<Row>{{"ROMA"}}));
    EXPECT_EQ(FilesInDir(), (std::vector<std::string>{"comuni.csv", "comuni.db"}));
}

TEST_F(ImporterTest, KeepsANameHeldTwiceOnlyWhenAskedTo) {
    const std::string list =
        std::string(Header) + "CASTRO;BG;C337;1861;;istat\nCASTRO;LE;M261;1975;;istat\n";
    ASSERT_EQ(Import(list, {"--allow-duplicate-names"}).exitCode, 0);
    SqliteFile db(db_);
    EXPECT_EQ(db.Query("select codice from comuni1 where comune = 'CASTRO' order by codice;"),
              (std::vector<Row>{{"C337"}, {"M261"}}));
}

TEST_F(ImporterTest, RefusesACodeHeldTwiceEvenWhenNamesMayRepeat) {
    const std::string list =
        std::string(Header) + "CASTRO;BG;C337;1861;;istat\nCASTRO;LE;C337;1975;;istat\n";
    const ImportRun run = Import(list, {"--allow-duplicate-names"});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find("the code C337 is already on line 2"), std::string::npos);
    EXPECT_FALSE(fs::exists(db_));
}

TEST_F(ImporterTest, ReportsEveryFaultOfTheList) {
    const ImportRun run = Import(std::string(Header) + "ROMA;RM;H50;1884;;istat\nROMA;RM\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.errors.find(csv_.string() + ":2: "), std::string::npos) << run.errors;
    EXPECT_NE(run.errors.find(csv_.string() + ":3: "), std::string::npos) << run.errors;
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

}  // namespace
}  // namespace velmoro::data
