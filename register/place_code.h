// A place's code as the table holds it: a capital letter and three digits.
#pragma once

#include <cstddef>
#include <string_view>

namespace velmoro::registry {

namespace detail {
// How far character `i` of a code lies past `first` (unsigned: a character
// before it lies far past).
inline unsigned PastFirst(const char* code, std::size_t i, char first) {
    return static_cast<unsigned>(static_cast<unsigned char>(code[i])) -
           static_cast<unsigned>(first);
}
}  // namespace detail

// The slot among the 26,000 of its form (the letter's thousand, then the
// number) of the four characters at `code`, known to be a capital letter and
// three digits.
inline std::ptrdiff_t SlotOfPlaceCode(const char* code) {
    using detail::PastFirst;
    return static_cast<std::ptrdiff_t>(PastFirst(code, 0, 'A') * 1000 +
                                       PastFirst(code, 1, '0') * 100 +
                                       PastFirst(code, 2, '0') * 10 + PastFirst(code, 3, '0'));
}

// The slot of such a code among the 26,000 of its form, or -1 for a text of
// another form. Inline and without a branch on each character: batch runs
// ask it for every code.
inline std::ptrdiff_t PlaceCodeSlot(std::string_view code) {
    using detail::PastFirst;
    if (code.size() != 4) {
        return -1;
    }
    const char* const c = code.data();
    const unsigned letter = PastFirst(c, 0, 'A');
    const unsigned hundreds = PastFirst(c, 1, '0');
    const unsigned tens = PastFirst(c, 2, '0');
    const unsigned units = PastFirst(c, 3, '0');
    if ((letter >= 26) | (hundreds > 9) | (tens > 9) | (units > 9)) {
        return -1;
    }
    return SlotOfPlaceCode(c);
}

// Whether the text is a place's code.
inline bool IsPlaceCode(std::string_view code) {
    return PlaceCodeSlot(code) >= 0;
}

}  // namespace velmoro::registry
