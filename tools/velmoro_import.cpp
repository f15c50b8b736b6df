// velmoro-import: turns the place list comuni.csv into the SQLite file comuni.db.
//
//   velmoro-import INPUT.csv [SUCCESSORI.csv] OUTPUT.db
//
// The list is ';'-separated UTF-8. With the header comune;provincia;codice;dal;al
// each row is one name of a place for one period, its first and last day as
// YYYY-MM-DD (both inclusive; an empty dal is an open start, an empty al a
// period still in force), and the table gets the columns dal and al. The
// header comune;provincia;codice gives the plain three-column table, its rows
// valid on every date. Names and codes may repeat. SUCCESSORI.csv
// (codice;al;successore), when given, becomes the table successori. Every
// fault of the list is reported with its line and no file is written: a malformed line, a code that
// is not a letter and three digits, a malformed date, a period that ends before it starts, and two
// periods of one code under one name that share a day. The file appears under
// its name only when it is complete.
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
#include <utility>
#include <vector>

#include "register/municipality_register.h"
#include "register/register_file.h"
#include "register/stored_row.h"
#include "rules/dates.h"
#include "rules/letter_case.h"
#include "rules/period.h"

namespace {

namespace fs = std::filesystem;
using velmoro::registry::IsPlaceCode;
using velmoro::registry::MunicipalityRow;
// Periods' open ends: an empty start is before every day, an empty end after every day.
using velmoro::rules::EndsAfter;
using velmoro::rules::EndsBefore;
using velmoro::rules::StartsBefore;

struct Options {
    fs::path input;
    fs::path successions;  // empty: none
    fs::path output;
};

// The rows of the list and whether they carry periods.
struct PlaceList {
    std::vector<MunicipalityRow> rows;
    std::vector<int> lines;
    bool dated = false;
};

constexpr std::string_view Usage = "usage: velmoro-import INPUT.csv [SUCCESSORI.csv] OUTPUT.db\n";

const std::vector<std::string> DatedHeader = {"comune", "provincia", "codice", "dal", "al"};
const std::vector<std::string> PlainHeader = {"comune", "provincia", "codice"};
constexpr std::string_view HeaderFault =
    "the header must be comune;provincia;codice;dal;al or comune;provincia;codice";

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

// Two periods of one code under one name that share a day: sorted by start,
// each must begin after every earlier one has ended.
void CheckOverlaps(const PlaceList& list, const std::string& where,
                   std::vector<std::string>& faults) {
    std::map<std::pair<std::string, std::string>, std::vector<std::size_t>> periods;
    for (std::size_t i = 0; i < list.rows.size(); ++i) {
        periods[{velmoro::rules::FoldName(list.rows[i].comune), list.rows[i].codice}].push_back(i);
    }
    for (auto& [key, rows] : periods) {
        std::stable_sort(rows.begin(), rows.end(), [&](std::size_t a, std::size_t b) {
            return StartsBefore(list.rows[a].dal, list.rows[b].dal);
        });
        std::size_t latest = rows.front();  // the earlier row that ends last
        for (std::size_t k = 1; k < rows.size(); ++k) {
            const MunicipalityRow& row = list.rows[rows[k]];
            const MunicipalityRow& earlier = list.rows[latest];
            if (!EndsBefore(earlier.al, row.dal)) {
                faults.push_back(where + std::to_string(list.lines[rows[k]]) + ": the period of " +
                                 row.codice + " under the name \"" + row.comune +
                                 "\" shares days with the one on line " +
                                 std::to_string(list.lines[latest]));
            }
            if (EndsAfter(row.al, earlier.al)) {
                latest = rows[k];
            }
        }
    }
}

// Reads and checks the list; every fault goes to `faults` as "FILE:LINE: what".
PlaceList ReadPlaces(const Options& options, std::vector<std::string>& faults) {
    PlaceList list;
    std::ifstream in(options.input, std::ios::binary);
    if (!in) {
        faults.push_back(options.input.string() + ": cannot be read: " + std::strerror(errno));
        return list;
    }
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.erase(0, 3);
    }

    const std::string where = options.input.string() + ":";
    auto fault = [&](int line, const std::string& what) {
        faults.push_back(where + std::to_string(line) + ": " + what);
    };
    auto checkDate = [&](int line, const std::string& date) {
        if (!date.empty() && !velmoro::rules::ParseIsoDate(date)) {
            fault(line, "malformed date \"" + date + "\": it must be a day written YYYY-MM-DD");
            return false;
        }
        return true;
    };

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
            list.dated = fields == DatedHeader;
            if (!list.dated && fields != PlainHeader) {
                fault(number, std::string(HeaderFault));
                return list;
            }
            headerFields = fields.size();
            continue;
        }
        if (fields.size() != headerFields) {
            fault(number, "malformed line: " + std::to_string(fields.size()) +
                              " fields where the header has " + std::to_string(headerFields));
            continue;
        }
        MunicipalityRow row{fields[0], fields[1], fields[2], {}, {}};
        if (row.comune.empty() || row.comune.front() == ' ' || row.comune.back() == ' ' ||
            !IsPlainText(row.comune)) {
            fault(number, "malformed line: the name \"" + row.comune +
                              "\" must be plain ASCII without leading or trailing blanks");
            continue;
        }
        if (row.provincia.empty() || !IsPlainText(row.provincia)) {
            fault(number, "malformed line: the province \"" + row.provincia +
                              "\" must be plain ASCII and not empty");
            continue;
        }
        if (!IsPlaceCode(row.codice)) {
            fault(number, "the code \"" + row.codice +
                              "\" is not a capital letter followed by three digits");
            continue;
        }
        if (list.dated) {
            row.dal = fields[3];
            row.al = fields[4];
            if (!checkDate(number, row.dal) || !checkDate(number, row.al)) {
                continue;
            }
            if (EndsBefore(row.al, row.dal)) {
                fault(number, "the period starts on " + row.dal + ", after it ends on " + row.al);
                continue;
            }
        }
        list.rows.push_back(std::move(row));
        list.lines.push_back(number);
    }
    if (number == 0) {
        fault(1, std::string(HeaderFault));
        return list;
    }
    if (list.dated) {
        CheckOverlaps(list, where, faults);
    }
    return list;
}

// The succession list successori.csv: codice;al;successore, each code a
// place code and al a day.
std::vector<velmoro::registry::SuccessionRow> ReadSuccessions(const fs::path& file,
                                                              std::vector<std::string>& faults) {
    std::vector<velmoro::registry::SuccessionRow> out;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        faults.push_back(file.string() + ": cannot be read: " + std::strerror(errno));
        return out;
    }
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (line.ends_with('\r')) {
            line.pop_back();
        }
        const std::vector<std::string> fields = SplitFields(line);
        const std::string where = file.string() + ":" + std::to_string(number) + ": ";
        if (number == 1) {
            if (fields != std::vector<std::string>{"codice", "al", "successore"}) {
                faults.push_back(where + "the header must be codice;al;successore");
                return out;
            }
            continue;
        }
        if (fields.size() != 3 || !IsPlaceCode(fields[0]) || !IsPlaceCode(fields[2]) ||
            !velmoro::rules::ParseIsoDate(fields[1])) {
            faults.push_back(where + "malformed succession \"" + line + "\"");
            continue;
        }
        out.push_back({fields[0], fields[1], fields[2]});
    }
    return out;
}

bool ParseArguments(int argc, char** argv, Options& options) {
    std::vector<std::string_view> files;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("-")) {
            return false;
        }
        files.push_back(arg);
    }
    if (files.size() != 2 && files.size() != 3) {
        return false;
    }
    options.input = files.front();
    options.output = files.back();
    if (files.size() == 3) {
        options.successions = files[1];
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!ParseArguments(argc, argv, options)) {
        std::cerr << Usage;
        return 2;
    }

    std::vector<std::string> faults;
    const PlaceList list = ReadPlaces(options, faults);
    std::vector<velmoro::registry::SuccessionRow> successions;
    if (!options.successions.empty()) {
        successions = ReadSuccessions(options.successions, faults);
    }
    if (!faults.empty()) {
        for (const std::string& fault : faults) {
            std::cerr << fault << '\n';
        }
        std::cerr << "velmoro-import: " << options.output.string() << " not written\n";
        return 1;
    }

    std::vector<velmoro::registry::TableRow> rows;
    rows.reserve(list.rows.size());
    for (const MunicipalityRow& row : list.rows) {
        rows.push_back({row.comune, row.provincia, row.codice, row.dal, row.al});
    }
    try {
        velmoro::registry::ReplaceRegisterFile(options.output, rows, list.dated, successions);
    } catch (const std::exception& e) {
        std::cerr << "velmoro-import: " << options.output.string() << " not written: " << e.what()
                  << '\n';
        return 1;
    }
    return 0;
}
