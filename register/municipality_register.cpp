// The municipality register: read access to the table comuni1 of the data file comuni.db.
#include "register/municipality_register.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "register/sqlite_handles.h"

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
                Statement statement(connection,
                                    all ? "select comune, provincia from comuni1 order by comune"
                                        : "select comune, provincia from comuni1 where comune "
                                          "like ? order by comune");
                if (!all) {
                    // The pattern is bound whole, so that SQLite reads a prefix
                    // through the index on comune instead of scanning the table.
                    statement.BindText(1, rules::TextToUtf8(fieldText) + "%");
                }
                while (statement.Step()) {
                    fresh.push_back({rules::Utf8ToText(statement.ColumnText(0)),
                                     rules::Utf8ToText(statement.ColumnText(1)),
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

// What a lookup gives: how many rows match the key, and the two columns of the
// first of them (empty when there is none).
struct FirstRow {
    int rowCount = 0;
    Text first;
    Text second;
};

FirstRow RunLookup(Connection& connection, const fs::path& dataFile, const char* sql,
                   const Text& key) {
    const LookupScope scope(connection, dataFile);
    // Declared after the scope, so that it is finalised before the connection closes.
    Statement statement(connection, sql);
    statement.BindText(1, rules::TextToUtf8(key));
    FirstRow row;
    while (statement.Step()) {
        if (row.rowCount == 0) {
            row.first = rules::Utf8ToText(statement.ColumnText(0));
            row.second = rules::Utf8ToText(statement.ColumnText(1));
        }
        ++row.rowCount;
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

rules::NameMatch MunicipalityRegister::FindByName(const Text& name) {
    const FirstRow row = RunLookup(impl_->connection, impl_->dataFile,
                                   "select codice, provincia from comuni1 where comune = ?", name);
    return {row.rowCount, row.first, row.second};
}

rules::CodeMatch MunicipalityRegister::FindByCode(const Text& code) {
    const FirstRow row = RunLookup(impl_->connection, impl_->dataFile,
                                   "select comune, provincia from comuni1 where codice = ?", code);
    return {row.rowCount, row.first, row.second};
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
