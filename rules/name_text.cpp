// Letters with diacritics as plain letters, and the typed and pasted forms of a name.
#include "rules/name_text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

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

// The Agenzia delle Entrate's table of letters: what the code's fields write
// for each letter it names. The circular 34/E of 20/07/2011 adopts the table
// of the Interior Ministry's circular n. 1 of 22/01/2008 for the civil
// registers; a letter of Windows-1252 is named by its capital only, since the
// text is upper-cased first.
struct TableLetter {
    char32_t letter;
    std::u32string_view written;
};

constexpr std::array<TableLetter, 19> AgenziaTable = {{
    {0x00C4, U"AE"},  // Ä: circ. 1/2008, circ. 34/E/2011
    {0x00C6, U"AE"},  // Æ: circ. 1/2008, circ. 34/E/2011
    {0x00D6, U"OE"},  // Ö: circ. 1/2008, circ. 34/E/2011
    {0x0152, U"OE"},  // Œ: circ. 1/2008, circ. 34/E/2011
    {0x00DC, U"UE"},  // Ü: circ. 1/2008, circ. 34/E/2011
    {0x00DF, U"SS"},  // ß, which has no capital in the code page: circ. 1/2008, circ. 34/E/2011
    {0x1E9E, U"SS"},  // ẞ, its capital: circ. 1/2008, circ. 34/E/2011
    {0x00C2, U"A"},   // Â: circ. 1/2008, circ. 34/E/2011
    {0x00C7, U"C"},   // Ç: circ. 1/2008, circ. 34/E/2011
    {0x010C, U"C"},   // Č: circ. 1/2008, circ. 34/E/2011
    {0x010D, U"C"},   // č, outside the code page: circ. 1/2008, circ. 34/E/2011
    {0x00CA, U"E"},   // Ê: circ. 1/2008, circ. 34/E/2011
    {0x00CB, U"E"},   // Ë: circ. 1/2008, circ. 34/E/2011
    {0x00CE, U"I"},   // Î: circ. 1/2008, circ. 34/E/2011
    {0x00CF, U"I"},   // Ï: circ. 1/2008, circ. 34/E/2011
    {0x00D4, U"O"},   // Ô: circ. 1/2008, circ. 34/E/2011
    {0x0160, U"S"},   // Š: circ. 1/2008, circ. 34/E/2011
    {0x00DB, U"U"},   // Û: circ. 1/2008, circ. 34/E/2011
    {0x017D, U"Z"},   // Ž: circ. 1/2008, circ. 34/E/2011
    // The grave and acute vowels are the plain vowel (circ. 1/2008, circ.
    // 34/E/2011): the fields write the vowel and an apostrophe, and the code
    // counts the vowel.
}};

// What the table writes for a letter, or nothing when it does not name it.
std::u32string_view TableWriting(char32_t c) {
    for (const TableLetter& entry : AgenziaTable) {
        if (entry.letter == c) {
            return entry.written;
        }
    }
    return {};
}

bool IsCombiningMark(char32_t c) {
    return c >= 0x0300 && c <= 0x036F;
}

// The two old code points of the grave and acute accents read as the usual ones.
char32_t UsualMark(char32_t mark) {
    return mark == 0x0340 ? 0x0300 : mark == 0x0341 ? 0x0301 : mark;
}

// A capital letter and a combining mark that make one letter this rule knows.
struct Composition {
    char32_t base;
    char32_t mark;
    char32_t letter;
};

constexpr std::array<Composition, 19> Compositions = {{
    {U'A', 0x0300, 0x00C0}, {U'E', 0x0300, 0x00C8}, {U'I', 0x0300, 0x00CC}, {U'O', 0x0300, 0x00D2},
    {U'U', 0x0300, 0x00D9}, {U'A', 0x0301, 0x00C1}, {U'E', 0x0301, 0x00C9}, {U'I', 0x0301, 0x00CD},
    {U'O', 0x0301, 0x00D3}, {U'U', 0x0301, 0x00DA}, {U'Y', 0x0301, 0x00DD}, {U'A', 0x0308, 0x00C4},
    {U'O', 0x0308, 0x00D6}, {U'U', 0x0308, 0x00DC}, {U'Y', 0x0308, 0x0178}, {U'A', 0x0303, 0x00C3},
    {U'O', 0x0303, 0x00D5}, {U'N', 0x0303, 0x00D1}, {U'A', 0x030A, 0x00C5},
}};

// The letter a capital base and a mark make, or 0 when the rule drops the mark.
char32_t Composed(char32_t base, char32_t mark) {
    for (const Composition& composition : Compositions) {
        if (composition.base == base && composition.mark == UsualMark(mark)) {
            return composition.letter;
        }
    }
    return 0;
}

// The plain capital vowel of a capital vowel with a grave or acute accent, else 0.
char32_t VowelOfAccented(char32_t c) {
    switch (c) {
        case 0x00C0:
        case 0x00C1:
            return U'A';
        case 0x00C8:
        case 0x00C9:
            return U'E';
        case 0x00CC:
        case 0x00CD:
            return U'I';
        case 0x00D2:
        case 0x00D3:
            return U'O';
        case 0x00D9:
        case 0x00DA:
            return U'U';
        default:
            return 0;
    }
}

char32_t UpperCase(char32_t c) {
    const char byte = FromCodePoint1252(c);
    if (byte == '?') {
        return c;
    }
    return CodePoint1252(static_cast<unsigned char>(UpperCase1252(byte)));
}

bool InCodePage(char32_t c) {
    return FromCodePoint1252(c) != '?';
}

bool IsLineBreak(char32_t c) {
    return c == U'\n' || c == U'\r' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// Blanks as documents and web pages write them, no-break and zero-width ones included.
bool IsBlank(char32_t c) {
    return c == U' ' || c == U'\t' || c == U'\v' || c == U'\f' || c == 0xA0 || c == 0x2007 ||
           c == 0x202F || c == 0x200B || c == 0xFEFF;
}

// The text upper-cased, each combining mark joined to the letter before it
// where the two make a letter of Compositions, other marks dropped.
std::u32string ComposedUpperCase(std::u32string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (const char32_t c : text) {
        if (IsCombiningMark(c)) {
            if (!out.empty()) {
                if (const char32_t letter = Composed(out.back(), c)) {
                    out.back() = letter;
                }
            }
            continue;
        }
        out.push_back(UpperCase(c));
    }
    return out;
}

// How the accented vowels are written.
enum class Accents { Kept, WithApostrophe };

// Appends the letters of a composed, upper-cased text as the table and the
// reading write them.
void AppendWritten(std::u32string& out, std::u32string_view composed, NameReading reading,
                   Accents accents) {
    for (const char32_t c : composed) {
        if (const std::u32string_view written = TableWriting(c); !written.empty()) {
            out.append(written);
        } else if (const char32_t vowel = VowelOfAccented(c)) {
            if (reading.accentsSkipped) {
                continue;
            }
            if (accents == Accents::Kept) {
                out.push_back(c);
            } else {
                out.push_back(vowel);
                out.push_back(Apostrophe);
            }
        } else if (const char32_t plain = PlainLetter(c); plain == c) {
            out.push_back(c);
        } else if (InCodePage(c)) {
            // Outside the table, held by the field (Ñ, Ø, Å): kept, and not
            // counted in the code, as the Agenzia's codes show.
            out.push_back(reading.outsidePlain ? UpperCase(plain) : c);
        } else if (!reading.foreignSkipped) {
            // Outside the table and the code page (Ł, Ș): the plain letter.
            out.push_back(UpperCase(plain));
        }
    }
}

// The first line of a pasted text, without the blanks at either end.
std::u32string_view PastedLine(std::u32string_view pasted) {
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
    return pasted.substr(begin, end - begin);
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
    AppendWritten(out, ComposedUpperCase(typed), {}, Accents::Kept);
    return out;
}

std::u32string PastedNameText(std::u32string_view pasted) {
    std::u32string out;
    AppendWritten(out, ComposedUpperCase(PastedLine(pasted)), {}, Accents::WithApostrophe);
    return out;
}

Text NameInReading(std::u32string_view pasted, NameReading reading) {
    if (std::all_of(pasted.begin(), pasted.end(), [](char32_t c) { return c < 0x80; })) {
        // Plain ASCII reads in every reading as the field's pasted text.
        const std::string bytes(pasted.begin(), pasted.end());
        return PastedNameField(bytes, true);
    }
    std::u32string out;
    AppendWritten(out, ComposedUpperCase(PastedLine(pasted)), reading, Accents::WithApostrophe);
    return CodePointsToText(out);
}

std::string PastedNameField(std::string_view bytes, bool utf8) {
    std::string field;
    PastedNameField(bytes, utf8, field);
    return field;
}

namespace {

// Whether the bytes are ASCII, hold no line break and begin and end with no
// blank or line break: a name as lists write it nearly always, whose field
// is its bytes in capitals. Eight bytes at a time.
bool IsAsciiLine(std::string_view bytes) {
    const auto edge = [](char c) {
        return c == ' ' || c == '\t' || c == '\v' || c == '\f' || c == '\n' || c == '\r';
    };
    if (bytes.empty() || edge(bytes.front()) || edge(bytes.back())) {
        return false;
    }
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t highs = 0x8080808080808080;
    const auto other = [](std::uint64_t word) {
        const auto holds = [word](unsigned char c) {
            const std::uint64_t v = word ^ (ones * c);
            return (v - ones) & ~v;
        };
        return (word | holds('\n') | holds('\r')) & highs;
    };
    if (bytes.size() < 8) {
        // Every byte in one word, those of the middle maybe twice, the rest
        // NULs, which are neither.
        const auto load = [&bytes]<class Part>(std::size_t at, Part part) {
            std::memcpy(&part, bytes.data() + at, sizeof part);
            return static_cast<std::uint64_t>(part);
        };
        const std::size_t size = bytes.size();
        std::uint64_t word = static_cast<unsigned char>(bytes[0]);
        if (size >= 4) {
            word = load(0, std::uint32_t{}) | load(size - 4, std::uint32_t{}) << 32;
        } else if (size >= 2) {
            word = load(0, std::uint16_t{}) | load(size - 2, std::uint16_t{}) << 16;
        }
        return other(word) == 0;
    }
    std::uint64_t found = 0;
    std::uint64_t word = 0;
    for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) {
        std::memcpy(&word, bytes.data() + i, 8);
        found |= other(word);
    }
    // The last eight bytes, which may overlap the word before.
    std::memcpy(&word, bytes.data() + bytes.size() - 8, 8);
    return (found | other(word)) == 0;
}

}  // namespace

void PastedNameField(std::string_view bytes, bool utf8, std::string& field) {
    if (IsAsciiLine(bytes)) {
        // Nothing to drop: the ASCII way below, at once.
        field.assign(bytes);
        FoldNameInPlace(field);
        return;
    }
    unsigned char high = 0;
    for (const char c : bytes) {
        high |= static_cast<unsigned char>(c);
    }
    if (high >= 0x80) {
        field = CodePointsToText(
            PastedNameText(utf8 ? Utf8ToCodePoints(bytes) : TextToCodePoints(bytes)));
        return;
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
    field.assign(bytes.substr(begin, end - begin));
    FoldNameInPlace(field);  // ASCII: its upper case
}

}  // namespace velmoro::rules
