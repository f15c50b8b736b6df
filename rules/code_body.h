// Composition of the 15-character code body and its check character.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "rules/text.h"

namespace velmoro::rules {

// Letter of each month, January first.
inline constexpr std::array<char, 12> MonthLetters = {'A', 'B', 'C', 'D', 'E', 'H',
                                                      'L', 'M', 'P', 'R', 'S', 'T'};

// Check-character values of "0"-"9" and "A"-"Z" at odd and even positions; a
// digit shares its value with the letter at the same index (0 and A, 1 and B).
inline constexpr std::array<int, 26> OddPositionValues = {
    1, 0, 5, 7, 9, 13, 15, 17, 19, 21, 2, 4, 18, 20, 11, 3, 6, 8, 12, 14, 16, 10, 22, 25, 24, 23};
inline constexpr std::array<int, 26> EvenPositionValues = {
    0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25};

// The month letter, or '\0' for a month outside 1-12.
char MonthLetter(int month);

namespace detail {
constexpr std::array<unsigned char, 256> MakeMonthsOfLetters() {
    std::array<unsigned char, 256> months{};
    for (std::size_t i = 0; i < MonthLetters.size(); ++i) {
        months[static_cast<unsigned char>(MonthLetters[i])] = static_cast<unsigned char>(i + 1);
    }
    return months;
}
inline constexpr std::array<unsigned char, 256> MonthsOfLetters = MakeMonthsOfLetters();
}  // namespace detail

// The month (1-12) of a month letter, or 0 for any other character.
constexpr int MonthOfLetter(char letter) {
    return detail::MonthsOfLetters[static_cast<unsigned char>(letter)];
}

Text SurnameTriplet(std::string_view cognome);
Text NameTriplet(std::string_view nome);

// Day of birth, plus 40 when sesso is not "M", as two digits at least.
Text DayField(int day, std::string_view sesso);

// Surname, name, year digits, month letter, day field and place code; 15
// characters for a four-character place code. A month outside 1-12 adds no
// letter.
Text ComposeCodeBody(std::string_view cognome, std::string_view nome, std::string_view yearDigits,
                     int month, int day, std::string_view sesso, std::string_view placeCode);
// The same into `body`, which keeps its room: batch runs compose one a row.
void ComposeCodeBody(std::string_view cognome, std::string_view nome, std::string_view yearDigits,
                     int month, int day, std::string_view sesso, std::string_view placeCode,
                     Text& body);

namespace detail {
// Index of a character in both value tables: digits share the letters' places.
constexpr int TableIndex(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'Z') {
        return c - 'A';
    }
    return -1;
}

// The values of every byte at an odd and at an even position, 0 for a byte in
// neither table, so that batch runs sum without a branch.
struct ByteValues {
    std::array<unsigned char, 256> odd{};
    std::array<unsigned char, 256> even{};
};

constexpr ByteValues MakeByteValues() {
    ByteValues values;
    for (int b = 0; b < 256; ++b) {
        const int index = TableIndex(static_cast<char>(b));
        if (index >= 0) {
            values.odd[b] = static_cast<unsigned char>(OddPositionValues[index]);
            values.even[b] = static_cast<unsigned char>(EvenPositionValues[index]);
        }
    }
    return values;
}

inline constexpr ByteValues CheckValues = MakeByteValues();
}  // namespace detail

// Check character of positions 1-15 of `body`; missing positions add nothing.
char CheckCharacter(std::string_view body);

// The same for a whole body, as batch runs give it (the 15 bytes at `body`):
// its pairs of positions summed with no test of the position. Inline, for
// the batch loops.
inline char CheckCharacterOfBody(const char* body) {
    const auto at = [body](std::size_t i) { return static_cast<unsigned char>(body[i]); };
    int sum = 0;
    for (std::size_t i = 0; i + 1 < 15; i += 2) {
        sum += detail::CheckValues.odd[at(i)] + detail::CheckValues.even[at(i + 1)];
    }
    sum += detail::CheckValues.odd[at(14)];
    return static_cast<char>('A' + sum % 26);
}

}  // namespace velmoro::rules
