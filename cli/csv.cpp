// CSV as offices exchange it: quoted cells, ";", "," or tab between cells.
#include "cli/csv.h"

#include <array>
#include <cstring>

namespace velmoro::cli::csv {

char DetectSeparator(std::string_view firstLine) {
    constexpr std::array<char, 3> candidates = {';', ',', '\t'};
    std::array<bool, 3> found{};
    bool quoted = false;
    for (const char c : firstLine) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted) {
            for (std::size_t i = 0; i < candidates.size(); ++i) {
                found[i] = found[i] || c == candidates[i];
            }
        }
    }
    const int count = found[0] + found[1] + found[2];
    if (count == 1) {
        return found[1] ? ',' : found[2] ? '\t' : ';';
    }
    return ';';
}

bool EndsInsideQuotes(std::string_view record, char separator) {
    bool cellStart = true;
    bool quoted = false;
    for (std::size_t i = 0; i < record.size(); ++i) {
        const char c = record[i];
        if (quoted) {
            if (c == '"') {
                if (i + 1 < record.size() && record[i + 1] == '"') {
                    ++i;
                } else {
                    quoted = false;
                }
            }
        } else if (c == separator) {
            cellStart = true;
            continue;
        } else if (cellStart && c == '"') {
            quoted = true;
        }
        cellStart = false;
    }
    return quoted;
}

void SplitRecord(std::string_view record, char separator, std::vector<std::string_view>& cells,
                 std::string& unquoted) {
    cells.clear();
    unquoted.clear();
    // A quoted cell is never longer than its record, so the views into
    // `unquoted` stay where they are.
    unquoted.reserve(record.size());
    std::size_t i = 0;
    for (;;) {
        const std::size_t start = unquoted.size();
        const bool quoted = i < record.size() && record[i] == '"';
        if (quoted) {
            ++i;
            for (; i < record.size(); ++i) {
                if (record[i] == '"') {
                    if (i + 1 < record.size() && record[i + 1] == '"') {
                        unquoted += '"';
                        ++i;
                    } else {
                        ++i;
                        break;
                    }
                } else {
                    unquoted += record[i];
                }
            }
        }
        const std::size_t end = record.find(separator, i);
        const std::size_t stop = end == std::string_view::npos ? record.size() : end;
        if (quoted) {
            unquoted.append(record.substr(i, stop - i));
            cells.push_back(std::string_view(unquoted).substr(start));
        } else {
            cells.push_back(record.substr(i, stop - i));
        }
        if (end == std::string_view::npos) {
            break;
        }
        i = end + 1;
    }
}

bool NeedsQuotes(std::string_view cell, char separator) {
    // No early exit: cells are short, and the loop runs over many bytes at once.
    bool needs = false;
    for (const char c : cell) {
        needs |= (c == separator) | (c == '"') | (c == '\n') | (c == '\r');
    }
    return needs;
}

void AppendCell(std::string& out, std::string_view cell, char separator) {
    if (!NeedsQuotes(cell, separator)) {
        out.append(cell);
        return;
    }
    out += '"';
    for (const char c : cell) {
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    out += '"';
}

}  // namespace velmoro::cli::csv
