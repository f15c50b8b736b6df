// The copy of the tables that the writer of a data file puts beside them, and
// that a register held in memory loads: the same register as from the rows,
// deleted with any change of a row, set aside when the schema changed or when
// it is damaged.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "register/loaded_register.h"
#include "register/loading_copy.h"
#include "register/register_file.h"
#include "register/same_answers.h"
#include "register/sample_database.h"
#include "register/sqlite_handles.h"

namespace velmoro::registry {
namespace {

namespace fs = std::filesystem;
using testing::ExpectSameAnswers;
using testing::RunSql;
using testing::TemporaryFolder;

// Open ends, codes of several rows, a name of two codes, apostrophes, a name
// longer than a short text, letters beyond ASCII, places merged into one.
const std::vector<TableRow> Places = {
    {"ABANO", "PD", "A001", "1866-11-19", "1924-11-13"},
    {"ABANO TERME", "PD", "A001", "1924-11-14", ""},
    {"AGLIE'", "TO", "A074", "", ""},
    {"AQUILA DEGLI ABRUZZI", "AQ", "A345", "1861-03-17", "1938-12-31"},
    {"L'AQUILA", "AQ", "A345", "1939-01-01", ""},
    {"SANT'ANGELO", "XX", "I001", "", "1950-05-05"},
    {"SANT'ANGELO", "YY", "I002", "1950-05-06", ""},
    {"FRANCIA", "EE", "Z110", "", ""},
    {"\xC3\x9C"
     "BERETSCH",
     "BZ", "U001", "1920-10-10", ""},
    {"VALLE A", "AA", "V001", "1900-01-01", "1999-12-31"},
    {"VALLE B", "AA", "V002", "1900-01-01", "1999-12-31"},
    {"VALLE UNITA", "AA", "V003", "2000-01-01", ""},
};
const std::vector<SuccessionRow> Merges = {
    {"V001", "1999-12-31", "V003"},
    {"V002", "1999-12-31", "V003"},
    {"A001", "1924-11-13", "A001"},
};
// The codes of the successions, asked for their successions too.
const std::vector<std::string> SuccessionCodes = {"V001", "V002", "V003", "A001", "N001"};

std::string CopyBytes(const fs::path& file) {
    Connection db = Connection::Writable(file);
    Statement select(db, "select dati from indice_caricamento");
    return select.Step() ? std::string(select.ColumnBlob(0)) : std::string();
}

void WriteCopyBytes(const fs::path& file, std::string_view bytes) {
    Connection db = Connection::Writable(file);
    Statement update(db, "update indice_caricamento set dati = ?");
    update.BindBlob(1, bytes);
    update.Run();
}

long long CopyRows(const fs::path& file) {
    Connection db = Connection::Writable(file);
    Statement count(db, "select count(*) from indice_caricamento");
    return count.Step() ? count.ColumnInt64(0) : -1;
}

// The register loaded from the file as the program loads it: from the copy
// exactly when `fromCopy`, and answering as the one of the rows.
void ExpectLoads(const fs::path& file, bool fromCopy, const std::vector<std::string>& codes) {
    LoadedRegister loaded(file);
    LoadedRegister rows(file, LoadedRegister::ReadFrom::Rows);
    EXPECT_EQ(loaded.ReadFromCopy(), fromCopy);
    EXPECT_FALSE(rows.ReadFromCopy());
    ExpectSameAnswers(loaded, rows, codes);
}

struct Layout {
    const char* what;
    std::vector<TableRow> rows;
    bool dated;
    std::vector<SuccessionRow> successions;
};

std::ostream& operator<<(std::ostream& out, const Layout& layout) {
    return out << layout.what;
}

class WrittenCopyTest : public ::testing::TestWithParam<Layout> {};

TEST_P(WrittenCopyTest, GivesTheRegisterOfTheRows) {
    const TemporaryFolder folder;
    const fs::path file = folder / "comuni.db";
    WriteRegisterDatabase(file, GetParam().rows, GetParam().dated, GetParam().successions);
    ExpectLoads(file, true, SuccessionCodes);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, WrittenCopyTest,
    ::testing::Values(Layout{"OpenEndsSeveralRowsPerCodeAndMerges", Places, true, Merges},
                      Layout{"WithoutSuccessions", Places, true, {}},
                      Layout{"WithoutPeriods", Places, false, Merges},
                      Layout{"OneRow", {{"ROMA", "RM", "H501", "1871-01-01", ""}}, true, {}},
                      Layout{"NoRows", {}, true, {}}),
    [](const auto& info) { return std::string(info.param.what); });

// A file written with its copy, then changed by `sql` through plain SQLite.
struct Change {
    const char* what;
    const char* sql;
};

std::ostream& operator<<(std::ostream& out, const Change& change) {
    return out << change.what;
}

class RowChangeTest : public ::testing::TestWithParam<Change> {};

TEST_P(RowChangeTest, DeletesTheCopyAndTheRowsAreRead) {
    const TemporaryFolder folder;
    const fs::path file = folder / "comuni.db";
    WriteRegisterDatabase(file, Places, true, Merges);
    ASSERT_EQ(CopyRows(file), 1);
    RunSql(file, GetParam().sql);
    EXPECT_EQ(CopyRows(file), 0);
    ExpectLoads(file, false, SuccessionCodes);
}

INSTANTIATE_TEST_SUITE_P(
    Statements, RowChangeTest,
    ::testing::Values(
        Change{"InsertIntoComuni1",
               "insert into comuni1 values ('NUOVO', 'NN', 'N001', '2020-01-01', null)"},
        Change{"UpdateOfComuni1", "update comuni1 set provincia = 'ZZ' where codice = 'A074'"},
        Change{"DeleteFromComuni1", "delete from comuni1 where codice = 'Z110'"},
        Change{"InsertIntoSuccessori",
               "insert into successori values ('N001', '2020-01-01', 'V003')"},
        Change{"UpdateOfSuccessori",
               "update successori set successore = 'V001' where codice = 'V002'"},
        Change{"DeleteFromSuccessori", "delete from successori where codice = 'V001'"}),
    [](const auto& info) { return std::string(info.param.what); });

class SchemaChangeTest : public ::testing::TestWithParam<Change> {};

TEST_P(SchemaChangeTest, SetsTheCopyAsideForTheRows) {
    const TemporaryFolder folder;
    const fs::path file = folder / "comuni.db";
    WriteRegisterDatabase(file, Places, true, Merges);
    RunSql(file, GetParam().sql);
    ExpectLoads(file, false, SuccessionCodes);
}

INSTANTIATE_TEST_SUITE_P(
    Statements, SchemaChangeTest,
    ::testing::Values(
        Change{"TriggerDroppedThenARowChanged",
               "drop trigger comuni1_modifica; "
               "update comuni1 set provincia = 'ZZ' where codice = 'A074'"},
        Change{"TableMadeAgainWithAsManyRows",
               "create table vecchia as select * from comuni1; drop table comuni1; "
               "create table comuni1 (comune text collate nocase, provincia text, codice text, "
               "dal text, al text); "
               "insert into comuni1 select comune, 'ZZ', codice, dal, al from vecchia; "
               "drop table vecchia"},
        Change{"SuccessoriDropped", "drop table successori"}, Change{"Vacuumed", "vacuum"}),
    [](const auto& info) { return std::string(info.param.what); });

// The copy of a file of two rows and a succession, made by hand piece by
// piece: the days, each row, the succession; each piece may be spoilt.
const std::vector<TableRow> TwoPlaces = {
    {"ROMA", "RM", "H501", "1871-01-01", ""},
    {"L'AQUILA", "AQ", "A345", "", ""},
};
const std::vector<SuccessionRow> OneMerge = {{"A345", "1938-12-31", "A345"}};

std::string U16(unsigned value) {
    return {static_cast<char>(value & 0xFF), static_cast<char>(value >> 8)};
}

std::string ShortText(std::string_view text) {
    return static_cast<char>(text.size()) + std::string(text);
}

struct HandMade {
    std::string days = U16(2) + "1871-01-01" + "1938-12-31";
    std::string rome = ShortText("ROMA") + ShortText("RM") + "H501" + U16(1) + U16(0);
    std::string aquila = ShortText("L'AQUILA") + ShortText("AQ") + "A345" + U16(0) + U16(0);
    std::string merge = "A345" + U16(2) + "A345";
    std::string tail;
    std::string Bytes() const { return SealedLoadingCopy(days + rome + aquila + merge + tail); }
};

std::function<void(const fs::path&)> WriteHandMade(std::function<void(HandMade&)> spoil) {
    return [spoil](const fs::path& file) {
        HandMade copy;
        spoil(copy);
        WriteCopyBytes(file, copy.Bytes());
    };
}

std::function<void(const fs::path&)> EditBytes(std::function<void(std::string&)> edit) {
    return [edit](const fs::path& file) {
        std::string bytes = CopyBytes(file);
        edit(bytes);
        WriteCopyBytes(file, bytes);
    };
}

std::function<void(const fs::path&)> Sql(const char* sql) {
    return [sql](const fs::path& file) { RunSql(file, sql); };
}

// A program may open the file with its triggers off: what it changes leaves
// the copy, which the counts of the rows then give away.
std::function<void(const fs::path&)> SqlWithoutTriggers(const char* sql) {
    return [sql](const fs::path& file) {
        Connection db = Connection::Writable(file);
        sqlite3_db_config(db.Handle(), SQLITE_DBCONFIG_ENABLE_TRIGGER, 0,
                          static_cast<int*>(nullptr));
        db.Execute(sql);
    };
}

struct Damage {
    const char* what;
    std::function<void(const fs::path&)> damage;
    bool readFromCopy = false;
};

std::ostream& operator<<(std::ostream& out, const Damage& damage) {
    return out << damage.what;
}

class DamagedCopyTest : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedCopyTest, IsSetAsideForTheRows) {
    const TemporaryFolder folder;
    const fs::path file = folder / "comuni.db";
    WriteRegisterDatabase(file, TwoPlaces, true, OneMerge);
    GetParam().damage(file);
    ExpectLoads(file, GetParam().readFromCopy, {"A345"});
}

INSTANTIATE_TEST_SUITE_P(
    Copies, DamagedCopyTest,
    ::testing::Values(
        // The hand-made copy is the writer's: the other cases spoil it alone.
        Damage{"SoundHandMadeCopyIsRead", WriteHandMade([](HandMade&) {}), true},
        Damage{"TextLengthPastTheEnd",
               WriteHandMade([](HandMade& copy) { copy.aquila[0] = static_cast<char>(200); })},
        Damage{"RowCutShort", WriteHandMade([](HandMade& copy) {
                   copy.aquila.pop_back();
                   copy.merge.clear();
               })},
        // The byte after the copy's last row, the first of its checksum, is
        // 0: read as the high byte of the row's end, it would make a day
        // index that lies within the days.
        Damage{"LastRowOneByteShortBeforeAZeroByte", WriteHandMade([](HandMade& copy) {
                   copy.aquila.pop_back();
                   copy.merge.clear();
                   for (int n = 0;; ++n) {
                       copy.rome = ShortText("ROMA" + std::to_string(n)) + ShortText("RM") +
                                   "H501" + U16(1) + U16(0);
                       const std::string body = copy.days + copy.rome + copy.aquila;
                       if (SealedLoadingCopy(body)[body.size()] == '\0') {
                           break;
                       }
                   }
               })},
        Damage{"BytesAfterTheLastSuccession",
               WriteHandMade([](HandMade& copy) { copy.tail = std::string(1, '\0'); })},
        Damage{"MoreDaysThanTheBytesHold",
               WriteHandMade([](HandMade& copy) { copy.days.replace(0, 2, U16(60000)); })},
        Damage{"DayIndexPastTheDays",
               WriteHandMade([](HandMade& copy) { copy.rome.replace(12, 2, U16(3)); })},
        Damage{"SuccessionWithoutADay",
               WriteHandMade([](HandMade& copy) { copy.merge.replace(4, 2, U16(0)); })},
        Damage{"DayThatIsNoDate",
               WriteHandMade([](HandMade& copy) { copy.days.replace(2, 10, "1871-02-30"); })},
        Damage{"DayOfAnotherForm",
               WriteHandMade([](HandMade& copy) { copy.days.replace(2, 10, "1871/01/01"); })},
        Damage{"RowCodeInSmallLetters",
               WriteHandMade([](HandMade& copy) { copy.rome.replace(8, 4, "h501"); })},
        Damage{"SuccessorOfAnotherForm",
               WriteHandMade([](HandMade& copy) { copy.merge.replace(6, 4, "A34X"); })},
        Damage{"CutShort", EditBytes([](std::string& bytes) { bytes.resize(bytes.size() - 3); })},
        Damage{"OneByteChanged", EditBytes([](std::string& bytes) { bytes[23] ^= 0x20; })},
        Damage{"Empty", EditBytes([](std::string& bytes) { bytes.clear(); })},
        Damage{"VersionOfAnotherLayout", Sql("update indice_caricamento set versione = 2")},
        Damage{"RowCountDisagrees", Sql("update indice_caricamento set righe = righe + 1")},
        Damage{"SuccessionCountDisagrees", Sql("update indice_caricamento set successioni = 0")},
        Damage{"SchemaVersionDisagrees",
               Sql("update indice_caricamento set versione_schema = versione_schema + 1")},
        Damage{"CountThatIsText", Sql("update indice_caricamento set righe = 'due'")},
        Damage{"CopyThatIsText", Sql("update indice_caricamento set dati = 'righe'")},
        Damage{"CopyThatIsNull", Sql("update indice_caricamento set dati = null")},
        Damage{"RowInsertedWithTriggersOff",
               SqlWithoutTriggers("insert into comuni1 values ('NUOVO', 'NN', 'N001', "
                                  "'2020-01-01', null)")},
        Damage{"SuccessionDeletedWithTriggersOff", SqlWithoutTriggers("delete from successori")},
        Damage{"SecondRow", Sql("insert into indice_caricamento select * from indice_caricamento")},
        Damage{"NoRow", Sql("delete from indice_caricamento")},
        Damage{"ViewInItsPlace",
               Sql("drop table indice_caricamento; create view indice_caricamento as select 1 "
                   "as versione, 2 as righe, 1 as successioni, 0 as versione_schema, x'00' "
                   "as dati")}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace velmoro::registry
