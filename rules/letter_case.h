// Letter case of the program's text: capitals, and names compared without case.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "rules/code_bytes.h"

namespace velmoro::rules {

// Upper case of one Windows-1252 character; characters without a single-byte
// capital (ß, µ and all non-letters) stay as they are.
char UpperCase1252(char c);
std::string UpperCase1252(std::string_view text);
// The same in place. Plain ASCII, as nearly every code and name is, takes a
// short way through eight bytes at a time.
void RaiseToUpperCase1252(std::string& text);

// A name as names are compared: the ASCII letters a-z as A-Z and every other
// byte as it is, as SQLite's NOCASE compares the table's names (È and è, Ç and
// ç stay apart), in single lookups and batch runs alike. On ASCII text it gives
// the same as UpperCase1252.
constexpr char FoldedByte(char c) {
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}
void FoldName(std::string_view name, std::string& folded);

namespace detail {
constexpr std::uint64_t EachByte(unsigned char b) {
    return 0x0101010101010101ULL * b;
}
inline constexpr std::uint64_t HighBits = EachByte(0x80);

// The high bit of each byte below 0x80 that lies in lo..hi.
constexpr std::uint64_t Within(std::uint64_t word, unsigned char lo, unsigned char hi) {
    return (word + EachByte(0x80 - lo)) & ~(word + EachByte(0x7F - hi)) & HighBits;
}
}  // namespace detail

// Eight bytes with each ASCII letter a-z raised to A-Z, every other byte (a
// byte from 0x80 up included) as it is: FoldedByte on each byte.
constexpr std::uint64_t FoldedWord(std::uint64_t word) {
    using detail::EachByte;
    using detail::HighBits;
    const std::uint64_t low = word & ~HighBits;
    // The high bit of each byte: set from 'a' up, and set above 'z'.
    const std::uint64_t fromA = low + EachByte(0x80 - 'a');
    const std::uint64_t aboveZ = low + EachByte(0x80 - 'z' - 1);
    const std::uint64_t lowerCase = fromA & ~aboveZ & ~word & HighBits;
    return word ^ (lowerCase >> 2);  // 0x80 >> 2 is the case bit 0x20
}

// Eight bytes of a code (in memory order) raised to capitals, as
// UpperCase1252 raises each: true when every byte is an ASCII letter or
// digit. A word holding a byte from 0x80 up is left as it is (false). Codes
// are read a word at a time: every line of a list is one.
constexpr bool RaiseCodeWord(std::uint64_t& word) {
    if ((word & detail::HighBits) != 0) {
        return false;
    }
    word = FoldedWord(word);
    return (detail::Within(word, '0', '9') | detail::Within(word, 'A', 'Z')) == detail::HighBits;
}

// The 16 bytes of a code at `bytes` raised to capitals into `raised` (which
// may be `bytes`), as RaiseCodeWord raises each eight: true when every byte
// is an ASCII letter or digit; false, nothing written, otherwise. Nothing is
// written either when they are capitals and digits already, as nearly every
// code's are. All sixteen are tested at once.
inline bool RaiseCodeBytes(const char* bytes, char* raised) {
    using namespace bytes16;
    const Unsigned v = Load(bytes);
    const Signed lower = Within(v, 'a', 'z');
    const Unsigned up = v - (reinterpret_cast<Unsigned>(lower) & static_cast<unsigned char>(0x20));
    if (!All(Within(up, '0', '9') | Within(up, 'A', 'Z'))) {
        return false;
    }
    if (Any(lower) || raised != bytes) {
        std::memcpy(raised, &up, sizeof up);
    }
    return true;
}

std::string FoldName(std::string_view name);
void FoldNameInPlace(std::string& name);

// Whether FoldName leaves the name as it is: it holds no letter a-z.
bool IsFolded(std::string_view name);

// Whether two names are the same name, as FoldName compares them.
bool SameName(std::string_view a, std::string_view b);

// Whether name `a` comes after name `b` in the order of their bytes
// (unsigned) with A-Z read as a-z, as SQLite's NOCASE orders: the same name
// (SameName) comes after neither.
bool FoldsAfter(std::string_view a, std::string_view b);

}  // namespace velmoro::rules
