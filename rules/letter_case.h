// Letter case of the program's text: capitals, and names compared without case.
#pragma once

#include <string>
#include <string_view>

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
std::string FoldName(std::string_view name);
void FoldNameInPlace(std::string& name);

// Whether two names are the same name, as FoldName compares them.
bool SameName(std::string_view a, std::string_view b);

}  // namespace velmoro::rules
