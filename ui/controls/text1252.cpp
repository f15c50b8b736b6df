// The Windows-1252 table: bytes 0x80-0x9F differ from Latin-1, five of them are unassigned.
#include "ui/controls/text1252.h"

#include <array>

namespace velmoro::ui {
namespace {

// Characters of bytes 0x80-0x9F; 0 where the code page assigns none.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Byte of a character, or -1 when Windows-1252 has none.
int ByteOf(QChar c) {
    const char16_t u = c.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
        return u;
    }
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] != 0 && kHighControls[i] == u) {
            return static_cast<int>(0x80 + i);
        }
    }
    return -1;
}

}  // namespace

QChar CharFrom1252(unsigned char byte) {
    if (byte >= 0x80 && byte <= 0x9F) {
        const char16_t u = kHighControls[byte - 0x80];
        // An unassigned byte keeps its own code, as the code page's converters do.
        return QChar(u != 0 ? u : static_cast<char16_t>(byte));
    }
    return QChar(static_cast<char16_t>(byte));
}

bool IsIn1252(QChar c) {
    return ByteOf(c) >= 0;
}

QString FromWindows1252(std::string_view text) {
    QString result;
    result.reserve(static_cast<qsizetype>(text.size()));
    for (const char byte : text) {
        result.append(CharFrom1252(static_cast<unsigned char>(byte)));
    }
    return result;
}

std::string ToWindows1252(const QString& text) {
    std::string result;
    result.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            ++i;  // one character outside the code page, written once
            result.push_back('?');
            continue;
        }
        const int byte = ByteOf(c);
        result.push_back(byte >= 0 ? static_cast<char>(byte) : '?');
    }
    return result;
}

bool IsLetter1252(QChar c) {
    return IsIn1252(c) && c.isLetter();
}

QChar UpperCase1252(QChar c) {
    if (!IsIn1252(c)) {
        return c;
    }
    const QChar upper = c.toUpper();
    return IsIn1252(upper) ? upper : c;
}

QChar LowerCase1252(QChar c) {
    if (!IsIn1252(c)) {
        return c;
    }
    const QChar lower = c.toLower();
    return IsIn1252(lower) ? lower : c;
}

QString UpperCase1252(const QString& text) {
    QString result = text;
    for (QChar& c : result) {
        c = UpperCase1252(c);
    }
    return result;
}

}  // namespace velmoro::ui
