// Conversion between Qt's text and the single-byte Windows-1252 text of the lower layers.
#pragma once

#include <QChar>
#include <QString>
#include <string>
#include <string_view>

namespace velmoro::ui {

// The character that stands for one Windows-1252 byte.
QChar CharFrom1252(unsigned char byte);

// True when the character has a Windows-1252 byte.
bool IsIn1252(QChar c);

// A whole text; a character outside Windows-1252 becomes "?".
QString FromWindows1252(std::string_view text);
std::string ToWindows1252(const QString& text);

// Letters of Windows-1252, accented ones included.
bool IsLetter1252(QChar c);

// Upper and lower case of one character, kept only when the result is itself a
// single Windows-1252 character (so ß stays ß).
QChar UpperCase1252(QChar c);
QChar LowerCase1252(QChar c);
QString UpperCase1252(const QString& text);

}  // namespace velmoro::ui
