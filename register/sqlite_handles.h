// Owning handles over an SQLite connection and a prepared statement.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace velmoro::registry {

// A read-only connection to an existing database file. Opening never creates
// the file nor any journal beside it. Every failure throws RegisterError
// naming the file and carrying SQLite's message.
class Connection {
  public:
    Connection() = default;
    explicit Connection(const std::filesystem::path& file);
    ~Connection();
    Connection(Connection&& other) noexcept;
    Connection& operator=(Connection&& other) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool IsOpen() const { return db_ != nullptr; }
    void Close() noexcept;

    sqlite3* Handle() const { return db_; }
    const std::filesystem::path& File() const { return file_; }

    // Throws RegisterError with SQLite's current message for this connection.
    [[noreturn]] void Fail() const;

  private:
    sqlite3* db_ = nullptr;
    std::filesystem::path file_;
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

    // Moves to the next row; false when there is none.
    bool Step();

    // Column `index` (from 0) of the current row as UTF-8 text; empty for NULL.
    std::string_view ColumnText(int index) const;

  private:
    const Connection& connection_;
    sqlite3_stmt* statement_ = nullptr;
};

// Message of a failure of `file`: its name and SQLite's text.
std::string FailureMessage(const std::filesystem::path& file, std::string_view sqliteMessage);

}  // namespace velmoro::registry
