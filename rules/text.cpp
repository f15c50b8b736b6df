// Windows-1252 character classes, case and conversion to and from UTF-8.
#include "rules/text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

namespace velmoro::rules {
namespace {

// Code points of bytes 0x80-0x9F; the rest of the code page equals Latin-1.
constexpr std::array<char32_t, 32> HighControlsBlock = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

unsigned char Byte(char c) {
    return static_cast<unsigned char>(c);
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

bool IsLetter1252(char c) {
    const unsigned char b = Byte(c);
    if ((b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z')) {
        return true;
    }
    if (b >= 0xC0) {
        return b != 0xD7 && b != 0xF7;
    }
    switch (b) {
        case 0x83:
        case 0x8A:
        case 0x8C:
        case 0x8E:
        case 0x9A:
        case 0x9C:
        case 0x9E:
        case 0x9F:
        case 0xAA:
        case 0xB5:
        case 0xBA:
            return true;
        default:
            return false;
    }
}

char32_t CodePoint1252(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0) {
        return HighControlsBlock[byte - 0x80];
    }
    return byte;
}

char FromCodePoint1252(char32_t codePoint) {
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<char>(codePoint);
    }
    for (std::size_t i = 0; i < HighControlsBlock.size(); ++i) {
        if (HighControlsBlock[i] == codePoint) {
            return static_cast<char>(0x80 + i);
        }
    }
    return '?';
}

namespace {

// Decodes the sequence at `i`: its length and code point, or length 0 when the
// bytes there are no well-formed UTF-8.
int DecodeUtf8(std::string_view utf8, std::size_t i, char32_t& cp) {
    const unsigned char lead = Byte(utf8[i]);
    int length = 0;
    cp = 0;
    if (lead < 0x80) {
        length = 1;
        cp = lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
    }
    bool valid = length > 0 && i + length <= utf8.size();
    for (int k = 1; valid && k < length; ++k) {
        const unsigned char next = Byte(utf8[i + k]);
        valid = (next & 0xC0) == 0x80;
        cp = (cp << 6) | (next & 0x3F);
    }
    // An overlong form, a surrogate or a value past Unicode is no character.
    constexpr char32_t ShortestOfLength[] = {0, 0, 0x80, 0x800, 0x10000};
    valid =
        valid && cp >= ShortestOfLength[length] && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF);
    return valid ? length : 0;
}

}  // namespace

bool IsAscii(std::string_view bytes) {
    // Eight bytes at a time, with no early exit: texts are short. The bytes
    // past the last whole word, and a text shorter than one, are read as
    // words that overlap (the or of a byte with itself is the byte).
    const char* const p = bytes.data();
    const std::size_t size = bytes.size();
    const auto load = [p]<class Word>(std::size_t at, Word word) {
        std::memcpy(&word, p + at, sizeof word);
        return static_cast<std::uint64_t>(word);
    };
    std::uint64_t high = 0;
    if (size >= 8) {
        for (std::size_t at = 0; at + 8 <= size; at += 8) {
            high |= load(at, std::uint64_t{});
        }
        high |= load(size - 8, std::uint64_t{});
    } else if (size >= 4) {
        high = load(0, std::uint32_t{}) | load(size - 4, std::uint32_t{});
    } else if (size >= 2) {
        high = load(0, std::uint16_t{}) | load(size - 2, std::uint16_t{});
    } else if (size == 1) {
        high = static_cast<unsigned char>(p[0]);
    }
    return (high & 0x8080808080808080ULL) == 0;
}

void Utf8ToText(std::string_view utf8, Text& out) {
    if (IsAscii(utf8)) {
        out.assign(utf8);
        return;
    }
    out.clear();
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = 0;
        const int length = DecodeUtf8(utf8, i, cp);
        if (length == 0) {
            out += '?';
            ++i;
            continue;
        }
        out += FromCodePoint1252(cp);
        i += length;
    }
}

Text Utf8ToText(std::string_view utf8) {
    Text out;
    Utf8ToText(utf8, out);
    return out;
}

std::u32string Utf8ToCodePoints(std::string_view utf8) {
    std::u32string out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        char32_t cp = 0;
        const int length = DecodeUtf8(utf8, i, cp);
        out += length == 0 ? U'?' : cp;
        i += length == 0 ? 1 : length;
    }
    return out;
}

std::u32string TextToCodePoints(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (const char c : text) {
        out += CodePoint1252(Byte(c));
    }
    return out;
}

Text CodePointsToText(std::u32string_view codePoints) {
    Text out;
    out.reserve(codePoints.size());
    for (const char32_t cp : codePoints) {
        out += FromCodePoint1252(cp);
    }
    return out;
}

bool IsUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        char32_t cp = 0;
        const int length = DecodeUtf8(bytes, i, cp);
        if (length == 0) {
            return false;
        }
        i += length;
    }
    return true;
}

std::string TextToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size() + text.size() / 4);
    for (char c : text) {
        AppendUtf8(out, CodePoint1252(Byte(c)));
    }
    return out;
}

std::string ShownText(std::string_view utf8, std::size_t longest) {
    std::string shown;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        // The length of the character that begins here: a byte that begins
        // none is one of its own.
        std::size_t length = 1;
        if (b >= 0xC2 && b <= 0xF4) {
            length = b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
            if (i + length > utf8.size() || !IsUtf8(utf8.substr(i, length))) {
                length = 1;
            }
        }
        const bool control =
            (b < 0x20 && b != '\n') || b == 0x7F ||
            (length == 2 && b == 0xC2 && static_cast<unsigned char>(utf8[i + 1]) < 0xA0);
        if (!control) {
            if (shown.size() + length > longest) {
                shown += "...";
                break;
            }
            // A byte that is no UTF-8 is shown as a question mark.
            if (length == 1 && b >= 0x80) {
                shown += '?';
            } else {
                shown.append(utf8.substr(i, length));
            }
        }
        i += length;
    }
    return shown;
}

}  // namespace velmoro::rules
