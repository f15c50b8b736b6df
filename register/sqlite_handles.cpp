// Owning handles over an SQLite connection and a prepared statement.
#include "register/sqlite_handles.h"

#include <sqlite3.h>

#include <array>
#include <fstream>
#include <utility>

#include "register/file_uri.h"
#include "register/municipality_register.h"

namespace velmoro::registry {

namespace {

// A database in write-ahead-log mode needs the -wal and -shm files beside it
// even to be read, and SQLite would create them; such a file is opened as
// immutable instead, which reads it without them.
bool IsWalDatabase(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<char, 20> header{};
    if (!in.read(header.data(), header.size())) {
        return false;
    }
    constexpr std::string_view magic{"SQLite format 3\0", 16};
    return std::string_view(header.data(), magic.size()) == magic &&
           (header[18] == 2 || header[19] == 2);
}

// A "file:" URI for the path and mode.
std::string ModeUri(const std::filesystem::path& file, std::string_view mode, bool immutable) {
    std::string uri = FileUri(PathText(file), HostPathStyle);
    uri += "?mode=";
    uri += mode;
    if (immutable) {
        uri += "&immutable=1";
    }
    return uri;
}

}  // namespace

std::string FailureMessage(const std::filesystem::path& file, std::string_view sqliteMessage) {
    std::string message = "Archivio dei comuni \"";
    message += PathText(file);
    message += "\": ";
    message += sqliteMessage;
    return message;
}

bool HasPeriods(const Connection& connection) {
    Statement statement(connection,
                        "select count(*) from pragma_table_info('comuni1') where name in ('dal', "
                        "'al')");
    return statement.Step() && statement.ColumnInt(0) == 2;
}

Connection::Connection(const std::filesystem::path& file)
    : Connection(file, SQLITE_OPEN_READONLY, IsWalDatabase(file)) {}

Connection Connection::Writable(const std::filesystem::path& file) {
    return Connection(file, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, false);
}

Connection::Connection(const std::filesystem::path& file, int flags, bool immutable) : file_(file) {
    const bool readOnly = (flags & SQLITE_OPEN_READONLY) != 0;
    const std::string uri = ModeUri(file, readOnly ? "ro" : "rwc", immutable);
    // One connection serves one thread, so SQLite need not lock around each call.
    const int rc =
        sqlite3_open_v2(uri.c_str(), &db_, flags | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        Close();
        throw RegisterError(FailureMessage(file_, message));
    }
#ifdef _WIN32
    // On Windows a reader's shared lock passes through a moment's exclusive
    // lock on one byte, so readers that start together meet there; a short
    // wait lets each one through instead of failing with "database is locked".
    if (readOnly) {
        sqlite3_busy_timeout(db_, 250);
    }
#endif
}

void Connection::Execute(const std::string& sql) {
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
        Fail();
    }
}

Connection::~Connection() {
    Close();
}

Connection::Connection(Connection&& other) noexcept
    : db_(std::exchange(other.db_, nullptr)), file_(std::move(other.file_)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        Close();
        db_ = std::exchange(other.db_, nullptr);
        file_ = std::move(other.file_);
    }
    return *this;
}

void Connection::Close() noexcept {
    // Statements are finalised by their handles before this runs, so the
    // close always succeeds.
    sqlite3_close(db_);
    db_ = nullptr;
}

void Connection::Fail() const {
    throw RegisterError(FailureMessage(file_, sqlite3_errmsg(db_)));
}

Statement::Statement(const Connection& connection, std::string_view sql) : connection_(connection) {
    if (sqlite3_prepare_v2(connection.Handle(), sql.data(), static_cast<int>(sql.size()),
                           &statement_, nullptr) != SQLITE_OK) {
        connection_.Fail();
    }
}

Statement::~Statement() {
    sqlite3_finalize(statement_);
}

void Statement::BindText(int index, std::string_view utf8) {
    // A null pointer would bind NULL, which equals nothing; an empty text is
    // still a text.
    const char* text = utf8.data() != nullptr ? utf8.data() : "";
    if (sqlite3_bind_text(statement_, index, text, static_cast<int>(utf8.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
        connection_.Fail();
    }
}

void Statement::BindNull(int index) {
    if (sqlite3_bind_null(statement_, index) != SQLITE_OK) {
        connection_.Fail();
    }
}

void Statement::Run() {
    if (const int rc = sqlite3_step(statement_); rc != SQLITE_DONE && rc != SQLITE_ROW) {
        connection_.Fail();
    }
    sqlite3_reset(statement_);
}

bool Statement::Step() {
    const int rc = sqlite3_step(statement_);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc != SQLITE_DONE) {
        connection_.Fail();
    }
    return false;
}

std::string_view Statement::ColumnText(int index) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, index));
    if (text == nullptr) {
        return {};
    }
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, index))};
}

int Statement::ColumnCount() const {
    return sqlite3_column_count(statement_);
}

int Statement::ColumnInt(int index) const {
    return sqlite3_column_int(statement_, index);
}

}  // namespace velmoro::registry
