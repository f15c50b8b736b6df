// Fiscal codes for the benchmarks.
#include "sample_codes.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <stdexcept>

#include "register/sqlite_handles.h"
#include "rules/code_body.h"
#include "rules/omocodia.h"

namespace velmoro::bench {

std::vector<registry::MunicipalityRow> ReadPlaces(const std::filesystem::path& dataFile) {
    const registry::Connection connection(dataFile);
    const bool periods = registry::HasPeriods(connection);
    registry::Statement statement(connection,
                                  periods ? "select comune, provincia, codice, dal, al "
                                            "from comuni1"
                                          : "select comune, provincia, codice from comuni1");
    std::vector<registry::MunicipalityRow> places;
    while (statement.Step()) {
        registry::MunicipalityRow row{std::string(statement.ColumnText(0)),
                                      std::string(statement.ColumnText(1)),
                                      std::string(statement.ColumnText(2))};
        if (periods) {
            row.dal = statement.ColumnText(3);
            row.al = statement.ColumnText(4);
        }
        places.push_back(std::move(row));
    }
    if (places.empty()) {
        throw std::runtime_error(dataFile.string() + " holds no place");
    }
    return places;
}

std::vector<std::string> PlaceCodes(const std::filesystem::path& dataFile) {
    const registry::Connection connection(dataFile);
    registry::Statement statement(connection,
                                  "select codice from comuni1 group by codice order by min(rowid)");
    std::vector<std::string> codes;
    while (statement.Step()) {
        codes.emplace_back(statement.ColumnText(0));
    }
    if (codes.empty()) {
        throw std::runtime_error(dataFile.string() + " holds no place");
    }
    return codes;
}

std::vector<std::string> SampleCodes(const std::vector<std::string>& placeCodes,
                                     std::size_t count) {
    std::mt19937 random(19761223);
    auto pick = [&random](int from, int to) {
        return std::uniform_int_distribution<int>(from, to)(random);
    };
    auto letters = [&] {
        std::string text(3, 'X');
        for (char& c : text) {
            c = static_cast<char>('A' + pick(0, 25));
        }
        return text;
    };
    std::vector<std::string> codes;
    codes.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const int year = pick(0, 99);
        const std::string yearDigits{static_cast<char>('0' + year / 10),
                                     static_cast<char>('0' + year % 10)};
        const std::string body = rules::ComposeCodeBody(
            letters(), letters(), yearDigits, pick(1, 12), pick(1, 28), pick(0, 1) ? "M" : "F",
            placeCodes[static_cast<std::size_t>(pick(0, static_cast<int>(placeCodes.size()) - 1))]);
        const int kind = pick(0, 19);
        if (kind < 2) {
            std::string wrong = body + rules::CheckCharacter(body);
            wrong[15] = wrong[15] == 'Z' ? 'A' : static_cast<char>(wrong[15] + 1);
            codes.push_back(wrong);
        } else if (kind == 2) {
            codes.push_back(rules::BuildVariants(body)[static_cast<std::size_t>(pick(1, 127))]);
        } else {
            codes.push_back(body + rules::CheckCharacter(body));
        }
    }
    return codes;
}

std::vector<std::string> SamplePersons(const std::vector<registry::MunicipalityRow>& places,
                                       std::size_t count, bool declaredCode) {
    std::mt19937 random(19761224);
    auto pick = [&random](int from, int to) {
        return std::uniform_int_distribution<int>(from, to)(random);
    };
    auto word = [&](int length) {
        std::string text(static_cast<std::size_t>(length), 'X');
        for (char& c : text) {
            c = static_cast<char>('A' + pick(0, 25));
        }
        return text;
    };
    std::vector<std::string> rows;
    rows.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string cognome = word(pick(4, 10));
        const std::string nome = word(pick(4, 8));
        // Born while the row's name was the place's, between 1930 and 2020.
        const registry::MunicipalityRow* chosen = nullptr;
        int firstYear = 0;
        int lastYear = 0;
        while (chosen == nullptr) {
            const registry::MunicipalityRow& place =
                places[static_cast<std::size_t>(pick(0, static_cast<int>(places.size()) - 1))];
            firstYear = place.dal.empty() ? 1930 : std::max(1930, std::stoi(place.dal) + 1);
            lastYear = place.al.empty() ? 2020 : std::min(2020, std::stoi(place.al) - 1);
            if (firstYear <= lastYear) {
                chosen = &place;
            }
        }
        const registry::MunicipalityRow& place = *chosen;
        const int year = pick(firstYear, lastYear);
        const int month = pick(1, 12);
        const int day = pick(1, 28);
        const bool man = pick(0, 1) == 1;
        char date[16];
        std::snprintf(date, sizeof date, "%02d/%02d/%04d", day, month, year);
        std::string row =
            cognome + ";" + nome + ";" + date + ";" + (man ? "M" : "F") + ";" + place.comune;
        if (declaredCode) {
            const std::string yearDigits = std::string(date + 8, 2);
            const std::string body = rules::ComposeCodeBody(cognome, nome, yearDigits, month, day,
                                                            man ? "M" : "F", place.codice);
            std::string code = body + rules::CheckCharacter(body);
            const int kind = pick(0, 19);
            if (kind < 2) {
                code[static_cast<std::size_t>(pick(0, 15))] = 'Z';
            } else if (kind == 2) {
                code = rules::BuildVariants(body)[static_cast<std::size_t>(pick(1, 127))];
            }
            row += ";" + code;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace velmoro::bench
