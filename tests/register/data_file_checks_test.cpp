// Data files that are cut short, that hold something other than plain tables,
// that ask for endless work or that are too large: each refused with the
// reason, by every register, before a wrong answer is given.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "register/loaded_register.h"
#include "register/municipality_register.h"
#include "register/sample_database.h"
#include "register/sqlite_handles.h"

namespace velmoro::registry {
namespace {

using namespace std::chrono;
using testing::FolderState;
using testing::ReadFolderState;
using testing::StoredRow;
using testing::TemporaryFolder;

constexpr rules::Date BirthDate = year{1980} / month{1} / day{1};
constexpr std::uintmax_t PageSize = 4096;

// Enough rows for several pages; the last row's code is Z999.
std::vector<StoredRow> ManyRows() {
    std::vector<StoredRow> rows;
    for (int i = 0; i < 1500; ++i) {
        const std::string number = std::to_string(100 + i % 900);
        rows.push_back({"COMUNE " + std::to_string(i), "AA",
                        std::string(1, static_cast<char>('A' + i / 900)) + number});
    }
    rows.push_back({"ULTIMO", "ZZ", "Z999"});
    return rows;
}

// The message of the RegisterError that `operation` throws; empty, with a
// failure added, when it throws none.
template <typename Operation>
std::string FailureOf(Operation operation) {
    try {
        operation();
    } catch (const RegisterError& error) {
        return error.what();
    }
    ADD_FAILURE() << "no RegisterError";
    return {};
}

bool Holds(const std::string& text, std::string_view part) {
    return text.find(part) != std::string::npos;
}

// Every way the programs read a file: a lookup by code and by name, the
// list, the table read whole.
std::vector<std::string> MessagesOfEveryRead(const std::filesystem::path& file) {
    MunicipalityRegister reg(file);
    std::vector<std::string> messages = {
        FailureOf([&] { reg.FindByCode("Z999", BirthDate); }),
        FailureOf([&] { reg.FindByName("ULTIMO", BirthDate); }),
        FailureOf([&] { reg.OpenList("U"); }),
        FailureOf([&] { LoadedRegister loaded(file); }),
    };
    EXPECT_FALSE(reg.IsConnectionOpen());
    return messages;
}

void Resize(const std::filesystem::path& file, std::intmax_t change) {
    const auto size = static_cast<std::intmax_t>(std::filesystem::file_size(file));
    std::filesystem::resize_file(file, static_cast<std::uintmax_t>(size + change));
}

// A file whose size disagrees with its header.
struct SizeCase {
    const char* what;
    std::intmax_t change;  // bytes added (negative: cut)
    bool damaged;
};

void PrintTo(const SizeCase& c, std::ostream* os) {
    *os << c.what;
}

class FileSizeTest
    : public ::testing::TestWithParam<std::tuple<const char* /* journal mode */, SizeCase>> {
  protected:
    void SetUp() override {
        testing::WriteDataFile(dataFile, ManyRows());
        testing::RunSql(dataFile, std::string("PRAGMA journal_mode=") + std::get<0>(GetParam()) +
                                      "; PRAGMA page_size;");
        ASSERT_EQ(std::filesystem::file_size(dataFile) % PageSize, 0u);
    }
    TemporaryFolder folder;
    std::filesystem::path dataFile = folder / "comuni.db";
};

TEST_P(FileSizeTest, IsReadOnlyWhenItHoldsWhatItsHeaderSays) {
    const SizeCase& c = std::get<1>(GetParam());
    Resize(dataFile, c.change);
    const FolderState before = ReadFolderState(folder.Path());
    if (c.damaged) {
        for (const std::string& message : MessagesOfEveryRead(dataFile)) {
            EXPECT_TRUE(Holds(message, dataFile.string())) << message;
            EXPECT_TRUE(Holds(message, "il file è danneggiato")) << message;
        }
    } else {
        EXPECT_EQ(MunicipalityRegister(dataFile).FindByCode("Z999", BirthDate).comune, "ULTIMO");
        EXPECT_EQ(LoadedRegister(dataFile).FindByName("ULTIMO", BirthDate).codice, "Z999");
    }
    EXPECT_EQ(ReadFolderState(folder.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, FileSizeTest,
    ::testing::Combine(
        ::testing::Values("DELETE", "WAL"),
        ::testing::Values(
            SizeCase{"CutByOneByte", -1, true}, SizeCase{"CutByAHundredBytes", -100, true},
            SizeCase{"CutByAPageLessOneByte", -static_cast<std::intmax_t>(PageSize) + 1, true},
            SizeCase{"CutByAPage", -static_cast<std::intmax_t>(PageSize), true},
            SizeCase{"CutByAPageAndAHalf", -static_cast<std::intmax_t>(PageSize) * 3 / 2, true},
            SizeCase{"LongerByAFewBytes", 7, true},
            SizeCase{"LongerByAPageOfZeros", static_cast<std::intmax_t>(PageSize), false},
            SizeCase{"AsWritten", 0, false})),
    [](const auto& info) {
        return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).what;
    });

// Cuts of every length within the last pages, in both journal modes: never
// an answer from a file that lost its end.
TEST(CutFileTest, EveryCutIsDamaged) {
    TemporaryFolder folder;
    const auto rollback = folder / "rollback.db";
    const auto wal = folder / "wal.db";
    testing::WriteDataFile(rollback, ManyRows());
    std::filesystem::copy_file(rollback, wal);
    testing::RunSql(wal, "PRAGMA journal_mode=WAL;");
    std::mt19937 numbers(20);
    std::uniform_int_distribution<int> cut(1, 3 * static_cast<int>(PageSize));
    int refused = 0;
    constexpr int Cuts = 300;
    for (int run = 0; run < Cuts; ++run) {
        const auto file = folder / "comuni.db";
        // Removed first: MinGW's copy_file, which cannot tell two files apart
        // on Windows, refuses to overwrite one.
        std::filesystem::remove(file);
        std::filesystem::copy_file(run % 2 == 0 ? rollback : wal, file);
        const int bytes = cut(numbers);
        Resize(file, -bytes);
        try {
            const LoadedRegister loaded(file);
            ADD_FAILURE() << "a file cut by " << bytes << " bytes was read: " << loaded.RowCount()
                          << " rows";
        } catch (const RegisterError& error) {
            EXPECT_TRUE(Holds(error.what(), "il file è danneggiato"))
                << "cut by " << bytes << ": " << error.what();
            ++refused;
        }
        EXPECT_FALSE(std::filesystem::exists(folder / "comuni.db-wal"));
        EXPECT_FALSE(std::filesystem::exists(folder / "comuni.db-shm"));
    }
    EXPECT_EQ(refused, Cuts);
}

// Only what plain tables hold is read; a view, a virtual table or a computed
// column would run what the file says.
struct SchemaCase {
    const char* what;
    const char* sql;
    const char* reason;
};

void PrintTo(const SchemaCase& c, std::ostream* os) {
    *os << c.what;
}

class SchemaTest : public ::testing::TestWithParam<SchemaCase> {};

TEST_P(SchemaTest, IsRefusedBeforeItRuns) {
    TemporaryFolder folder;
    const auto file = folder / "comuni.db";
    testing::RunSql(file, GetParam().sql);
    const FolderState before = ReadFolderState(folder.Path());
    for (const std::string& message : MessagesOfEveryRead(file)) {
        EXPECT_TRUE(Holds(message, file.string())) << message;
        EXPECT_TRUE(Holds(message, GetParam().reason)) << message;
    }
    EXPECT_EQ(ReadFolderState(folder.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(
    Objects, SchemaTest,
    ::testing::Values(
        SchemaCase{"ViewOverEndlessRecursion",
                   "CREATE VIEW comuni1 AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                   "FROM n) SELECT 'X' || i AS comune, 'AA' AS provincia, 'Z999' AS codice FROM n;",
                   "comuni1 non è una tabella ma una vista"},
        SchemaCase{"ViewOverGrowingText",
                   "CREATE VIEW comuni1 AS WITH RECURSIVE n(s) AS (SELECT 'A' UNION SELECT s || s "
                   "FROM n) SELECT s AS comune, 'AA' AS provincia, 'Z999' AS codice FROM n;",
                   "comuni1 non è una tabella ma una vista"},
        SchemaCase{"ViewInCapitals",
                   "CREATE TABLE t (comune TEXT, provincia TEXT, codice TEXT);"
                   "CREATE VIEW COMUNI1 AS SELECT * FROM t;",
                   "comuni1 non è una tabella ma una vista"},
        SchemaCase{"VirtualTable",
                   "CREATE VIRTUAL TABLE comuni1 USING fts5(comune, provincia, codice);",
                   "comuni1 non è una tabella ma una tabella virtuale"},
        SchemaCase{"ComputedColumn",
                   "CREATE TABLE comuni1 (comune TEXT, provincia TEXT, codice TEXT AS "
                   "(hex(zeroblob(100000000))));"
                   "INSERT INTO comuni1 (comune, provincia) VALUES ('ULTIMO', 'ZZ');",
                   "la tabella comuni1 ha colonne calcolate"},
        SchemaCase{"StoredComputedColumn",
                   "CREATE TABLE comuni1 (comune TEXT, provincia TEXT, codice TEXT AS "
                   "(upper(comune)) STORED);"
                   "INSERT INTO comuni1 (comune, provincia) VALUES ('Z999', 'ZZ');",
                   "la tabella comuni1 ha colonne calcolate"},
        SchemaCase{"SuccessionsAsView",
                   "CREATE TABLE comuni1 (comune TEXT, provincia TEXT, codice TEXT);"
                   "INSERT INTO comuni1 VALUES ('ULTIMO', 'ZZ', 'Z999');"
                   "CREATE VIEW successori AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT "
                   "i + 1 FROM n) SELECT 'Z999' AS codice, '2000-01-01' AS al, 'Z998' AS "
                   "successore FROM n;",
                   "successori non è una tabella ma una vista"}),
    [](const auto& info) { return std::string(info.param.what); });

// Whatever a statement is asked, it stops after a bounded amount of work and
// memory, with the reason.
struct WorkCase {
    const char* what;
    const char* sql;
    const char* reason;
};

void PrintTo(const WorkCase& c, std::ostream* os) {
    *os << c.what;
}

class WorkBoundTest : public ::testing::TestWithParam<WorkCase> {};

TEST_P(WorkBoundTest, StatementStopsWithTheReason) {
    TemporaryFolder folder;
    const auto file = folder / "comuni.db";
    testing::WriteDataFile(file, {{"ROMA", "RM", "H501"}});
    const Connection connection(file);
    const std::string message = FailureOf([&] {
        Statement statement(connection, GetParam().sql);
        while (statement.Step()) {
        }
    });
    EXPECT_TRUE(Holds(message, file.string())) << message;
    EXPECT_TRUE(Holds(message, GetParam().reason)) << message;
    // The connection serves the next statement.
    Statement next(connection, "select codice from comuni1");
    ASSERT_TRUE(next.Step());
    EXPECT_EQ(next.ColumnText(0), "H501");
}

INSTANTIATE_TEST_SUITE_P(
    Statements, WorkBoundTest,
    ::testing::Values(
        WorkCase{"EndlessRecursion",
                 "with recursive n(i) as (select 1 union all select i + 1 from n) select count(*) "
                 "from n",
                 "la lettura richiede troppo lavoro"},
        WorkCase{"EndlessJoin",
                 "select count(*) from comuni1 a, (with recursive n(i) as (select 1 union all "
                 "select i + 1 from n) select i from n) b",
                 "la lettura richiede troppo lavoro"},
        WorkCase{"GrowingText",
                 "with recursive n(s) as (select 'A' union all select s || s from n) select "
                 "max(length(s)) from n",
                 "il file contiene un dato troppo lungo"}),
    [](const auto& info) { return std::string(info.param.what); });

// The header's page count, and the file, grown to `pages`: pages of zeros
// that no table uses, written as a hole.
void GrowTo(const std::filesystem::path& file, std::uint32_t pages) {
    {
        std::fstream header(file, std::ios::in | std::ios::out | std::ios::binary);
        header.seekp(28);
        const char count[4] = {static_cast<char>(pages >> 24), static_cast<char>(pages >> 16),
                               static_cast<char>(pages >> 8), static_cast<char>(pages)};
        header.write(count, 4);
    }
    std::filesystem::resize_file(file, std::uintmax_t{pages} * PageSize);
}

// The table read whole refuses a database far larger than a register before
// reading a row; the per-request register, which reads only what it needs,
// still answers.
TEST(LargeFileTest, LoadingRefusesItBeforeReading) {
    TemporaryFolder folder;
    const auto file = folder / "comuni.db";
    testing::WriteDataFile(file, {{"ROMA", "RM", "H501"}});
    const std::uint32_t pages =
        static_cast<std::uint32_t>(LoadedRegister::LargestStoredBytes / PageSize + 1);
    GrowTo(file, pages);
    const std::string message = FailureOf([&] { LoadedRegister loaded(file); });
    EXPECT_TRUE(Holds(message, file.string())) << message;
    EXPECT_TRUE(Holds(message, "è troppo grande per un archivio dei comuni")) << message;
    EXPECT_EQ(MunicipalityRegister(file).FindByCode("H501", BirthDate).comune, "ROMA");
}

TEST(LargeFileTest, RegisterOfTheLargestSizeIsRead) {
    TemporaryFolder folder;
    const auto file = folder / "comuni.db";
    testing::WriteDataFile(file, {{"ROMA", "RM", "H501"}});
    const std::uint32_t pages =
        static_cast<std::uint32_t>(LoadedRegister::LargestStoredBytes / PageSize);
    GrowTo(file, pages);
    EXPECT_EQ(LoadedRegister(file).FindByCode("H501", BirthDate).comune, "ROMA");
}

}  // namespace
}  // namespace velmoro::registry
