// Owning handles over an SQLite connection and a prepared statement.
#include "register/sqlite_handles.h"

#include <sqlite3.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <utility>
#include <vector>

#include "register/file_uri.h"
#include "register/register_error.h"

namespace velmoro::registry {

namespace {

namespace fs = std::filesystem;

// How the data file keeps its journal, from bytes 18 and 19 of its header.
enum class Journal { Unknown, Rollback, WriteAheadLog };

Journal JournalOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::array<char, 20> header{};
    if (!in.read(header.data(), header.size())) {
        return Journal::Unknown;
    }
    constexpr std::string_view magic{"SQLite format 3\0", 16};
    if (std::string_view(header.data(), magic.size()) != magic) {
        return Journal::Unknown;
    }
    return header[18] == 2 || header[19] == 2 ? Journal::WriteAheadLog : Journal::Rollback;
}

fs::path Beside(const fs::path& file, std::string_view suffix) {
    fs::path other = file;
    other += std::string(suffix);
    return other;
}

bool Exists(const fs::path& file) {
    std::error_code error;
    return fs::exists(fs::symlink_status(file, error));
}

// A "file:" URI for the path and mode.
std::string ModeUri(const fs::path& file, std::string_view mode, bool immutable) {
    std::string uri = FileUri(PathText(file), HostPathStyle);
    uri += "?mode=";
    uri += mode;
    if (immutable) {
        uri += "&immutable=1";
    }
    return uri;
}

// What a path that names no regular file names, or nothing for a regular or
// missing file.
const char* NotARegularFile(const fs::path& file) {
    std::error_code error;
    switch (fs::status(file, error).type()) {
        case fs::file_type::directory:
            return "è una cartella, non un file";
        case fs::file_type::fifo:
            return "è una pipe (FIFO), non un file";
        case fs::file_type::block:
        case fs::file_type::character:
            return "è un dispositivo, non un file";
        case fs::file_type::socket:
            return "è un socket, non un file";
        default:
            return nullptr;
    }
}

// Why SQLite failed on the file, in words for the user.
std::string Reason(const fs::path& file, int code, std::string_view sqliteMessage) {
    const int primary = code & 0xFF;
    if (code == SQLITE_READONLY_ROLLBACK ||
        (primary == SQLITE_READONLY && Exists(Beside(file, "-journal")))) {
        return "un programma che lo modificava si è interrotto e ha lasciato il giornale \"" +
               PathText(Beside(file, "-journal")) +
               "\": il file va aperto una volta da un programma che può scriverci (per esempio "
               "sqlite3), che completa il ripristino";
    }
    std::error_code error;
    if (primary == SQLITE_CANTOPEN && Exists(file) && !fs::exists(file, error)) {
        return "è un collegamento a \"" + PathText(fs::read_symlink(file, error)) +
               "\", che non esiste";
    }
    if (primary == SQLITE_CANTOPEN && !Exists(file)) {
        std::string reason = "il file non esiste";
        const std::vector<fs::path> places = PlacesLookedIn(file);
        if (!places.empty()) {
            reason += " (cercato in: ";
            for (std::size_t i = 0; i < places.size(); ++i) {
                reason += (i == 0 ? "" : ", ") + PathText(places[i]);
            }
            reason += ")";
        }
        return reason;
    }
    if (JournalOf(file) == Journal::WriteAheadLog &&
        (primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY || primary == SQLITE_IOERR)) {
        return "è in modalità WAL: per leggerlo servono accanto i file \"" +
               PathText(Beside(file, "-wal")) + "\" e \"" + PathText(Beside(file, "-shm")) +
               "\", leggibili e scrivibili, oppure il permesso di crearli nella sua cartella";
    }
    switch (primary) {
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return "il file non si può leggere";
        case SQLITE_NOTADB:
            return "il file non è un archivio SQLite";
        case SQLITE_CORRUPT:
            return "il file è danneggiato";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "il file è bloccato da un programma che ci sta scrivendo";
        case SQLITE_IOERR:
            return "errore di lettura del file";
        case SQLITE_NOMEM:
            return "memoria insufficiente";
        default:
            break;
    }
    if (sqliteMessage.find("no such table") != std::string_view::npos) {
        return "manca la tabella comuni1";
    }
    if (sqliteMessage.find("no such column") != std::string_view::npos) {
        return "alla tabella comuni1 manca una colonna";
    }
    return "l'archivio non si può leggere";
}

}  // namespace

// The size and time of a file's content as the file system tells them.
struct Connection::FileIdentity {
    bool known = false;
    std::uintmax_t size = 0;
    fs::file_time_type modified;
    bool operator==(const FileIdentity&) const = default;

    static FileIdentity Of(const fs::path& file) {
        std::error_code error;
        FileIdentity identity;
        identity.size = fs::file_size(file, error);
        if (!error) {
            identity.modified = fs::last_write_time(file, error);
            identity.known = !error;
        }
        return identity;
    }
};

std::string FailureMessage(const std::filesystem::path& file, std::string_view reason,
                           std::string_view sqliteMessage) {
    std::string message = "Archivio dei comuni \"";
    message += PathText(file);
    message += "\": ";
    message += reason;
    if (!sqliteMessage.empty()) {
        message += " (SQLite: ";
        message += sqliteMessage;
        message += ")";
    }
    return message;
}

bool HasPeriods(const Connection& connection) {
    Statement statement(connection,
                        "select count(*) from pragma_table_info('comuni1') where name in ('dal', "
                        "'al')");
    return statement.Step() && statement.ColumnInt(0) == 2;
}

Connection::Connection(const std::filesystem::path& file) : file_(file) {
    if (file.empty()) {
        throw RegisterError(FailureMessage(file, "non è indicato nessun file", ""));
    }
    // SQLite would wait for ever on a pipe, and fail on a folder with a
    // disk error.
    if (const char* what = NotARegularFile(file)) {
        throw RegisterError(FailureMessage(file, what, ""));
    }
    // A file in write-ahead-log mode that a program has open (or left) with
    // its -wal and -shm files is read through them, so that every committed
    // row is seen in one consistent state; SQLite reads them read-only, or
    // fails when it cannot. Without them the file alone holds every committed
    // row, and is read as immutable so that nothing is created beside it; a
    // writer that starts meanwhile is caught by ConfirmUnchanged.
    const bool immutable = JournalOf(file) == Journal::WriteAheadLog &&
                           !Exists(Beside(file, "-wal")) && !Exists(Beside(file, "-shm"));
    if (immutable) {
        identity_ = std::make_shared<const FileIdentity>(FileIdentity::Of(file));
    }
    Open(SQLITE_OPEN_READONLY, immutable);
}

Connection Connection::Writable(const std::filesystem::path& file) {
    Connection connection;
    connection.file_ = file;
    connection.Open(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, false);
    return connection;
}

void Connection::Open(int flags, bool immutable) {
    const bool readOnly = (flags & SQLITE_OPEN_READONLY) != 0;
    const std::string uri = ModeUri(file_, readOnly ? "ro" : "rwc", immutable);
    // One connection serves one thread, so SQLite need not lock around each call.
    const int rc =
        sqlite3_open_v2(uri.c_str(), &db_, flags | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        const int code = db_ != nullptr ? sqlite3_extended_errcode(db_) : rc;
        Close();
        throw RegisterError(FailureMessage(file_, Reason(file_, code, message), message));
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

void Connection::ConfirmUnchanged() const {
    if (identity_ == nullptr) {
        return;
    }
    if (Exists(Beside(file_, "-wal")) || FileIdentity::Of(file_) != *identity_) {
        throw RegisterError(FailureMessage(
            file_, "un altro programma lo ha modificato durante la lettura: riprovare", ""));
    }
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
    : db_(std::exchange(other.db_, nullptr)),
      file_(std::move(other.file_)),
      identity_(std::move(other.identity_)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        Close();
        db_ = std::exchange(other.db_, nullptr);
        file_ = std::move(other.file_);
        identity_ = std::move(other.identity_);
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
    const std::string message = sqlite3_errmsg(db_);
    throw RegisterError(
        FailureMessage(file_, Reason(file_, sqlite3_extended_errcode(db_), message), message));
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

long long Statement::ColumnInt64(int index) const {
    return sqlite3_column_int64(statement_, index);
}

int Statement::ColumnType(int index) const {
    return sqlite3_column_type(statement_, index);
}

int Statement::ColumnInt(int index) const {
    return sqlite3_column_int(statement_, index);
}

}  // namespace velmoro::registry
