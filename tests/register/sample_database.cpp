// Small comuni1 data files made by the tests in a temporary folder.
#include "register/sample_database.h"

#ifndef _WIN32
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "register/sqlite_handles.h"

namespace velmoro::testing {

TemporaryFolder::TemporaryFolder() {
#ifdef _WIN32
    // A new name until one is free: creating the folder is the test of it.
    std::random_device seed;
    std::mt19937_64 numbers(seed());
    for (int attempt = 0; attempt < 100; ++attempt) {
        auto candidate = std::filesystem::temp_directory_path() /
                         ("velmoro-" + std::to_string(numbers() % 1'000'000'000));
        if (std::filesystem::create_directory(candidate)) {
            path_ = std::move(candidate);
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
#else
    std::string pattern = (std::filesystem::temp_directory_path() / "velmoro-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        throw std::runtime_error("cannot create a temporary folder");
    }
    path_ = pattern;
#endif
}

namespace {

// Gives the owner every right on `folder` and on every folder inside it, from
// the top down, so that a test that took the write right away from one (and
// failed, or ended, before giving it back) leaves nothing that cannot be
// removed.
void OpenUpFolders(const std::filesystem::path& folder) {
    std::error_code ignored;
    std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::error_code listing;
    for (std::filesystem::directory_iterator entry(folder, listing), end; !listing && entry != end;
         entry.increment(listing)) {
        std::error_code kind;
        if (!entry->is_symlink(kind) && entry->is_directory(kind)) {
            OpenUpFolders(entry->path());
        }
    }
}

}  // namespace

TemporaryFolder::~TemporaryFolder() {
    OpenUpFolders(path_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

void RunSql(const std::filesystem::path& file, std::string_view sql) {
    registry::Connection::Writable(file).Execute(std::string(sql));
}

namespace {

void WriteTable(const std::filesystem::path& file, const std::vector<StoredRow>& rows, bool dated) {
    registry::Connection db = registry::Connection::Writable(file);
    db.Execute("PRAGMA journal_mode=DELETE; BEGIN;");
    db.Execute(dated ? "CREATE TABLE comuni1 (comune TEXT, provincia TEXT, codice TEXT, dal TEXT, "
                       "al TEXT);"
                     : "CREATE TABLE comuni1 (comune TEXT, provincia TEXT, codice TEXT);");
    {
        registry::Statement insert(db, dated ? "INSERT INTO comuni1 VALUES (?, ?, ?, ?, ?);"
                                             : "INSERT INTO comuni1 VALUES (?, ?, ?);");
        for (const StoredRow& row : rows) {
            insert.BindText(1, row.comune);
            insert.BindText(2, row.provincia);
            insert.BindText(3, row.codice);
            if (dated) {
                const auto bindDay = [&insert](int index, const std::string& day) {
                    if (day.empty()) {
                        insert.BindNull(index);
                    } else {
                        insert.BindText(index, day);
                    }
                };
                bindDay(4, row.dal);
                bindDay(5, row.al);
            }
            insert.Run();
        }
    }
    db.Execute("COMMIT;");
}

}  // namespace

void WriteDataFile(const std::filesystem::path& file, const std::vector<StoredRow>& rows) {
    WriteTable(file, rows, false);
}

void WriteDatedDataFile(const std::filesystem::path& file, const std::vector<StoredRow>& rows) {
    WriteTable(file, rows, true);
}

void WriteSuccessions(const std::filesystem::path& file,
                      const std::vector<StoredSuccession>& successions) {
    registry::Connection db = registry::Connection::Writable(file);
    db.Execute("BEGIN; CREATE TABLE successori (codice TEXT, al TEXT, successore TEXT);");
    {
        registry::Statement insert(db, "INSERT INTO successori VALUES (?, ?, ?);");
        for (const StoredSuccession& succession : successions) {
            insert.BindText(1, succession.codice);
            insert.BindText(2, succession.al);
            insert.BindText(3, succession.successore);
            insert.Run();
        }
    }
    db.Execute("COMMIT;");
}

void WriteBytes(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + file.string());
    }
}

FolderState ReadFolderState(const std::filesystem::path& folder) {
    FolderState state;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        FileState file;
        if (entry.is_symlink()) {
            // A link is its target; it may point nowhere.
            file.bytes = "-> " + std::filesystem::read_symlink(entry.path()).string();
            state.emplace(entry.path().filename().string(), std::move(file));
            continue;
        }
        if (!entry.is_directory() && !entry.is_regular_file()) {
            // A pipe or a device is only its kind: reading it would wait.
            file.bytes = "<not a regular file>";
            state.emplace(entry.path().filename().string(), std::move(file));
            continue;
        }
        file.modified = entry.last_write_time();
        if (entry.is_directory()) {
            // A folder is the names it holds.
            for (const auto& inner : std::filesystem::directory_iterator(entry.path())) {
                file.bytes += inner.path().filename().string() + "\n";
            }
            state.emplace(entry.path().filename().string(), std::move(file));
            continue;
        }
        std::ifstream in(entry.path(), std::ios::binary);
        file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        state.emplace(entry.path().filename().string(), std::move(file));
    }
    return state;
}

#ifdef _WIN32

UnprivilegedRun RerunTestAsNobody(const std::string&) {
    UnprivilegedRun run;
    run.reason = "Windows has no user nobody";
    return run;
}

#else

namespace {

// Runs the command as nobody through setpriv, its output dropped when quiet,
// with its temporary folders made in `scratch`; the exit status, or -1 when it
// could not be started or did not end normally.
int RunAsNobody(const std::vector<std::string>& command, bool quiet,
                const std::filesystem::path& scratch) {
    std::vector<std::string> arguments = {"setpriv", "--reuid=nobody", "--regid=nogroup",
                                          "--clear-groups"};
    arguments.insert(arguments.end(), command.begin(), command.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (quiet) {
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    }
    std::vector<std::string> environment = {"TMPDIR=" + scratch.string()};
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (std::string_view(*variable).substr(0, 7) != "TMPDIR=") {
            environment.emplace_back(*variable);
        }
    }
    std::vector<char*> envp;
    for (std::string& variable : environment) {
        envp.push_back(variable.data());
    }
    envp.push_back(nullptr);
    pid_t child = 0;
    const int spawned =
        posix_spawnp(&child, "setpriv", &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

}  // namespace

UnprivilegedRun RerunTestAsNobody(const std::string& testName) {
    UnprivilegedRun run;
    const passwd* nobody = getpwnam("nobody");
    const group* nogroup = getgrnam("nogroup");
    if (nobody == nullptr || nogroup == nullptr) {
        run.reason = "there is no user nobody or no group nogroup";
        return run;
    }
    // The run's temporary folders go into one of ours, which we remove
    // whatever that run left, even when it ended before its own cleanup.
    const TemporaryFolder scratch;
    if (chown(scratch.Path().c_str(), nobody->pw_uid, nogroup->gr_gid) != 0) {
        run.reason = "the temporary folder cannot be given to nobody";
        return run;
    }
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) {
        run.reason = "the test program cannot find itself";
        return run;
    }
    const std::string filter = "--gtest_filter=" + testName;
    // A listing shows that setpriv is there and that nobody may run the program.
    if (RunAsNobody({self.string(), "--gtest_list_tests", filter}, true, scratch.Path()) != 0) {
        run.reason = "setpriv cannot run " + self.string() + " as nobody";
        return run;
    }
    run.ran = true;
    run.passed = RunAsNobody({self.string(), filter}, false, scratch.Path()) == 0;
    return run;
}

#endif

}  // namespace velmoro::testing
