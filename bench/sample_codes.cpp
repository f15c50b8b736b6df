// Fiscal codes for the benchmarks.
#include "sample_codes.h"

#include <sqlite3.h>

#include <cstdio>
#include <random>
#include <stdexcept>

#include "rules/code_body.h"
#include "rules/omocodia.h"

namespace velmoro::bench {

std::vector<Place> ReadPlaces(const std::filesystem::path& dataFile) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(dataFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + dataFile.string());
    }
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "select comune, provincia, codice from comuni1;", -1, &statement,
                       nullptr);
    auto column = [statement](int i) {
        return std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, i)));
    };
    std::vector<Place> places;
    while (sqlite3_step(statement) == SQLITE_ROW) {
        places.push_back({column(0), column(1), column(2)});
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    if (places.empty()) {
        throw std::runtime_error(dataFile.string() + " holds no place");
    }
    return places;
}

std::vector<std::string> PlaceCodes(const std::filesystem::path& dataFile) {
    std::vector<std::string> codes;
    for (Place& place : ReadPlaces(dataFile)) {
        codes.push_back(std::move(place.codice));
    }
    return codes;
}

InMemoryPlaces::InMemoryPlaces(const std::filesystem::path& dataFile) {
    for (const Place& place : ReadPlaces(dataFile)) {
        byName_.emplace(place.comune, place);
        byCode_.emplace(place.codice, place);
    }
}

rules::NameMatch InMemoryPlaces::FindByName(const rules::Text& name) {
    const auto found = byName_.find(name);
    if (found == byName_.end()) {
        return {};
    }
    return {1, found->second.codice, found->second.provincia};
}

rules::CodeMatch InMemoryPlaces::FindByCode(const rules::Text& code) {
    const auto found = byCode_.find(code);
    if (found == byCode_.end()) {
        return {};
    }
    return {1, found->second.comune, found->second.provincia};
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

std::vector<std::string> SamplePersons(const std::vector<Place>& places, std::size_t count,
                                       bool declaredCode) {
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
        const int year = pick(1930, 2020);
        const int month = pick(1, 12);
        const int day = pick(1, 28);
        const bool man = pick(0, 1) == 1;
        const Place& place = places[static_cast<std::size_t>(
            pick(0, static_cast<int>(places.size()) - 1))];
        char date[16];
        std::snprintf(date, sizeof date, "%02d/%02d/%04d", day, month, year);
        std::string row = cognome + ";" + nome + ";" + date + ";" + (man ? "M" : "F") + ";" +
                          place.comune;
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
