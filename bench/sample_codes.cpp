// Fiscal codes for the benchmarks.
#include "sample_codes.h"

#include <random>
#include <stdexcept>

#include "register/sqlite_handles.h"
#include "rules/code_body.h"
#include "rules/omocodia.h"

namespace velmoro::bench {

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

}  // namespace velmoro::bench
