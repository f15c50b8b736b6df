// The municipality register: read access to the table comuni1 of the data file comuni.db.
#include "register/municipality_register.h"

#include <algorithm>
#include <map>
#include <system_error>
#include <utility>

#include "register/sqlite_handles.h"
#include "rules/birthplace.h"

namespace velmoro::registry {

namespace fs = std::filesystem;

namespace {

constexpr const char* DataFileName = "comuni.db";

bool HoldsDataFile(const fs::path& folder) {
    std::error_code error;
    return fs::is_regular_file(folder / DataFileName, error);
}

}  // namespace

fs::path LocateDataFile(const fs::path& executableDir, const fs::path& dataDirFromExecutable,
                        const fs::path& installedDataDir) {
    if (HoldsDataFile(fs::path())) {
        return DataFileName;
    }
    if (!executableDir.empty()) {
        if (HoldsDataFile(executableDir)) {
            return executableDir / DataFileName;
        }
        const fs::path relocated = (executableDir / dataDirFromExecutable).lexically_normal();
        if (!dataDirFromExecutable.empty() && HoldsDataFile(relocated)) {
            return relocated / DataFileName;
        }
    }
    if (!installedDataDir.empty() && HoldsDataFile(installedDataDir)) {
        return installedDataDir / DataFileName;
    }
    return DataFileName;
}

fs::path LocateDataFile(const fs::path& executableDir) {
    return LocateDataFile(executableDir, fs::path(VELMORO_DATADIR_FROM_BINDIR),
                          fs::path(VELMORO_INSTALL_DATADIR));
}

struct MunicipalityRegister::Impl {
    fs::path dataFile;
    Connection connection;
    bool listOpen = false;
    std::vector<MunicipalityRow> rows;
    int current = -1;

    void Open() {
        if (!connection.IsOpen()) {
            connection = Connection(dataFile);
        }
    }

    void EndList() {
        listOpen = false;
        rows.clear();
        current = -1;
    }

    // Runs the list statement for the field's text and keeps its rows; the
    // connection stays open while the list is shown.
    void ReadList(const Text& fieldText) {
        EndList();
        Open();
        try {
            std::vector<MunicipalityRow> fresh;
            {
                const bool all = fieldText.empty();
                const std::string where = all ? "" : " where comune like ?";
                // One line per name and code; the bare columns come from the
                // row of the latest start.
                const std::string sql =
                    HasColumn(connection, "comuni1", "dal")
                        ? "select comune, provincia, codice, max(coalesce(dal, '')) from comuni1" +
                              where + " group by comune, codice order by comune, codice"
                        : "select comune, provincia, codice from comuni1" + where +
                              " order by comune";
                Statement statement(connection, sql);
                if (!all) {
                    // The pattern is bound whole, so that SQLite reads a prefix
                    // through the index on comune instead of scanning the table.
                    statement.BindText(1, rules::TextToUtf8(fieldText) + "%");
                }
                while (statement.Step()) {
                    fresh.push_back({rules::Utf8ToText(statement.ColumnText(0)),
                                     rules::Utf8ToText(statement.ColumnText(1)),
                                     rules::Utf8ToText(statement.ColumnText(2)),
                                     {},
                                     {}});
                }
            }
            rows = std::move(fresh);
        } catch (...) {
            connection.Close();
            throw;
        }
        listOpen = true;
        current = rows.empty() ? -1 : 0;
    }
};

namespace {

// Opens the connection for one lookup and closes it when the lookup ends,
// whatever else is open and whether or not the lookup succeeded.
class LookupScope {
  public:
    explicit LookupScope(Connection& connection, const fs::path& dataFile)
        : connection_(connection) {
        if (!connection_.IsOpen()) {
            connection_ = Connection(dataFile);
        }
    }
    ~LookupScope() { connection_.Close(); }
    LookupScope(const LookupScope&) = delete;
    LookupScope& operator=(const LookupScope&) = delete;

  private:
    Connection& connection_;
};

// Whether the table gives each row its period.
bool HasPeriods(const Connection& connection) {
    return HasColumn(connection, "comuni1", "dal") && HasColumn(connection, "comuni1", "al");
}

MunicipalityRow ReadRow(const Statement& statement, int first, bool periods) {
    MunicipalityRow row{rules::Utf8ToText(statement.ColumnText(first)),
                        rules::Utf8ToText(statement.ColumnText(first + 1)),
                        rules::Utf8ToText(statement.ColumnText(first + 2)),
                        {},
                        {}};
    if (periods) {
        row.dal = rules::Utf8ToText(statement.ColumnText(first + 3));
        row.al = rules::Utf8ToText(statement.ColumnText(first + 4));
    }
    return row;
}

}  // namespace

MunicipalityRegister::MunicipalityRegister(fs::path dataFile) : impl_(std::make_unique<Impl>()) {
    impl_->dataFile = std::move(dataFile);
}

MunicipalityRegister::~MunicipalityRegister() = default;

const fs::path& MunicipalityRegister::DataFile() const {
    return impl_->dataFile;
}

rules::NameMatch MunicipalityRegister::FindByName(const Text& name, rules::Date birthDate) {
    const LookupScope scope(impl_->connection, impl_->dataFile);
    const bool periods = HasPeriods(impl_->connection);
    // Every row of the codes that carry the name, marked when it carries it
    // itself (compared as the table compares names), so that each code's life
    // is known.
    Statement statement(
        impl_->connection,
        periods ? "select comune = ?1, comune, provincia, codice, dal, al from comuni1 where "
                  "codice in (select codice from comuni1 where comune = ?1) order by rowid"
                : "select 1, comune, provincia, codice from comuni1 where comune = ?1");
    statement.BindText(1, rules::TextToUtf8(name));
    std::vector<MunicipalityRow> rows;
    std::vector<bool> carriesName;
    std::map<Text, rules::Period> lives;
    while (statement.Step()) {
        rows.push_back(ReadRow(statement, 1, periods));
        carriesName.push_back(statement.ColumnInt(0) != 0);
        const MunicipalityRow& row = rows.back();
        const rules::Period period{row.dal, row.al};
        const auto [life, added] = lives.try_emplace(row.codice, period);
        if (!added) {
            life->second = rules::SpanOfBoth(life->second, period);
        }
    }
    std::vector<rules::NameCandidate> candidates;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (carriesName[i]) {
            candidates.push_back({&rows[i], lives[rows[i].codice]});
        }
    }
    return rules::ChooseByName(candidates, birthDate);
}

rules::CodeMatch MunicipalityRegister::FindByCode(const Text& code, rules::Date birthDate) {
    const LookupScope scope(impl_->connection, impl_->dataFile);
    const bool periods = HasPeriods(impl_->connection);
    Statement statement(impl_->connection,
                        periods ? "select comune, provincia, codice, dal, al from comuni1 where "
                                  "codice = ?"
                                : "select comune, provincia, codice from comuni1 where codice = ?");
    statement.BindText(1, rules::TextToUtf8(code));
    std::vector<MunicipalityRow> rows;
    while (statement.Step()) {
        rows.push_back(ReadRow(statement, 0, periods));
    }
    std::vector<const MunicipalityRow*> ofCode;
    for (const MunicipalityRow& row : rows) {
        ofCode.push_back(&row);
    }
    return rules::ChooseByCode(ofCode, birthDate);
}

void MunicipalityRegister::OpenList(const Text& fieldText) {
    impl_->ReadList(fieldText);
}

void MunicipalityRegister::RequeryList(const Text& fieldText) {
    impl_->ReadList(fieldText);
}

void MunicipalityRegister::CloseList() {
    impl_->EndList();
    impl_->connection.Close();
}

void MunicipalityRegister::CloseRegister() {
    CloseList();
}

bool MunicipalityRegister::IsConnectionOpen() const {
    return impl_->connection.IsOpen();
}

bool MunicipalityRegister::IsListOpen() const {
    return impl_->listOpen;
}

int MunicipalityRegister::ListRowCount() const {
    return static_cast<int>(impl_->rows.size());
}

const std::vector<MunicipalityRow>& MunicipalityRegister::ListRows() const {
    return impl_->rows;
}

int MunicipalityRegister::CurrentRow() const {
    return impl_->current;
}

void MunicipalityRegister::MoveTo(int row) {
    if (impl_->rows.empty()) {
        impl_->current = -1;
        return;
    }
    impl_->current = std::clamp(row, 0, ListRowCount() - 1);
}

void MunicipalityRegister::First() {
    MoveTo(0);
}

Text MunicipalityRegister::CurrentComune() const {
    return impl_->current < 0 ? Text() : impl_->rows[impl_->current].comune;
}

Text MunicipalityRegister::CurrentProvincia() const {
    return impl_->current < 0 ? Text() : impl_->rows[impl_->current].provincia;
}

}  // namespace velmoro::registry
