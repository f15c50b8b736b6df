// Omocodia: the letters that stand for digits and the 128 variants of a body.
#pragma once

#include <array>
#include <string_view>

#include "rules/text.h"

namespace velmoro::rules {

// Letter of each digit 0-9.
inline constexpr std::array<char, 10> OmocodiaLetters = {'L', 'M', 'N', 'P', 'Q',
                                                         'R', 'S', 'T', 'U', 'V'};

// Digit positions of the body (from 1), rightmost first; index k is bit k of a
// variant's index.
inline constexpr std::array<int, 7> OmocodiaPositions = {15, 14, 13, 11, 10, 8, 7};

inline constexpr int VariantCount = 128;

// The 128 codes of a body: entry l carries letters at the positions whose bit
// is set in l, and its own check character. A body shorter than 15
// characters is padded with blanks.
std::array<Text, VariantCount> BuildVariants(std::string_view body);

// The same 128 codes written into fixed places, for runs over many bodies.
using CodeCharacters = std::array<char, 16>;
void BuildVariants(std::string_view body, std::array<CodeCharacters, VariantCount>& variants);

}  // namespace velmoro::rules
