// Owning handles over an SQLite connection and a prepared statement.
#include "register/sqlite_handles.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <thread>
#include <utility>
#include <vector>

#include "register/file_uri.h"
#include "register/read_only_vfs.h"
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
std::string ModeUri(const fs::path& file, std::string_view mode) {
    std::string uri = FileUri(PathText(file), HostPathStyle);
    uri += "?mode=";
    uri += mode;
    return uri;
}

// How long a reader waits for a writer's lock before it gives up.
constexpr int BusyMilliseconds = 1000;

// The work allowance of one statement, in SQLite's virtual machine steps:
// reading or checking the whole shipped table takes some 130 to 300 calls of
// 1000 steps, a register of the largest size LoadedRegister reads some 40 000
// at most; nothing a data file holds makes a statement run on (or grow) for
// more than about a second.
constexpr int StepsPerCall = 1000;
constexpr long long CallsPerStatement = 100'000;

// The longest text or blob a statement may make or read: far beyond any
// cell of the register.
constexpr int LongestValue = 16 * 1024 * 1024;

const char* const ChangedReason =
    "un altro programma lo ha modificato durante la lettura: riprovare";

// Whether a file beside the data file is missing or can be opened to read.
bool Readable(const fs::path& file) {
    return !Exists(file) || std::ifstream(file, std::ios::binary).is_open();
}

// Failures that come from a writer's work on the log, or from a log removed
// on closing: they pass at once.
bool Passing(int code, ReadMode mode) {
    switch (code) {
        case SQLITE_READONLY_RECOVERY:
        case SQLITE_READONLY_CANTINIT:
        case SQLITE_READONLY_CANTLOCK:
        case SQLITE_BUSY_RECOVERY:
        case SQLITE_BUSY_SNAPSHOT:
            return true;
        default:
            break;
    }
    switch (code & 0xFF) {
        case SQLITE_PROTOCOL:
            return true;
        case SQLITE_CANTOPEN:
        case SQLITE_IOERR:
            // A log (or its index) that its writer removed on closing, after
            // the file was opened to be read through it. One that cannot be
            // read fails the same way each time.
            return mode == ReadMode::Log || mode == ReadMode::LogWithoutIndex;
        default:
            return false;
    }
}

// A lock that a writer held longer than a reader waits.
bool IsLocked(int code) {
    return (code & 0xFF) == SQLITE_BUSY || (code & 0xFF) == SQLITE_LOCKED;
}

std::uint32_t BigEndian(const unsigned char* bytes) {
    return (std::uint32_t{bytes[0]} << 24) | (std::uint32_t{bytes[1]} << 16) |
           (std::uint32_t{bytes[2]} << 8) | std::uint32_t{bytes[3]};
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
        // Files beside it that are gone or can be read now were a writer's
        // work in progress, not a lack of rights.
        if (Readable(Beside(file, "-wal")) && Readable(Beside(file, "-shm"))) {
            return ChangedReason;
        }
        return "è in modalità WAL: i file che ha accanto, \"" + PathText(Beside(file, "-wal")) +
               "\" e \"" + PathText(Beside(file, "-shm")) +
               "\", non si possono leggere (il programma non crea e non modifica nessun file)";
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
        case SQLITE_PROTOCOL:
            return "il file è bloccato da un programma che ci sta scrivendo: riprovare";
        case SQLITE_INTERRUPT:
            return "la lettura richiede troppo lavoro: il file non è un archivio dei comuni come "
                   "quello distribuito";
        case SQLITE_TOOBIG:
            return "il file contiene un dato troppo lungo per un archivio dei comuni";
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

void PauseBeforeRetry(int attempt) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1 << attempt));
}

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
    return connection.HasColumns("comuni1", {"dal", "al"});
}

bool Connection::HasColumns(std::string_view table,
                            std::initializer_list<std::string_view> columns) const {
    // The two tables' columns are known once the schema is checked; any
    // other table's are read.
    const bool known = columnsKnown_ && (table == "comuni1" || table == "successori" ||
                                         table == "indice_caricamento");
    std::vector<std::string> read;
    if (!known) {
        Statement statement(*this, "select name from pragma_table_info(?)");
        statement.BindText(1, table);
        while (statement.Step()) {
            read.emplace_back(statement.ColumnText(0));
        }
    }
    const std::vector<std::string>& names = !known                  ? read
                                            : table == "comuni1"    ? comuniColumns_
                                            : table == "successori" ? successoriColumns_
                                                                    : copyColumns_;
    return std::all_of(columns.begin(), columns.end(), [&names](std::string_view column) {
        return std::find(names.begin(), names.end(), column) != names.end();
    });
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
    Open(SQLITE_OPEN_READONLY);
    try {
        // One read transaction: in rollback-journal mode no writer changes
        // the file while it is looked at.
        Execute("BEGIN");
        CheckSchema();
        CheckSize();
        Execute("COMMIT");
    } catch (...) {
        Close();
        throw;
    }
}

Connection Connection::Writable(const std::filesystem::path& file) {
    Connection connection;
    connection.file_ = file;
    connection.Open(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
    return connection;
}

void Connection::Open(int flags) {
    const bool readOnly = (flags & SQLITE_OPEN_READONLY) != 0;
    // A file in write-ahead-log mode is read through its -wal file when it
    // has one, with SQLite's -shm index read-only (or an index in memory when
    // there is none); without a -wal file the file alone holds every
    // committed row, and is read as immutable. The file layer decides on the
    // handle it opens, so that a file put in the place of another in between
    // is read as what it is; it creates nothing beside the file.
    const std::string uri =
        readOnly ? ModeUri(file_, "ro") + "&readonly_shm=1" : ModeUri(file_, "rwc");
    // One connection serves one thread, so SQLite need not lock around each call.
    const int rc = sqlite3_open_v2(uri.c_str(), &db_, flags | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX,
                                   readOnly ? ReadOnlyFileLayer() : nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = db_ != nullptr ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        const int code = db_ != nullptr ? sqlite3_extended_errcode(db_) : rc;
        Close();
        if (readOnly && Passing(code, ReadMode::Journal)) {
            throw WrittenMeanwhileError(
                FailureMessage(file_, Reason(file_, code, message), message));
        }
        if (readOnly && IsLocked(code)) {
            throw FileBusyError(FailureMessage(file_, Reason(file_, code, message), message));
        }
        throw RegisterError(FailureMessage(file_, Reason(file_, code, message), message));
    }
    if (!readOnly) {
        return;
    }
    // A writer holds its lock for a moment; readers wait for it on every
    // platform (on Windows readers also meet each other there).
    sqlite3_busy_timeout(db_, BusyMilliseconds);
    // The data file's schema may call only functions that are harmless.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, static_cast<int*>(nullptr));
    // A reader never folds a log into the file.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, static_cast<int*>(nullptr));
    sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, LongestValue);
    work_ = std::make_unique<Work>();
    sqlite3_progress_handler(
        db_, StepsPerCall,
        [](void* work) { return ++static_cast<Work*>(work)->calls > CallsPerStatement ? 1 : 0; },
        work_.get());
}

void Connection::CheckSchema() {
    // Only what a table holds is read: a view or a virtual table would run
    // what the file says, and computed columns compute.
    Statement schema(*this,
                     "select lower(name), type, coalesce(sql, '') from sqlite_schema where "
                     "lower(name) in ('comuni1', 'successori', 'indice_caricamento')");
    std::vector<std::string> tables;
    while (schema.Step()) {
        const std::string name(schema.ColumnText(0));
        std::string sql(schema.ColumnText(2));
        for (char& c : sql) {
            c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        }
        const std::string_view type = schema.ColumnText(1);
        if (name == "indice_caricamento") {
            // A copy of another kind is no failure: the rows are read.
            if (type == "table" && sql.rfind("CREATE VIRTUAL", 0) != 0) {
                tables.push_back(name);
            }
            continue;
        }
        if (type != "table") {
            throw RegisterError(
                FailureMessage(file_,
                               name + " non è una tabella ma " +
                                   (type == "view"    ? "una vista"
                                    : type == "index" ? "un indice"
                                                      : "un oggetto di tipo " + std::string(type)),
                               ""));
        }
        if (sql.rfind("CREATE VIRTUAL", 0) == 0) {
            throw RegisterError(
                FailureMessage(file_, name + " non è una tabella ma una tabella virtuale", ""));
        }
        tables.push_back(name);
    }
    // Each table's columns, read once: none may be computed (hidden 2 or 3),
    // and what the lookups ask of the columns is answered from them.
    comuniColumns_.clear();
    successoriColumns_.clear();
    copyColumns_.clear();
    for (const std::string& name : tables) {
        const bool copy = name == "indice_caricamento";
        std::vector<std::string>& columns = name == "comuni1"      ? comuniColumns_
                                            : name == "successori" ? successoriColumns_
                                                                   : copyColumns_;
        // The name is one of the three above, so the pragma's text is fixed.
        Statement info(*this, "pragma table_xinfo(" + name + ")");
        while (info.Step()) {
            if (const int hidden = info.ColumnInt(6); hidden == 2 || hidden == 3) {
                if (copy) {
                    columns.clear();
                    break;
                }
                throw RegisterError(
                    FailureMessage(file_, "la tabella " + name + " ha colonne calcolate", ""));
            }
            columns.emplace_back(info.ColumnText(1));
        }
    }
    columnsKnown_ = true;
}

void Connection::CheckSize() {
    sqlite3_file* handle = nullptr;
    if (sqlite3_file_control(db_, "main", SQLITE_FCNTL_FILE_POINTER, &handle) != SQLITE_OK ||
        handle == nullptr || handle->pMethods == nullptr) {
        return;
    }
    sqlite3_int64 size = 0;
    std::array<unsigned char, 100> header{};
    if (handle->pMethods->xFileSize(handle, &size) != SQLITE_OK ||
        handle->pMethods->xRead(handle, header.data(), static_cast<int>(header.size()), 0) !=
            SQLITE_OK) {
        return;
    }
    const std::uint32_t field = (std::uint32_t{header[16]} << 8) | header[17];
    const sqlite3_int64 pageSize = field == 1 ? 65536 : field;
    if (pageSize < 512) {
        return;
    }
    // The page count of the header counts only when the header was written
    // by a program that keeps it (its change counter repeated at byte 92).
    const std::uint32_t pages = BigEndian(&header[28]);
    const bool counted = pages != 0 && std::memcmp(&header[24], &header[92], 4) == 0;
    const sqlite3_int64 promised = static_cast<sqlite3_int64>(pages) * pageSize;
    const bool partPage = size % pageSize != 0;
    if (!partPage && (!counted || size == promised)) {
        return;
    }
    std::string verdict;
    {
        Statement check(*this, "pragma quick_check(1)");
        verdict = check.Step() ? std::string(check.ColumnText(0)) : "";
    }
    // The first fault, on one line, without the name of the schema.
    constexpr std::string_view schemaLine = "*** in database main ***\n";
    if (verdict.rfind(schemaLine, 0) == 0) {
        verdict.erase(0, schemaLine.size());
    }
    for (char& c : verdict) {
        c = c == '\n' ? ' ' : c;
    }
    ConfirmUnchanged();
    if (verdict != "ok") {
        throw RegisterError(FailureMessage(file_, "il file è danneggiato", verdict));
    }
    // Through a log a writer may be folding it into the file, and a file
    // system may grow a file in two steps (wine writes a byte past the new
    // end, then cuts the file back): a part page that is gone by now was the
    // writer's, and the file is read again.
    if (partPage && ReadModeOf(db_) == ReadMode::Log) {
        sqlite3_int64 now = 0;
        if (handle->pMethods->xFileSize(handle, &now) == SQLITE_OK && now != size) {
            throw WrittenMeanwhileError(FailureMessage(file_, ChangedReason, ""));
        }
    }
    // SQLite reads the missing end of a page as zeros. Through a log, the
    // file alone may be behind its header while a writer folds the log in.
    const bool shorter = partPage || (counted && size < promised);
    if (shorter && (partPage || ReadModeOf(db_) != ReadMode::Log)) {
        throw RegisterError(FailureMessage(
            file_,
            "il file è danneggiato: è più corto di quanto dice la sua intestazione (" +
                std::to_string(size) + " byte invece di " +
                std::to_string(counted ? promised : (size / pageSize + 1) * pageSize) + ")",
            ""));
    }
}

void Connection::ConfirmUnchanged() const {
    if (db_ != nullptr && ChangedSinceOpen(db_)) {
        throw WrittenMeanwhileError(FailureMessage(file_, ChangedReason, ""));
    }
}

std::uintmax_t Connection::StoredBytes() const {
    Statement pages(*this, "pragma page_count");
    Statement pageSize(*this, "pragma page_size");
    if (!pages.Step() || !pageSize.Step()) {
        return 0;
    }
    return static_cast<std::uintmax_t>(pages.ColumnInt64(0)) *
           static_cast<std::uintmax_t>(pageSize.ColumnInt64(0));
}

void Connection::StartStatement() const {
    if (work_ != nullptr) {
        work_->calls = 0;
    }
}

void Connection::Execute(const std::string& sql) {
    StartStatement();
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
      columnsKnown_(std::exchange(other.columnsKnown_, false)),
      comuniColumns_(std::move(other.comuniColumns_)),
      successoriColumns_(std::move(other.successoriColumns_)),
      work_(std::move(other.work_)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
    if (this != &other) {
        Close();
        db_ = std::exchange(other.db_, nullptr);
        file_ = std::move(other.file_);
        columnsKnown_ = std::exchange(other.columnsKnown_, false);
        comuniColumns_ = std::move(other.comuniColumns_);
        successoriColumns_ = std::move(other.successoriColumns_);
        work_ = std::move(other.work_);
    }
    return *this;
}

void Connection::Close() noexcept {
    // A lookup made while another still holds its statement (the place rule
    // asks the register again) closes the connection under it: SQLite then
    // closes it when that statement is finalised.
    sqlite3_close_v2(db_);
    db_ = nullptr;
    columnsKnown_ = false;
}

void Connection::Fail() const {
    Throw(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_));
}

void Connection::Throw(int code, const std::string& sqliteMessage) const {
    // Whatever SQLite met in a file that a writer changed under the reading
    // (a torn page looks damaged) is the writer's doing.
    ConfirmUnchanged();
    const std::string reason = Reason(file_, code, sqliteMessage);
    if (work_ != nullptr && Passing(code, ReadModeOf(db_))) {
        throw WrittenMeanwhileError(FailureMessage(file_, reason, sqliteMessage));
    }
    if (work_ != nullptr && IsLocked(code)) {
        throw FileBusyError(FailureMessage(file_, reason, sqliteMessage));
    }
    throw RegisterError(FailureMessage(file_, reason, sqliteMessage));
}

Statement::Statement(const Connection& connection, std::string_view sql) : connection_(connection) {
    connection.StartStatement();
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

void Statement::BindInt64(int index, long long value) {
    if (sqlite3_bind_int64(statement_, index, value) != SQLITE_OK) {
        connection_.Fail();
    }
}

void Statement::BindBlob(int index, std::string_view bytes) {
    // As for a text: a null pointer would bind NULL.
    const char* data = bytes.data() != nullptr ? bytes.data() : "";
    if (sqlite3_bind_blob(statement_, index, data, static_cast<int>(bytes.size()),
                          SQLITE_TRANSIENT) != SQLITE_OK) {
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

std::string_view Statement::ColumnBlob(int index) const {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(statement_, index));
    if (bytes == nullptr) {
        return {};
    }
    return {bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement_, index))};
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

void Statement::ColumnCells(int first, std::span<Cell> cells) const {
    // One call into the statement for each cell; the value's own calls that
    // follow take no lock, which a connection used by one thread needs none of.
    for (std::size_t i = 0; i < cells.size(); ++i) {
        sqlite3_value* const value = sqlite3_column_value(statement_, first + static_cast<int>(i));
        Cell& cell = cells[i];
        cell.type = sqlite3_value_type(value);
        cell.bytes = nullptr;
        cell.size = 0;
        if (cell.type == SQLITE_TEXT) {
            cell.bytes = reinterpret_cast<const char*>(sqlite3_value_text(value));
            cell.size = cell.bytes != nullptr ? sqlite3_value_bytes(value) : 0;
        }
    }
}

int Statement::ColumnInt(int index) const {
    return sqlite3_column_int(statement_, index);
}

}  // namespace velmoro::registry
