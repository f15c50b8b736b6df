// Owning handles over an SQLite connection and a prepared statement.
#pragma once

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "register/register_error.h"

struct sqlite3;
struct sqlite3_stmt;

namespace velmoro::registry {

// A failure that comes from a program writing the data file while it was
// read, or holding it locked longer than a reader waits: reading again later
// may succeed. Its message says to try again ("riprovare").
class FileBusyError : public RegisterError {
  public:
    using RegisterError::RegisterError;
};

// A program wrote the file in a way that disturbed the reading (folded its
// log into the file, removed it on closing, ...): reading again at once
// succeeds unless it goes on.
class WrittenMeanwhileError : public FileBusyError {
  public:
    using FileBusyError::FileBusyError;
};

// A connection to a database file. Opening for reading never creates the
// file nor any file beside it; it refuses at once a path that names no
// regular file. Every failure throws RegisterError naming the file, saying
// why in Italian and carrying SQLite's message.
class Connection {
  public:
    Connection() = default;
    // Read-only, on an existing data file, through ReadOnlyFileLayer (see
    // register/read_only_vfs.h). Before it returns: comuni1 (and successori,
    // when there is one) must be plain tables, not views or virtual tables
    // or tables with computed columns; a file whose size disagrees with the
    // page count of its header passes SQLite's quick_check, and is not
    // shorter than its header says, or it is damaged. The schema runs no
    // function that is not harmless (trusted_schema off), a lock held by a
    // writer is waited for a moment, and every statement is stopped after a
    // fixed amount of work.
    explicit Connection(const std::filesystem::path& file);
    // Read and write, creating the file when missing: for the tools and the
    // tests that make data files.
    static Connection Writable(const std::filesystem::path& file);
    ~Connection();
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool IsOpen() const { return db_ != nullptr; }
    void Close() noexcept;

    sqlite3* Handle() const { return db_; }
    const std::filesystem::path& File() const { return file_; }

    // Runs statements that give no rows.
    void Execute(const std::string& sql);

    // Throws RegisterError with SQLite's current message for this connection.
    [[noreturn]] void Fail() const;

    // Call after reading: throws FileBusyError when a program may have
    // written the file meanwhile in a way that SQLite's locks do not keep
    // apart from the reading (ChangedSinceOpen), so that what was read may
    // be torn.
    void ConfirmUnchanged() const;

    // The size in bytes of the database as SQLite reads it (page count by
    // page size, the log included).
    std::uintmax_t StoredBytes() const;

    // Starts the work allowance of one statement over again.
    void StartStatement() const;

    // Whether the table (comuni1, successori or indice_caricamento, named in small letters) has
    // every one of the columns, named as they are declared. A read-only
    // connection answers from what it read of the schema on opening.
    bool HasColumns(std::string_view table, std::initializer_list<std::string_view> columns) const;

  private:
    // The work done by the statement that runs, in calls of the progress handler.
    struct Work {
        long long calls = 0;
    };
    void Open(int flags);
    void CheckSchema();
    void CheckSize();
    [[noreturn]] void Throw(int code, const std::string& sqliteMessage) const;

    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    // The columns of comuni1, successori and indice_caricamento (the copy
    // of the two that a register held in memory loads, register/loading_copy.h),
    // read with the schema; known only to a read-only connection. A copy that
    // is not a plain table with stored columns has none.
    bool columnsKnown_ = false;
    std::vector<std::string> comuniColumns_;
    std::vector<std::string> successoriColumns_;
    std::vector<std::string> copyColumns_;
    std::unique_ptr<Work> work_;  // of a read-only connection
};

// Runs `read`, which opens its own connection, again after a short pause each
// time it fails with WrittenMeanwhileError, a few times; then lets that
// failure go.
void PauseBeforeRetry(int attempt);
inline constexpr int ReadAttempts = 5;
template <typename Read>
decltype(auto) RetryWhileWritten(Read&& read) {
    for (int attempt = 1;; ++attempt) {
        try {
            return read();
        } catch (const WrittenMeanwhileError&) {
            if (attempt == ReadAttempts) {
                throw;
            }
        }
        PauseBeforeRetry(attempt);
    }
}

// A prepared statement, finalised when the handle goes.
class Statement {
  public:
    Statement(const Connection& connection, std::string_view sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Binds UTF-8 text to parameter `index` (from 1).
    void BindText(int index, std::string_view utf8);
    // Binds NULL to parameter `index` (from 1).
    void BindNull(int index);
    // Binds an integer, or bytes as a blob, to parameter `index` (from 1).
    void BindInt64(int index, long long value);
    void BindBlob(int index, std::string_view bytes);

    // Runs a statement that gives no rows, then makes it ready to run again
    // with new parameters.
    void Run();

    // Moves to the next row; false when there is none.
    bool Step();

    // Column `index` (from 0) of the current row as UTF-8 text; empty for NULL.
    std::string_view ColumnText(int index) const;
    int ColumnInt(int index) const;
    long long ColumnInt64(int index) const;
    // Column `index` as bytes (valid until the next step): a blob's, or a
    // text's as UTF-8; empty for NULL.
    std::string_view ColumnBlob(int index) const;
    // SQLite's storage class of column `index`: SQLITE_TEXT, SQLITE_INTEGER, ...
    int ColumnType(int index) const;
    // A cell read once: its storage class and, for a text, its UTF-8 bytes
    // (valid until the next step). A cell of another class is not converted,
    // and its text is empty.
    struct Cell {
        const char* bytes = nullptr;
        int size = 0;
        int type = 0;
        std::string_view Text() const { return {bytes, static_cast<std::size_t>(size)}; }
    };
    // Columns `first` to `first + cells.size() - 1` of the current row.
    void ColumnCells(int first, std::span<Cell> cells) const;
    int ColumnCount() const;

  private:
    const Connection& connection_;
    sqlite3_stmt* statement_ = nullptr;
};

// Whether comuni1 gives each row its period: it has the columns dal and al.
bool HasPeriods(const Connection& connection);

// Message of a failure of `file`: its name, the reason in Italian and, when
// there is one, SQLite's own text.
std::string FailureMessage(const std::filesystem::path& file, std::string_view reason,
                           std::string_view sqliteMessage);

}  // namespace velmoro::registry
