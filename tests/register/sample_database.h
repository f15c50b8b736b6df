// Small comuni1 data files made by the tests in a temporary folder.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace velmoro::testing {

// One row of comuni1 as the file stores it, in UTF-8; the days of its period
// as YYYY-MM-DD, empty for an open start or end.
struct StoredRow {
    std::string comune;
    std::string provincia;
    std::string codice;
    std::string dal = {};
    std::string al = {};
};

// A fresh empty folder, removed with everything in it when the object goes.
class TemporaryFolder {
  public:
    TemporaryFolder();
    ~TemporaryFolder();
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

// Runs SQL statements on a database file, creating it when missing.
void RunSql(const std::filesystem::path& file, std::string_view sql);

// Writes a data file holding comuni1 with these rows, in this order, in
// rollback-journal mode: the plain table of three columns.
void WriteDataFile(const std::filesystem::path& file, const std::vector<StoredRow>& rows);

// The same with the columns dal and al, NULL for an empty day.
void WriteDatedDataFile(const std::filesystem::path& file, const std::vector<StoredRow>& rows);

// One row of the table successori: the place `codice` ended on `al`
// (YYYY-MM-DD) and `successore` followed it.
struct StoredSuccession {
    std::string codice;
    std::string al;
    std::string successore;
};

// Adds to a data file the table successori with these rows, in this order.
void WriteSuccessions(const std::filesystem::path& file,
                      const std::vector<StoredSuccession>& successions);

// Writes `bytes` to `file`.
void WriteBytes(const std::filesystem::path& file, std::string_view bytes);

// Name, bytes and modification time of every file of a folder, to show that
// nothing was written, created or touched.
struct FileState {
    std::string bytes;
    std::filesystem::file_time_type modified;
    bool operator==(const FileState&) const = default;
};
using FolderState = std::map<std::string, FileState>;
FolderState ReadFolderState(const std::filesystem::path& folder);

// File permissions do not stop the superuser, so a test of an unreadable file
// run as root runs itself again as the unprivileged user nobody, through
// setpriv, with only that test (`testName`, "Suite.Name") selected. The
// outcome of that run; with `ran` false, the reason it could not be done.
struct UnprivilegedRun {
    bool ran = false;
    bool passed = false;
    std::string reason;
};
UnprivilegedRun RerunTestAsNobody(const std::string& testName);

}  // namespace velmoro::testing
