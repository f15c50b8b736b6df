// A place's code as the table holds it: a capital letter and three digits.
#pragma once

#include <cstddef>
#include <string_view>

namespace velmoro::registry {

// The slot among the 26,000 of its form (the letter's thousand, then the
// number) of the four characters at `code`, known to be a capital letter and
// three digits.
inline std::ptrdiff_t SlotOfPlaceCode(const char* code) {
    const auto at = [code](std::size_t i, char first) {
        return static_cast<unsigned>(static_cast<unsigned char>(code[i])) -
               static_cast<unsigned>(first);
    };
    return static_cast<std::ptrdiff_t>(at(0, 'A') * 1000 + at(1, '0') * 100 + at(2, '0') * 10 +
                                       at(3, '0'));
}

// The slot of such a code among the 26,000 of its form, or -1 for a text of
// another form. Inline and without a branch on each character: batch runs
// ask it for every code.
inline std::ptrdiff_t PlaceCodeSlot(std::string_view code) {
    if (code.size() != 4) {
        return -1;
    }
    const auto from = [code](std::size_t i, char first) {
        return static_cast<unsigned>(static_cast<unsigned char>(code[i])) -
               static_cast<unsigned>(first);
    };
    const unsigned letter = from(0, 'A');
    const unsigned hundreds = from(1, '0');
    const unsigned tens = from(2, '0');
    const unsigned units = from(3, '0');
    if ((letter >= 26) | (hundreds > 9) | (tens > 9) | (units > 9)) {
        return -1;
    }
    return SlotOfPlaceCode(code.data());
}

// Whether the text is a place's code.
inline bool IsPlaceCode(std::string_view code) {
    return PlaceCodeSlot(code) >= 0;
}

}  // namespace velmoro::registry
