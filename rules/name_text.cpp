// Letters with diacritics as plain letters, and the typed and pasted forms of a name.
#include "rules/name_text.h"

#include <array>

#include "rules/letter_case.h"
#include "rules/text.h"

namespace velmoro::rules {
namespace {

// A run of code points from `first`, one plain letter each ('.' for a
// character that stays), or one per upper- and lower-case pair.
struct PlainBlock {
    char32_t first;
    std::string_view letters;
    bool pairs;
};

constexpr std::array<PlainBlock, 10> PlainBlocks = {{
    // Latin-1: the grave and acute vowels, Æ, ×, Þ and ß stay.
    {0x00C0, "..AAAA.C..EE..IIDN..OOO.O..UUY..", false},
    {0x00E0, "..aaaa.c..ee..iidn..ooo.o..uuy.y", false},
    // Latin Extended-A: Ĳ, ĸ, ŉ, Ŋ, Œ and ſ stay.
    {0x0100, "AaAaAaCcCcCcCcDdDdEeEeEeEeEeGgGgGgGgHhHhIiIiIiIiIi..JjKk.LlLlLlL", false},
    {0x0140, "lLlNnNnNn...OoOoOo..RrRrRrSsSsSsSsTtTtTtUuUuUuUuUuUuWwYyYZzZzZz.", false},
    // Latin Extended-B: Vietnamese horns, carons, Romanian commas below.
    {0x01A0, "Oo", false},
    {0x01AF, "Uu", false},
    {0x01CD, "AaIiOoUuUuUuUuUu.AaAa..GgGgKkOoOo..j...Gg..NnAa..Oo", false},
    {0x0200, "AaAaEeEeIiIiOoOoRrRrUuUuSsTt..Hh....ZzAaEeOoOoOoOoYy", false},
    // Latin Extended Additional, by pairs.
    {0x1E00, "ABBBCDDDDDEEEEEFGHHHHHIIKKKLLLLMMMNNNNOOOOPPRRRRSSSSSTTTTUUUUUVVWWWWWXXYZZZ", true},
    {0x1EA0, "AAAAAAAAAAAAEEEEEEEEIIOOOOOOOOOOOOUUUUUUUYYYY", true},
}};

constexpr char32_t Apostrophe = U'\'';

bool IsCombiningMark(char32_t c) {
    return c >= 0x0300 && c <= 0x036F;
}

bool IsCombiningGrave(char32_t c) {
    return c == 0x0300 || c == 0x0340;
}

bool IsCombiningAcute(char32_t c) {
    return c == 0x0301 || c == 0x0341;
}

// The capital vowel with a grave accent, or with an acute one; 0 for no vowel.
char32_t AccentedVowel(char32_t vowel, bool acute) {
    char32_t grave = 0;
    switch (vowel) {
        case U'A':
            grave = 0xC0;
            break;
        case U'E':
            grave = 0xC8;
            break;
        case U'I':
            grave = 0xCC;
            break;
        case U'O':
            grave = 0xD2;
            break;
        case U'U':
            grave = 0xD9;
            break;
        default:
            return 0;
    }
    return acute ? grave + 1 : grave;
}

// The plain capital vowel of a capital vowel with a grave or acute accent, else 0.
char32_t VowelOfAccented(char32_t c) {
    for (const char32_t vowel : {U'A', U'E', U'I', U'O', U'U'}) {
        if (c == AccentedVowel(vowel, false) || c == AccentedVowel(vowel, true)) {
            return vowel;
        }
    }
    return 0;
}

char32_t UpperCase(char32_t c) {
    const char byte = FromCodePoint1252(c);
    if (byte == '?') {
        return c;
    }
    return CodePoint1252(static_cast<unsigned char>(UpperCase1252(byte)));
}

bool IsLineBreak(char32_t c) {
    return c == U'\n' || c == U'\r' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Blanks as documents and web pages write them, no-break and zero-width ones included.
bool IsBlank(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\v' || c == U'\f' || c == 0xA0 || c == 0x2007 ||
           c == 0x202F || c == 0x200B || c == 0xFEFF;
}

}  // namespace

char32_t PlainLetter(char32_t c) {
    for (const PlainBlock& block : PlainBlocks) {
        const std::size_t span = block.letters.size() * (block.pairs ? 2 : 1);
        if (c < block.first || c >= block.first + span) {
            continue;
        }
        const std::size_t index = c - block.first;
        const char letter = block.letters[block.pairs ? index / 2 : index];
        if (letter == '.') {
            return c;
        }
        const bool lower = block.pairs && index % 2 == 1;
        return lower ? static_cast<char32_t>(letter - 'A' + 'a') : static_cast<char32_t>(letter);
    }
    return c;
}

std::u32string TypedNameText(std::u32string_view typed) {
    std::u32string out;
    out.reserve(typed.size());
    for (const char32_t c : typed) {
        if (IsCombiningMark(c)) {
            const bool grave = IsCombiningGrave(c);
            if ((grave || IsCombiningAcute(c)) && !out.empty()) {
                if (const char32_t accented = AccentedVowel(out.back(), !grave)) {
                    out.back() = accented;
                }
            }
            continue;
        }
        out.push_back(UpperCase(PlainLetter(c)));
    }
    return out;
}

std::u32string PastedNameText(std::u32string_view pasted) {
    std::size_t begin = 0;
    while (begin < pasted.size() && (IsBlank(pasted[begin]) || IsLineBreak(pasted[begin]))) {
        ++begin;
    }
    std::size_t end = begin;
    while (end < pasted.size() && !IsLineBreak(pasted[end])) {
        ++end;
    }
    while (end > begin && IsBlank(pasted[end - 1])) {
        --end;
    }
    std::u32string out;
    for (const char32_t c : TypedNameText(pasted.substr(begin, end - begin))) {
        if (const char32_t vowel = VowelOfAccented(c)) {
            out.push_back(vowel);
            out.push_back(Apostrophe);
        } else {
            out.push_back(c);
        }
    }
    return out;
}

std::string PastedNameField(std::string_view bytes, bool utf8) {
    unsigned char high = 0;
    for (const char c : bytes) {
        high |= static_cast<unsigned char>(c);
    }
    if (high >= 0x80) {
        return CodePointsToText(
            PastedNameText(utf8 ? Utf8ToCodePoints(bytes) : TextToCodePoints(bytes)));
    }
    // ASCII: no letter has a diacritic and no vowel an accent; the blanks and
    // line breaks are those of IsBlank and IsLineBreak below 0x80.
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\v' || c == '\f'; };
    const auto lineBreak = [](char c) { return c == '\n' || c == '\r'; };
    std::size_t begin = 0;
    while (begin < bytes.size() && (blank(bytes[begin]) || lineBreak(bytes[begin]))) {
        ++begin;
    }
    std::size_t end = begin;
    while (end < bytes.size() && !lineBreak(bytes[end])) {
        ++end;
    }
    while (end > begin && blank(bytes[end - 1])) {
        --end;
    }
    std::string out(bytes.substr(begin, end - begin));
    FoldNameInPlace(out);  // ASCII: its upper case
    return out;
}

}  // namespace velmoro::rules
