// A code's sixteen bytes tested at once, as one vector of the compiler's.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

namespace velmoro::rules::bytes16 {

using Unsigned = unsigned char __attribute__((vector_size(16)));
using Signed = signed char __attribute__((vector_size(16)));

inline Unsigned Load(const char* bytes) {
    Unsigned v;
    std::memcpy(&v, bytes, sizeof v);
    return v;
}

// A range of bytes lo..hi as the move that takes lo to the lowest signed
// value and the signed value just past hi so moved: a byte lies in the range
// when, moved, it is below that, whatever the byte.
constexpr unsigned char Shift(unsigned char lo) {
    return static_cast<unsigned char>(0x80 - lo);
}
constexpr signed char Limit(unsigned char lo, unsigned char hi) {
    return static_cast<signed char>(-0x80 + (hi - lo) + 1);
}

// All ones in each byte within lo..hi.
inline Signed Within(Unsigned v, unsigned char lo, unsigned char hi) {
    return reinterpret_cast<Signed>(v + Shift(lo)) < Limit(lo, hi);
}

// The same with a range for each position: `shift` and `limit` as Shift and
// Limit give them.
inline Signed Within(Unsigned v, const std::array<unsigned char, 16>& shift,
                     const std::array<signed char, 16>& limit) {
    Unsigned shifts;
    Signed limits;
    std::memcpy(&shifts, shift.data(), sizeof shifts);
    std::memcpy(&limits, limit.data(), sizeof limits);
    return reinterpret_cast<Signed>(v + shifts) < limits;
}

// Whether every byte of a mask is set, or any.
inline bool All(Signed mask) {
    std::uint64_t halves[2];
    std::memcpy(halves, &mask, sizeof halves);
    return (halves[0] & halves[1]) == ~std::uint64_t{0};
}
inline bool Any(Signed mask) {
    std::uint64_t halves[2];
    std::memcpy(halves, &mask, sizeof halves);
    return (halves[0] | halves[1]) != 0;
}

}  // namespace velmoro::rules::bytes16
