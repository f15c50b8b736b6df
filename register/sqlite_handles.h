// Owning handles over an SQLite connection and a prepared statement.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace velmoro::registry {

// A connection to a database file. Opening for reading never creates the
// file; it refuses at once a path that names no regular file. Every failure
// throws RegisterError naming the file, saying why in Italian and carrying
// SQLite's message.
class Connection {
  public:
    Connection() = default;
    // Read-only, on an existing file.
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

    // Call after reading: throws RegisterError when a file read as immutable
    // (in write-ahead-log mode, with no program writing it when it was
    // opened) was written meanwhile, so that what was read may be torn.
    void ConfirmUnchanged() const;

  private:
    struct FileIdentity;
    void Open(int flags, bool immutable);

    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
    std::shared_ptr<const FileIdentity> identity_;  // of a file read as immutable
};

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

    // Runs a statement that gives no rows, then makes it ready to run again
    // with new parameters.
    void Run();

    // Moves to the next row; false when there is none.
    bool Step();

    // Column `index` (from 0) of the current row as UTF-8 text; empty for NULL.
    std::string_view ColumnText(int index) const;
    int ColumnInt(int index) const;
    long long ColumnInt64(int index) const;
    // SQLite's storage class of column `index`: SQLITE_TEXT, SQLITE_INTEGER, ...
    int ColumnType(int index) const;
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
