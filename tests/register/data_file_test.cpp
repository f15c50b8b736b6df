// Data files in every state: write-ahead log, journals left behind, paths that
// name no file, bad cells, names in any letter case; read right or refused
// with a message that names the file and says why.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <atomic>
#include <cctype>
#include <chrono>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>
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

const std::vector<StoredRow> Rows = {{"ROMA", "RM", "H501"}, {"AGLIE'", "TO", "A074"}};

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

// A WAL data file with a writer that keeps it open and has committed a row
// that is still only in the -wal file.
class OpenWriter {
  public:
    explicit OpenWriter(const std::filesystem::path& file) : writer(Connection::Writable(file)) {
        writer.Execute("PRAGMA journal_mode=WAL; PRAGMA wal_autocheckpoint=0;");
        writer.Execute("INSERT INTO comuni1 VALUES ('MILANO', 'MI', 'F205');");
    }
    Connection writer;
};

class WalDataFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        testing::WriteDataFile(dataFile, Rows);
        testing::RunSql(dataFile, "PRAGMA journal_mode=WAL;");
    }
    TemporaryFolder folder;
    std::filesystem::path dataFile = folder / "comuni.db";
};

TEST_F(WalDataFileTest, RowsCommittedInTheLogAreSeenByEveryRegister) {
    const OpenWriter writer(dataFile);
    ASSERT_TRUE(std::filesystem::exists(folder / "comuni.db-wal"));
    MunicipalityRegister perRequest(dataFile);
    EXPECT_EQ(perRequest.FindByName("MILANO", BirthDate).codice, "F205");
    EXPECT_EQ(perRequest.FindByCode("F205", BirthDate).comune, "MILANO");
    perRequest.OpenList("MI");
    EXPECT_EQ(perRequest.ListRowCount(), 1);
    perRequest.CloseRegister();
    LoadedRegister loaded(dataFile);
    EXPECT_EQ(loaded.RowCount(), 3u);
    EXPECT_EQ(loaded.FindByName("MILANO", BirthDate).codice, "F205");
}

TEST_F(WalDataFileTest, LogLeftWithoutItsIndexIsReadWhole) {
    {
        const OpenWriter writer(dataFile);
        // What a program that ended without closing leaves: the log, no index.
        std::filesystem::copy_file(folder / "comuni.db", folder / "copia.db");
        std::filesystem::copy_file(folder / "comuni.db-wal", folder / "copia.db-wal");
    }
    ASSERT_FALSE(std::filesystem::exists(folder / "copia.db-shm"));
    EXPECT_EQ(LoadedRegister(folder / "copia.db").FindByName("MILANO", BirthDate).codice, "F205");
    EXPECT_EQ(MunicipalityRegister(folder / "copia.db").FindByCode("F205", BirthDate).comune,
              "MILANO");
}

TEST_F(WalDataFileTest, FileWithoutLogCreatesNothingBesideIt) {
    const FolderState before = ReadFolderState(folder.Path());
    ASSERT_EQ(before.size(), 1u);
    MunicipalityRegister reg(dataFile);
    EXPECT_EQ(reg.FindByName("ROMA", BirthDate).codice, "H501");
    reg.OpenList("");
    EXPECT_EQ(reg.ListRowCount(), 2);
    reg.CloseRegister();
    EXPECT_EQ(LoadedRegister(dataFile).RowCount(), 2u);
    EXPECT_EQ(ReadFolderState(folder.Path()), before);
}

// A writer adds two rows in every transaction while the registers read: each
// read sees a whole number of transactions, never half of one, and never fails.
TEST_F(WalDataFileTest, ConcurrentWriterNeverGivesATornState) {
    std::atomic<int> transactions = 0;
    std::atomic<bool> stopped = false;
    std::string writerFailure;  // written by the thread before it ends
    std::jthread writing([&](std::stop_token stop) {
        try {
            Connection writer = Connection::Writable(dataFile);
            // Checkpoints after every transaction write into the file itself.
            writer.Execute(
                "PRAGMA journal_mode=WAL; PRAGMA busy_timeout=2000; PRAGMA wal_autocheckpoint=1;");
            for (int n = 0; !stop.stop_requested() && n < 100000; ++n) {
                const std::string id = std::to_string(n);
                writer.Execute("BEGIN; INSERT INTO comuni1 VALUES ('A" + id +
                               "', 'AA', 'A001'); INSERT INTO comuni1 VALUES ('B" + id +
                               "', 'BB', 'B001'); COMMIT;");
                ++transactions;
            }
        } catch (const std::exception& error) {
            writerFailure = error.what();
        }
        stopped = true;
    });
    while (transactions < 5 && !stopped) {
        std::this_thread::yield();
    }
    try {
        MunicipalityRegister perRequest(dataFile);
        for (int read = 0; read < 200; ++read) {
            const std::size_t loaded = LoadedRegister(dataFile).RowCount();
            EXPECT_EQ(loaded % 2, 0u) << "read " << read;
            perRequest.OpenList("");
            EXPECT_EQ(perRequest.ListRowCount() % 2, 0) << "read " << read;
            perRequest.CloseList();
        }
    } catch (const RegisterError& error) {
        ADD_FAILURE() << error.what();
    }
    writing.request_stop();
    writing.join();
    EXPECT_EQ(writerFailure, "");
    EXPECT_GT(transactions, 5);
}

#ifndef _WIN32
// A log that a writer left in a folder where nothing can be written is read
// whole, through an index in memory; a log that cannot be read is refused
// with the reason and the files' names, and no stale rows are read instead.
struct LockedLogCase {
    const char* what;
    std::filesystem::perms logRights;
    const char* reason;  // empty when the log is read
};

void PrintTo(const LockedLogCase& c, std::ostream* os) {
    *os << c.what;
}

class LockedLogTest : public ::testing::TestWithParam<LockedLogCase> {
  protected:
    void SetUp() override {
        testing::WriteDataFile(dataFile, Rows);
        testing::RunSql(dataFile, "PRAGMA journal_mode=WAL;");
    }
    TemporaryFolder folder;
    std::filesystem::path dataFile = folder / "comuni.db";
};

TEST_P(LockedLogTest, InAFolderWithoutWriteAccess) {
    if (geteuid() == 0) {
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const testing::UnprivilegedRun run =
            testing::RerunTestAsNobody(std::string(test->test_suite_name()) + "." + test->name());
        if (!run.ran) {
            GTEST_SKIP() << "file permissions do not stop the superuser, and " << run.reason;
        }
        EXPECT_TRUE(run.passed) << "the same test run as nobody failed";
        return;
    }
    const auto readOnly = folder / "sola-lettura";
    {
        const OpenWriter writer(dataFile);
        std::filesystem::create_directory(readOnly);
        std::filesystem::copy_file(dataFile, readOnly / "comuni.db");
        std::filesystem::copy_file(folder / "comuni.db-wal", readOnly / "comuni.db-wal");
    }
    const FolderState before = ReadFolderState(readOnly);
    std::filesystem::permissions(readOnly / "comuni.db-wal", GetParam().logRights);
    std::filesystem::permissions(
        readOnly, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (*GetParam().reason == '\0') {
        EXPECT_EQ(LoadedRegister(readOnly / "comuni.db").FindByName("MILANO", BirthDate).codice,
                  "F205");
        EXPECT_EQ(MunicipalityRegister(readOnly / "comuni.db").FindByCode("F205", BirthDate).comune,
                  "MILANO");
    } else {
        const std::string message = FailureOf(
            [&] { LoadedRegister(readOnly / "comuni.db").FindByName("MILANO", BirthDate); });
        EXPECT_TRUE(Holds(message, (readOnly / "comuni.db").string())) << message;
        EXPECT_TRUE(Holds(message, GetParam().reason)) << message;
        EXPECT_TRUE(Holds(message, "comuni.db-wal")) << message;
    }
    std::filesystem::permissions(
        readOnly / "comuni.db-wal",
        std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(ReadFolderState(readOnly), before);
}

INSTANTIATE_TEST_SUITE_P(
    Logs, LockedLogTest,
    ::testing::Values(
        LockedLogCase{"ReadableLogIsReadWhole",
                      std::filesystem::perms::owner_read | std::filesystem::perms::owner_write, ""},
        LockedLogCase{"ReadOnlyLogIsReadWhole", std::filesystem::perms::owner_read, ""},
        LockedLogCase{"UnreadableLogIsRefused", std::filesystem::perms::none, "modalità WAL"}),
    [](const auto& info) { return std::string(info.param.what); });
#endif

TEST(JournalLeftBehindTest, IsRefusedWithWhatToDo) {
    TemporaryFolder folder;
    const auto original = folder / "originale.db";
    testing::WriteDataFile(original, Rows);
    {
        Connection writer = Connection::Writable(original);
        // A small cache makes the transaction write into the file before it
        // ends, as a program stopped halfway leaves it.
        writer.Execute("PRAGMA cache_size=1; BEGIN;");
        for (int i = 0; i < 3000; ++i) {
            writer.Execute("INSERT INTO comuni1 VALUES ('N" + std::to_string(i) +
                           "', 'XX', 'Z999');");
        }
        std::filesystem::copy_file(original, folder / "comuni.db");
        std::filesystem::copy_file(folder / "originale.db-journal", folder / "comuni.db-journal");
        writer.Execute("ROLLBACK;");
    }
    const std::string message = FailureOf(
        [&] { MunicipalityRegister(folder / "comuni.db").FindByName("ROMA", BirthDate); });
    EXPECT_TRUE(Holds(message, (folder / "comuni.db").string())) << message;
    EXPECT_TRUE(Holds(message, "comuni.db-journal")) << message;
    EXPECT_TRUE(Holds(message, "si è interrotto")) << message;
    EXPECT_TRUE(Holds(message, "attempt to write a readonly database")) << message;
}

// Paths that name no regular file are refused at once, before SQLite waits
// on them or misreads them.
struct PathCase {
    const char* what;
    void (*make)(const std::filesystem::path& file);
    const char* reason;
};

void PrintTo(const PathCase& c, std::ostream* os) {
    *os << c.what;
}

class DataPathTest : public ::testing::TestWithParam<PathCase> {};

TEST_P(DataPathTest, IsRefusedWithWhatItIs) {
    TemporaryFolder folder;
    const auto file = folder / "comuni.db";
    GetParam().make(file);
    const FolderState before = ReadFolderState(folder.Path());
    MunicipalityRegister reg(file);
    for (const std::string& message :
         {FailureOf([&] { reg.FindByName("ROMA", BirthDate); }),
          FailureOf([&] { reg.OpenList(""); }), FailureOf([&] { LoadedRegister loaded(file); })}) {
        EXPECT_TRUE(Holds(message, file.string())) << message;
        EXPECT_TRUE(Holds(message, GetParam().reason)) << message;
    }
    EXPECT_FALSE(reg.IsConnectionOpen());
    EXPECT_EQ(ReadFolderState(folder.Path()), before);
}

std::vector<PathCase> PathCases() {
    std::vector<PathCase> cases = {
        {"Folder", [](const auto& file) { std::filesystem::create_directory(file); },
         "è una cartella"},
        {"EmptyFile", [](const auto& file) { testing::WriteBytes(file, ""); },
         "manca la tabella comuni1"},
        {"TextFile", [](const auto& file) { testing::WriteBytes(file, std::string(4096, 'x')); },
         "non è un archivio SQLite"},
    };
#ifndef _WIN32
    // Pipes and symbolic links as POSIX systems make them.
    cases.push_back(
        {"Fifo", [](const auto& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); }, "è una pipe"});
    cases.push_back({"LinkToAFolder",
                     [](const auto& file) {
                         std::filesystem::create_directory(file.parent_path() / "cartella");
                         std::filesystem::create_directory_symlink(file.parent_path() / "cartella",
                                                                   file);
                     },
                     "è una cartella"});
    cases.push_back({"DanglingLink",
                     [](const auto& file) {
                         std::filesystem::create_symlink(file.parent_path() / "altrove.db", file);
                     },
                     "è un collegamento a \""});
#endif
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Kinds, DataPathTest, ::testing::ValuesIn(PathCases()),
                         [](const auto& info) { return std::string(info.param.what); });

#ifndef _WIN32
TEST(DataPathTest, DeviceIsRefused) {
    const std::string message =
        FailureOf([] { LoadedRegister("/dev/zero").FindByName("ROMA", BirthDate); });
    EXPECT_TRUE(Holds(message, "/dev/zero")) << message;
    EXPECT_TRUE(Holds(message, "è un dispositivo")) << message;
}
#endif

TEST(DataPathTest, EmptyPathIsRefused) {
    const std::string message =
        FailureOf([] { MunicipalityRegister("").FindByName("ROMA", BirthDate); });
    EXPECT_TRUE(Holds(message, "non è indicato nessun file")) << message;
}

TEST(DataPathTest, MissingFileNamesThePlacesLookedIn) {
    TemporaryFolder folder;
    const auto previous = std::filesystem::current_path();
    std::filesystem::create_directories(folder / "lavoro");
    std::filesystem::current_path(folder / "lavoro");
    const auto found =
        LocateDataFile(folder / "bin", "../share/velmoro", folder / "usr" / "share" / "velmoro");
    const std::string message =
        FailureOf([&] { MunicipalityRegister(found).FindByName("ROMA", BirthDate); });
    std::filesystem::current_path(previous);
    EXPECT_TRUE(Holds(message, "il file non esiste")) << message;
    EXPECT_TRUE(Holds(message, "cercato in: ")) << message;
    for (const auto& place : {folder / "lavoro", folder / "bin", folder / "share" / "velmoro",
                              folder / "usr" / "share" / "velmoro"}) {
        EXPECT_TRUE(Holds(message, place.string())) << message;
    }
    EXPECT_TRUE(Holds(message, "unable to open database file")) << message;
}

// A row whose cells are not what the program relies on is a failure of the
// data file, in a lookup that meets it and in the loading of the table.
struct BadRowCase {
    const char* what;
    const char* insert;  // the values of the bad row, as SQL
    const char* name;    // a name whose lookup meets the row
    const char* code;    // a code whose lookup meets the row
    const char* reason;
};

void PrintTo(const BadRowCase& c, std::ostream* os) {
    *os << c.what;
}

class BadRowTest : public ::testing::TestWithParam<BadRowCase> {
  protected:
    void SetUp() override {
        testing::WriteDatedDataFile(dataFile, {{"ROMA", "RM", "H501"}});
        testing::RunSql(dataFile,
                        std::string("INSERT INTO comuni1 VALUES (") + GetParam().insert + ");");
    }
    void ExpectNamed(const std::string& message) {
        EXPECT_TRUE(Holds(message, dataFile.string())) << message;
        EXPECT_TRUE(Holds(message, "la riga 2")) << message;
        EXPECT_TRUE(Holds(message, GetParam().reason)) << message;
    }
    TemporaryFolder folder;
    std::filesystem::path dataFile = folder / "comuni.db";
};

TEST_P(BadRowTest, LookupMeetingItFails) {
    MunicipalityRegister reg(dataFile);
    if (*GetParam().name != '\0') {
        ExpectNamed(FailureOf([&] { reg.FindByName(GetParam().name, BirthDate); }));
    }
    if (*GetParam().code != '\0') {
        ExpectNamed(FailureOf([&] { reg.FindByCode(GetParam().code, BirthDate); }));
    }
    EXPECT_FALSE(reg.IsConnectionOpen());
    // Rows it does not meet are read as before.
    EXPECT_EQ(reg.FindByName("ROMA", BirthDate).codice, "H501");
}

TEST_P(BadRowTest, LoadingTheTableFails) {
    ExpectNamed(FailureOf([&] { LoadedRegister loaded(dataFile); }));
}

INSTANTIATE_TEST_SUITE_P(
    Cells, BadRowTest,
    ::testing::Values(
        BadRowCase{"CodeOfDigits", "'MILANO', 'MI', 5011, NULL, NULL", "MILANO", "",
                   "\"5011\", che non è una lettera"},
        BadRowCase{"CodeOfBytes", "'MILANO', 'MI', X'46323035', NULL, NULL", "MILANO", "",
                   "colonna codice un dato binario"},
        BadRowCase{"CodeNull", "'MILANO', 'MI', NULL, NULL, NULL", "MILANO", "",
                   "colonna codice vuota"},
        BadRowCase{"CodeTooLong", "'MILANO', 'MI', 'F2050', NULL, NULL", "MILANO", "F2050",
                   "\"F2050\", che non è una lettera"},
        BadRowCase{"CodeOfAMillionCharacters",
                   "'MILANO', 'MI', 'F' || substr(hex(zeroblob(500000)), 1, 1000000), NULL, NULL",
                   "MILANO", "", "che non è una lettera"},
        BadRowCase{"CodeInLowerCase", "'MILANO', 'MI', 'f205', NULL, NULL", "MILANO", "f205",
                   "\"f205\""},
        BadRowCase{"NameOfBytes", "X'4D494C414E4F', 'MI', 'F205', NULL, NULL", "", "F205",
                   "colonna comune un dato binario"},
        BadRowCase{"ProvinceNull", "'MILANO', NULL, 'F205', NULL, NULL", "MILANO", "F205",
                   "colonna provincia vuota"},
        BadRowCase{"StartOfNoDay", "'MILANO', 'MI', 'F205', '1980-02-30', NULL", "MILANO", "F205",
                   "\"1980-02-30\", che non è una data"},
        BadRowCase{"EndWrittenAnotherWay", "'MILANO', 'MI', 'F205', NULL, '31/12/1990'", "MILANO",
                   "F205", "colonna al \"31/12/1990\""},
        BadRowCase{"EndOfDigits", "'MILANO', 'MI', 'F205', NULL, 19901231", "MILANO", "F205",
                   "colonna al \"19901231\""}),
    [](const auto& info) { return std::string(info.param.what); });

// In a table whose columns declare no type, a cell keeps the storage class it
// was written with: the message names the class, and the name of the row when
// its comune is a text.
struct UntypedCellCase {
    const char* what;
    const char* insert;  // the values of the bad row, as SQL
    const char* name;    // a name whose lookup meets the row; empty: by its code F205
    const char* said;    // what the message says from "la riga" on
};

void PrintTo(const UntypedCellCase& c, std::ostream* os) {
    *os << c.what;
}

class UntypedCellTest : public ::testing::TestWithParam<UntypedCellCase> {
  protected:
    void SetUp() override {
        testing::RunSql(dataFile,
                        "CREATE TABLE comuni1 (comune, provincia, codice, dal, al);"
                        "INSERT INTO comuni1 VALUES ('ROMA', 'RM', 'H501', '', NULL);"
                        "INSERT INTO comuni1 VALUES (" +
                            std::string(GetParam().insert) + ");");
    }
    TemporaryFolder folder;
    std::filesystem::path dataFile = folder / "comuni.db";
};

TEST_P(UntypedCellTest, LookupAndLoadingSayTheClass) {
    const std::string loading = FailureOf([&] { LoadedRegister loaded(dataFile); });
    EXPECT_TRUE(Holds(loading, GetParam().said)) << loading;
    MunicipalityRegister reg(dataFile);
    const std::string lookup = FailureOf([&] {
        if (*GetParam().name != '\0') {
            reg.FindByName(GetParam().name, BirthDate);
        } else {
            reg.RowsOfCode("F205");
        }
    });
    EXPECT_TRUE(Holds(lookup, GetParam().said)) << lookup;
}

INSTANTIATE_TEST_SUITE_P(
    Cells, UntypedCellTest,
    ::testing::Values(
        UntypedCellCase{"NameOfDigits", "12, 'MI', 'F205', NULL, NULL", "",
                        "la riga 2 ha nella colonna comune un numero intero, non un testo"},
        UntypedCellCase{
            "ProvinceOfANumber", "'MILANO', 1.5, 'F205', NULL, NULL", "",
            "la riga 2 (\"MILANO\") ha nella colonna provincia un numero, non un testo"},
        UntypedCellCase{"CodeOfDigits", "'MILANO', 'MI', 5011, NULL, NULL", "MILANO",
                        "la riga 2 (\"MILANO\") ha nella colonna codice un numero intero, non "
                        "un testo"},
        UntypedCellCase{"StartOfDigits", "'MILANO', 'MI', 'F205', 19800101, NULL", "",
                        "la riga 2 (\"MILANO\") ha nella colonna dal un numero intero, che non "
                        "è una data AAAA-MM-GG"},
        UntypedCellCase{"EndOfANumber", "'MILANO', 'MI', 'F205', NULL, 1990.5", "",
                        "la riga 2 (\"MILANO\") ha nella colonna al un numero, che non è una "
                        "data AAAA-MM-GG"},
        UntypedCellCase{"EndOfBytes", "'MILANO', 'MI', 'F205', '', X'31'", "",
                        "la riga 2 (\"MILANO\") ha nella colonna al un dato binario, che non è "
                        "una data AAAA-MM-GG"}),
    [](const auto& info) { return std::string(info.param.what); });

// A code cell that is text but no capital letter and three digits: the row
// is refused by the loaded register and by a lookup alike, named with its code.
class CodeFormTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        testing::RunSql(dataFile,
                        "CREATE TABLE comuni1 (comune, provincia, codice, dal, al);"
                        "INSERT INTO comuni1 VALUES ('ROMA', 'RM', 'H501', '', NULL);"
                        "INSERT INTO comuni1 VALUES ('MILANO', 'MI', '" +
                            std::string(GetParam()) + "', NULL, NULL);");
    }
    TemporaryFolder folder;
    std::filesystem::path dataFile = folder / "comuni.db";
};

TEST_P(CodeFormTest, RowWithACodeOfAnotherFormIsRefused) {
    const std::string said = "la riga 2 (\"MILANO\") ha il codice \"" + std::string(GetParam()) +
                             "\", che non è una lettera maiuscola seguita da tre cifre";
    const std::string loading = FailureOf([&] { LoadedRegister loaded(dataFile); });
    EXPECT_TRUE(Holds(loading, said)) << loading;
    MunicipalityRegister reg(dataFile);
    const std::string lookup = FailureOf([&] { reg.FindByName("MILANO", BirthDate); });
    EXPECT_TRUE(Holds(lookup, said)) << lookup;
}

// Around each end of the letters' and the digits' ranges, and of the length.
INSTANTIATE_TEST_SUITE_P(Cells, CodeFormTest,
                         ::testing::Values("h501", "@501", "[501", "H/01", "H:01", "H5:1", "H5/1",
                                           "H50:", "H50/", "H5O1", "H50", "H5011", ""));

// One rule for names in every register: ASCII letters without case, every
// other byte as it is, whatever the table's declaration of comune.
struct NameRuleCase {
    const char* what;
    const char* asked;  // Windows-1252
    int rowCount;
    const char* codice;
};

void PrintTo(const NameRuleCase& c, std::ostream* os) {
    *os << c.what;
}

class NameRuleTest : public ::testing::TestWithParam<std::tuple<const char*, NameRuleCase>> {};

TEST_P(NameRuleTest, BothRegistersAgree) {
    const auto& [declaration, c] = GetParam();
    TemporaryFolder folder;
    const auto file = folder / "comuni.db";
    testing::RunSql(file, std::string("CREATE TABLE comuni1 (") + declaration +
                              ", provincia TEXT, codice TEXT);"
                              "INSERT INTO comuni1 VALUES ('ROMA', 'RM', 'H501');"
                              "INSERT INTO comuni1 VALUES ('Aglie''', 'TO', 'A074');"
                              "INSERT INTO comuni1 VALUES ('CURAÇAO', 'EE', 'Z999');"
                              "INSERT INTO comuni1 VALUES ('SAN MARCO', 'AA', 'I100');"
                              "INSERT INTO comuni1 VALUES ('San Marco', 'BB', 'I101');");
    MunicipalityRegister perRequest(file);
    LoadedRegister loaded(file);
    const rules::NameMatch one = perRequest.FindByName(c.asked, BirthDate);
    const rules::NameMatch other = loaded.FindByName(c.asked, BirthDate);
    EXPECT_EQ(one.rowCount, c.rowCount);
    EXPECT_EQ(one.codice, c.codice);
    EXPECT_EQ(other.rowCount, one.rowCount);
    EXPECT_EQ(other.codice, one.codice);
    EXPECT_EQ(other.provincia, one.provincia);
}

INSTANTIATE_TEST_SUITE_P(
    Names, NameRuleTest,
    ::testing::Combine(::testing::Values("comune TEXT", "comune TEXT COLLATE NOCASE", "comune",
                                         "comune VARCHAR(60) COLLATE RTRIM"),
                       ::testing::Values(NameRuleCase{"AsStored", "ROMA", 1, "H501"},
                                         NameRuleCase{"LowerCase", "roma", 1, "H501"},
                                         NameRuleCase{"MixedCase", "RoMa", 1, "H501"},
                                         NameRuleCase{"StoredInMixedCase", "AGLIE'", 1, "A074"},
                                         NameRuleCase{"AccentedCapitalAsStored",
                                                      "CURA\xC7"
                                                      "AO",
                                                      1, "Z999"},
                                         NameRuleCase{"AccentedLetterIsNotFolded",
                                                      "CURA\xE7"
                                                      "AO",
                                                      0, ""},
                                         NameRuleCase{"TwoCasesOfOneNameAreTwoRows", "san marco", 2,
                                                      "I100"},
                                         NameRuleCase{"TrailingBlankIsAnotherName", "ROMA ", 0, ""},
                                         NameRuleCase{"PercentIsNoPattern", "R%", 0, ""})),
    [](const auto& info) {
        std::string name = std::string(std::get<1>(info.param).what) + "_";
        for (const char* d = std::get<0>(info.param); *d != '\0'; ++d) {
            name += std::isalnum(static_cast<unsigned char>(*d)) ? *d : '_';
        }
        return name;
    });

}  // namespace
}  // namespace velmoro::registry
