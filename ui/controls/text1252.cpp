// Qt text to and from the Windows-1252 bytes of the lower layers, through the rules' code-page
// table.
#include "ui/controls/text1252.h"

#include "rules/text.h"

namespace velmoro::ui {
namespace {

// Byte of a character, or -1 when Windows-1252 has none.
int ByteOf(QChar c) {
    const char16_t u = c.unicode();
    if (u == '?') {
        return u;
    }
    const char byte = rules::FromCodePoint1252(u);
    return byte == '?' ? -1 : static_cast<unsigned char>(byte);
}

}  // namespace

QChar CharFrom1252(unsigned char byte) {
    return QChar(static_cast<char16_t>(rules::CodePoint1252(byte)));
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
    const int byte = ByteOf(c);
    if (byte < 0) {
        return c;
    }
    return CharFrom1252(static_cast<unsigned char>(rules::UpperCase1252(static_cast<char>(byte))));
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
