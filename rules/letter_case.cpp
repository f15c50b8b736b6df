// Upper case of Windows-1252 text, and names folded for comparison.
#include "rules/letter_case.h"

#include <cstdint>
#include <cstring>

namespace velmoro::rules {
namespace {

using detail::HighBits;

std::uint64_t Load(const char* p) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, sizeof word);
    return word;
}

void Store(char* p, std::uint64_t word) {
    std::memcpy(p, &word, sizeof word);
}

static_assert(FoldedWord(0x6061627a7b41e0ffULL) == 0x6041425a7b41e0ffULL);

}  // namespace

char UpperCase1252(char c) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 'a' && b <= 'z') {
        return static_cast<char>(b - 0x20);
    }
    if (b >= 0xE0 && b <= 0xFE && b != 0xF7) {
        return static_cast<char>(b - 0x20);
    }
    switch (b) {
        case 0x9A:
            return static_cast<char>(0x8A);  // š
        case 0x9C:
            return static_cast<char>(0x8C);  // œ
        case 0x9E:
            return static_cast<char>(0x8E);  // ž
        case 0xFF:
            return static_cast<char>(0x9F);  // ÿ
        default:
            return c;
    }
}

void RaiseToUpperCase1252(std::string& text) {
    char* p = text.data();
    const std::size_t size = text.size();
    std::size_t i = 0;
    for (; i + 8 <= size; i += 8) {
        const std::uint64_t word = Load(p + i);
        if ((word & HighBits) == 0) {
            Store(p + i, FoldedWord(word));
        } else {
            for (std::size_t k = i; k < i + 8; ++k) {
                p[k] = UpperCase1252(p[k]);
            }
        }
    }
    for (; i < size; ++i) {
        p[i] = UpperCase1252(p[i]);
    }
}

std::string UpperCase1252(std::string_view text) {
    std::string out(text);
    RaiseToUpperCase1252(out);
    return out;
}

void FoldNameInPlace(std::string& name) {
    char* p = name.data();
    const std::size_t size = name.size();
    // Parts that overlap are all read before any is written, so that no read
    // waits on a write it only partly covers; the bytes they share fold the
    // same in both.
    if (size < 8) {
        const auto fold = [p]<class Part>(std::size_t first, std::size_t last, Part) {
            Part a;
            Part b;
            std::memcpy(&a, p + first, sizeof a);
            std::memcpy(&b, p + last, sizeof b);
            a = static_cast<Part>(FoldedWord(a));
            b = static_cast<Part>(FoldedWord(b));
            std::memcpy(p + first, &a, sizeof a);
            std::memcpy(p + last, &b, sizeof b);
        };
        if (size >= 4) {
            fold(0, size - 4, std::uint32_t{});
        } else if (size >= 2) {
            fold(0, size - 2, std::uint16_t{});
        } else if (size == 1) {
            p[0] = FoldedByte(p[0]);
        }
        return;
    }
    // The last eight bytes, which may overlap the word before.
    const std::uint64_t last = Load(p + size - 8);
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        Store(p + i, FoldedWord(Load(p + i)));
    }
    Store(p + size - 8, FoldedWord(last));
}

void FoldName(std::string_view name, std::string& folded) {
    folded.assign(name);
    FoldNameInPlace(folded);
}

std::string FoldName(std::string_view name) {
    std::string folded(name);
    FoldNameInPlace(folded);
    return folded;
}

bool IsFolded(std::string_view name) {
    const std::size_t size = name.size();
    if (size < 8) {
        bool folded = true;
        for (const char c : name) {
            folded &= FoldedByte(c) == c;
        }
        return folded;
    }
    std::uint64_t changed = 0;
    for (std::size_t i = 0; i + 8 <= size; i += 8) {
        const std::uint64_t word = Load(name.data() + i);
        changed |= FoldedWord(word) ^ word;
    }
    // The last eight bytes, which may overlap the word before.
    const std::uint64_t last = Load(name.data() + size - 8);
    return (changed | (FoldedWord(last) ^ last)) == 0;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    std::size_t i = 0;
    for (; i + 8 <= a.size(); i += 8) {
        if (FoldedWord(Load(a.data() + i)) != FoldedWord(Load(b.data() + i))) {
            return false;
        }
    }
    for (; i < a.size(); ++i) {
        if (FoldedByte(a[i]) != FoldedByte(b[i])) {
            return false;
        }
    }
    return true;
}

bool FoldsAfter(std::string_view a, std::string_view b) {
    const std::size_t common = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < common; ++i) {
        const auto lower = [](char c) {
            const auto b = static_cast<unsigned char>(c);
            return b >= 'A' && b <= 'Z' ? static_cast<unsigned char>(b + ('a' - 'A')) : b;
        };
        const unsigned char x = lower(a[i]);
        const unsigned char y = lower(b[i]);
        if (x != y) {
            return x > y;
        }
    }
    return a.size() > b.size();
}

}  // namespace velmoro::rules
