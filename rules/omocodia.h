// Omocodia: the letters that stand for digits and the 128 variants of a body.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "rules/code_layout.h"
#include "rules/text.h"

namespace velmoro::rules {

// Letter of each digit 0-9.
inline constexpr std::array<char, 10> OmocodiaLetters = {'L', 'M', 'N', 'P', 'Q',
                                                         'R', 'S', 'T', 'U', 'V'};

namespace detail {
constexpr std::array<char, 256> MakeOmocodiaDigits() {
    std::array<char, 256> digits{};
    for (std::size_t d = 0; d < OmocodiaLetters.size(); ++d) {
        digits[static_cast<unsigned char>(OmocodiaLetters[d])] = static_cast<char>('0' + d);
    }
    return digits;
}
inline constexpr std::array<char, 256> OmocodiaDigits = MakeOmocodiaDigits();
}  // namespace detail

// The digit an omocodia letter stands for ('0'-'9'), or '\0' for any other character.
constexpr char OmocodiaDigit(char c) {
    return detail::OmocodiaDigits[static_cast<unsigned char>(c)];
}

inline constexpr int VariantCount = 128;

// The 128 codes of a body: entry l carries letters at the positions whose bit
// is set in l, and its own check character. A body shorter than 15
// characters is padded with blanks.
std::array<Text, VariantCount> BuildVariants(std::string_view body);

// The same 128 codes written into fixed places, for runs over many bodies.
void BuildVariants(std::string_view body, std::array<CodeCharacters, VariantCount>& variants);

}  // namespace velmoro::rules
