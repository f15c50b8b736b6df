// velmoro-import: turns the place list comuni.csv into the SQLite file comuni.db.
//
//   velmoro-import [--allow-duplicate-names] INPUT.csv OUTPUT.db
//
// The list is ';'-separated UTF-8 with a header whose first three columns are
// comune;provincia;codice (further columns document a row and are not
// imported). Every fault of the list is reported with its line and no file is
// written: a malformed line, a name or a code held twice, a code that is not a
// letter and three digits. The file appears under its name only when it is
// complete.
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Place {
    std::string comune;
    std::string provincia;
    std::string codice;
    int line = 0;
};

struct Options {
    bool allowDuplicateNames = false;
    fs::path input;
    fs::path output;
};

constexpr std::string_view Usage =
    "usage: velmoro-import [--allow-duplicate-names] INPUT.csv OUTPUT.db\n";

std::vector<std::string> SplitFields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = line.find(';', start);
        fields.emplace_back(line.substr(start, end - start));
        if (end == std::string_view::npos) {
            return fields;
        }
        start = end + 1;
    }
}

bool IsPlainText(std::string_view text) {
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c <= 0x7e; });
}

bool IsPlaceCode(std::string_view code) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    return code.size() == 4 && code[0] >= 'A' && code[0] <= 'Z' && digit(code[1]) &&
           digit(code[2]) && digit(code[3]);
}

// Names are compared as the table compares them: ASCII letters without case.
std::string FoldCase(std::string_view text) {
    std::string folded(text);
    for (char& c : folded) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return folded;
}

// Reads and checks the list; every fault goes to `faults` as "FILE:LINE: what".
std::vector<Place> ReadPlaces(const Options& options, std::vector<std::string>& faults) {
    std::ifstream in(options.input, std::ios::binary);
    if (!in) {
        faults.push_back(options.input.string() + ": cannot be read: " + std::strerror(errno));
        return {};
    }
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.erase(0, 3);
    }

    const std::string where = options.input.string() + ":";
    auto fault = [&](int line, const std::string& what) {
        faults.push_back(where + std::to_string(line) + ": " + what);
    };

    std::vector<Place> places;
    std::map<std::string, int> nameLines;
    std::map<std::string, int> codeLines;
    std::size_t headerFields = 0;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (line.ends_with('\r')) {
            line.pop_back();
        }
        const std::vector<std::string> fields = SplitFields(line);
        if (number == 1) {
            if (fields.size() < 3 || fields[0] != "comune" || fields[1] != "provincia" ||
                fields[2] != "codice") {
                fault(number, "the header must begin with comune;provincia;codice");
                return {};
            }
            headerFields = fields.size();
            continue;
        }
        if (fields.size() != headerFields) {
            fault(number, "malformed line: " + std::to_string(fields.size()) +
                              " fields where the header has " + std::to_string(headerFields));
            continue;
        }
        Place place{fields[0], fields[1], fields[2], number};
        if (place.comune.empty() || place.comune.front() == ' ' || place.comune.back() == ' ' ||
            !IsPlainText(place.comune)) {
            fault(number, "malformed line: the name \"" + place.comune +
                              "\" must be plain ASCII without leading or trailing blanks");
            continue;
        }
        if (place.provincia.empty() || !IsPlainText(place.provincia)) {
            fault(number, "malformed line: the province \"" + place.provincia +
                              "\" must be plain ASCII and not empty");
            continue;
        }
        if (!IsPlaceCode(place.codice)) {
            fault(number, "the code \"" + place.codice +
                              "\" is not a capital letter followed by three digits");
            continue;
        }
        const auto [name, newName] = nameLines.emplace(FoldCase(place.comune), number);
        if (!newName && !options.allowDuplicateNames) {
            fault(number, "the name \"" + place.comune + "\" is already on line " +
                              std::to_string(name->second));
            continue;
        }
        const auto [code, newCode] = codeLines.emplace(place.codice, number);
        if (!newCode) {
            fault(number, "the code " + place.codice + " is already on line " +
                              std::to_string(code->second));
            continue;
        }
        places.push_back(std::move(place));
    }
    if (number == 0) {
        fault(1, "the header must begin with comune;provincia;codice");
    }
    return places;
}

class Database {
  public:
    explicit Database(const fs::path& file) {
        // SQLite takes file names in UTF-8 everywhere; on Windows a path's own
        // characters are wide.
        const std::u8string name = file.u8string();
        const std::string utf8Name(name.begin(), name.end());
        if (sqlite3_open_v2(utf8Name.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK) {
            Fail("cannot create " + file.string());
        }
    }
    ~Database() { sqlite3_close(db_); }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    void Run(const char* sql) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
            Fail(sql);
        }
    }

    void Insert(const std::vector<Place>& places) {
        sqlite3_stmt* insert = nullptr;
        if (sqlite3_prepare_v2(db_,
                               "insert into comuni1 (comune, provincia, codice) values (?, ?, ?);",
                               -1, &insert, nullptr) != SQLITE_OK) {
            Fail("insert");
        }
        for (const Place& place : places) {
            sqlite3_bind_text(insert, 1, place.comune.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 2, place.provincia.c_str(), -1, SQLITE_STATIC);
            sqlite3_bind_text(insert, 3, place.codice.c_str(), -1, SQLITE_STATIC);
            if (sqlite3_step(insert) != SQLITE_DONE) {
                sqlite3_finalize(insert);
                Fail("insert of " + place.comune);
            }
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
    }

    void Close() {
        if (sqlite3_close(db_) != SQLITE_OK) {
            Fail("close");
        }
        db_ = nullptr;
    }

  private:
    [[noreturn]] void Fail(const std::string& what) {
        throw std::runtime_error(what + ": " + sqlite3_errmsg(db_));
    }

    sqlite3* db_ = nullptr;
};

// The table the programs read: names without case (as users type them), in
// name order on disk, an index for each lookup. A rollback journal, so that the
// file is read in a read-only folder without -wal or -shm files.
void WriteDatabase(const fs::path& file, std::vector<Place> places) {
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) {
        return FoldCase(a.comune) < FoldCase(b.comune);
    });
    Database db(file);
    db.Run("pragma journal_mode = delete;");
    db.Run("begin;");
    db.Run("create table comuni1 (comune text collate nocase, provincia text, codice text);");
    db.Insert(places);
    db.Run("create index comuni1_comune on comuni1 (comune);");
    db.Run("create index comuni1_codice on comuni1 (codice);");
    db.Run("commit;");
    db.Close();
}

bool ParseArguments(int argc, char** argv, Options& options) {
    std::vector<std::string_view> files;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--allow-duplicate-names") {
            options.allowDuplicateNames = true;
        } else if (arg.starts_with("-")) {
            return false;
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 2) {
        return false;
    }
    options.input = files[0];
    options.output = files[1];
    return true;
}

void RemoveQuietly(const fs::path& file) {
    std::error_code ignored;
    fs::remove(file, ignored);
    fs::remove(fs::path(file.string() + "-journal"), ignored);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseArguments(argc, argv, options)) {
        std::cerr << Usage;
        return 2;
    }

    std::vector<std::string> faults;
    std::vector<Place> places = ReadPlaces(options, faults);
    if (!faults.empty()) {
        for (const std::string& fault : faults) {
            std::cerr << fault << '\n';
        }
        std::cerr << "velmoro-import: " << options.output.string() << " not written\n";
        return 1;
    }

    // Written beside the target under a name of its own, then renamed over it.
    const fs::path partial =
        options.output.string() + ".part-" + std::to_string(static_cast<long>(getpid()));
    RemoveQuietly(partial);
    try {
        WriteDatabase(partial, std::move(places));
        fs::rename(partial, options.output);
    } catch (const std::exception& e) {
        RemoveQuietly(partial);
        std::cerr << "velmoro-import: " << options.output.string() << " not written: " << e.what()
                  << '\n';
        return 1;
    }
    return 0;
}
