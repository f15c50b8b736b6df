// Writing a register file.
#include "register/register_file.h"

#include <cerrno>
#include <chrono>
#include <cstring>
#include <string>
#include <system_error>
#include <thread>
#include <utility>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#endif

#include "register/loading_copy.h"
#include "register/municipality_register.h"
#include "register/sqlite_handles.h"

namespace velmoro::registry {

namespace fs = std::filesystem;

void WriteRegisterDatabase(const fs::path& file, const std::vector<TableRow>& rows, bool dated,
                           const std::vector<SuccessionRow>& successions) {
    Connection db = Connection::Writable(file);
    // A rollback journal, so that the file is read in a read-only folder
    // without -wal or -shm files.
    db.Execute("pragma journal_mode = delete;");
    db.Execute("begin;");
    db.Execute(dated ? "create table comuni1 (comune text collate nocase, provincia text, "
                       "codice text, dal text, al text);"
                     : "create table comuni1 (comune text collate nocase, provincia text, "
                       "codice text);");
    {
        Statement insert(db, dated ? "insert into comuni1 values (?, ?, ?, ?, ?);"
                                   : "insert into comuni1 values (?, ?, ?);");
        for (const TableRow& row : rows) {
            insert.BindText(1, row.comune);
            insert.BindText(2, row.provincia);
            insert.BindText(3, row.codice);
            if (dated) {
                for (const auto& [index, day] : {std::pair{4, &row.dal}, std::pair{5, &row.al}}) {
                    if (day->empty()) {
                        insert.BindNull(index);
                    } else {
                        insert.BindText(index, *day);
                    }
                }
            }
            insert.Run();
        }
    }
    // With periods the index on comune carries what the suggestion list reads
    // of every row, in the order it groups them, so that the list never reads
    // the table itself.
    db.Execute(dated ? "create index comuni1_comune on comuni1 (comune, codice, dal, provincia);"
                     : "create index comuni1_comune on comuni1 (comune);");
    db.Execute("create index comuni1_codice on comuni1 (codice);");
    db.Execute("create table successori (codice text, al text, successore text);");
    {
        Statement insert(db, "insert into successori values (?, ?, ?);");
        for (const SuccessionRow& s : successions) {
            insert.BindText(1, s.codice);
            insert.BindText(2, s.al);
            insert.BindText(3, s.successore);
            insert.Run();
        }
    }
    db.Execute("create index successori_codice on successori (codice);");
    db.Execute("create index successori_successore on successori (successore);");
    // Last, once the schema is complete: the copy that a register held in
    // memory loads instead of the rows.
    WriteLoadingCopy(db);
    db.Execute("commit;");
    db.Close();
}

std::set<std::string> RegisterCodes(const fs::path& file) {
    std::set<std::string> codes;
    Connection db(file);
    Statement select(db, "select distinct codice from comuni1;");
    while (select.Step()) {
        codes.emplace(select.ColumnText(0));
    }
    return codes;
}

namespace {

void RemoveQuietly(const fs::path& file) {
    std::error_code ignored;
    fs::remove(file, ignored);
    fs::remove(fs::path(file.string() + "-journal"), ignored);
}

// Flushes a file (or, on POSIX, a folder) to the disk.
void Sync(const fs::path& path, bool folder) {
#ifdef _WIN32
    if (folder) {
        return;  // NTFS keeps a rename in its journal
    }
    HANDLE handle = CreateFileW(path.wstring().c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        throw RegisterError(path.string() + ": non si può salvare su disco");
    }
    const bool done = FlushFileBuffers(handle) != 0;
    CloseHandle(handle);
    if (!done) {
        throw RegisterError(path.string() + ": non si può salvare su disco");
    }
#else
    const int fd = ::open(path.c_str(), (folder ? O_RDONLY | O_DIRECTORY : O_RDWR) | O_CLOEXEC);
    if (fd < 0) {
        throw RegisterError(path.string() +
                            ": non si può salvare su disco: " + std::strerror(errno));
    }
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (result != 0) {
        throw RegisterError(path.string() +
                            ": non si può salvare su disco: " + std::strerror(error));
    }
#endif
}

// The partial files that writers killed before their rename left beside
// `target`: named after a process that no longer runs.
void RemoveAbandonedPartials(const fs::path& target) {
#ifndef _WIN32
    const std::string prefix = target.filename().string() + ".part-";
    std::error_code error;
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix)) {
            continue;
        }
        std::string digits = name.substr(prefix.size());
        if (digits.ends_with("-journal")) {
            digits.resize(digits.size() - 8);
        }
        if (digits.empty() || digits.size() > 9 ||
            digits.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        const pid_t writer = static_cast<pid_t>(std::stol(digits));
        if (::kill(writer, 0) != 0 && errno == ESRCH) {
            std::error_code ignored;
            fs::remove(entry.path(), ignored);
        }
    }
#else
    (void)target;
#endif
}

#ifdef _WIN32
// Whether a program holds `file` open so that it cannot be deleted, and so
// not replaced either: asking for the right to delete it is then refused as a
// sharing violation.
bool HeldOpen(const fs::path& file) {
    HANDLE handle =
        CreateFileW(file.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return GetLastError() == ERROR_SHARING_VIOLATION;
    }
    CloseHandle(handle);
    return false;
}
#endif

}  // namespace

void MoveIntoPlace(const fs::path& written, const fs::path& target,
                   std::chrono::milliseconds patience) {
#ifdef _WIN32
    const auto deadline = std::chrono::steady_clock::now() + patience;
    for (;;) {
        if (MoveFileExW(written.c_str(), target.c_str(),
                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0) {
            return;
        }
        const DWORD error = GetLastError();
        const bool mayBeHeld = error == ERROR_ACCESS_DENIED || error == ERROR_SHARING_VIOLATION;
        if (!mayBeHeld || std::chrono::steady_clock::now() >= deadline) {
            if (mayBeHeld && HeldOpen(target)) {
                throw RegisterError(target.string() +
                                    ": non si può sostituire, è aperto da un altro programma: "
                                    "chiudete il programma che lo usa (la finestra di Velmoro o "
                                    "velmoro-cli) e riprovate");
            }
            throw RegisterError(target.string() + ": non si può sostituire: " +
                                std::system_category().message(static_cast<int>(error)));
        }
        // A reader closes the file as soon as it has read.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
#else
    (void)patience;  // a file open elsewhere is replaced all the same
    std::error_code error;
    fs::rename(written, target, error);
    if (error) {
        throw RegisterError(target.string() + ": non si può sostituire: " + error.message());
    }
#endif
}

void ReplaceRegisterFile(const fs::path& target, const std::vector<TableRow>& rows, bool dated,
                         const std::vector<SuccessionRow>& successions) {
#ifdef _WIN32
    const long id = static_cast<long>(GetCurrentProcessId());
#else
    const long id = static_cast<long>(getpid());
#endif
    const fs::path partial = target.string() + ".part-" + std::to_string(id);
    RemoveQuietly(partial);
    RemoveAbandonedPartials(target);
    try {
        WriteRegisterDatabase(partial, rows, dated, successions);
        Sync(partial, false);
        MoveIntoPlace(partial, target);
        const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
        Sync(folder, true);
    } catch (...) {
        RemoveQuietly(partial);
        throw;
    }
}

}  // namespace velmoro::registry
