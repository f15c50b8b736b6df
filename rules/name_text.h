// What the name fields (surname, given name, birthplace) make of a typed or pasted text.
#pragma once

#include <string>
#include <string_view>

namespace velmoro::rules {

// A letter with a diacritic other than a grave or acute accent on a vowel, as
// its plain letter (Ç -> C, ñ -> n, Ș -> S, Ő -> O), the way the register
// writes names and the code's letters count. Accented vowels (À, é, ...) and
// every other character come back as they are.
char32_t PlainLetter(char32_t c);

// A text typed into a name field: upper case, each letter with another
// diacritic as its plain letter. An accented vowel stays: the accent keys
// write it as vowel and apostrophe when they are released. A combining grave
// or acute accent after a plain vowel joins it; other combining marks are
// dropped. Characters outside the code page are left to the field.
std::u32string TypedNameText(std::u32string_view typed);

// A text pasted into a name field, as typing it would leave the field: blanks,
// tabs and line breaks at either end dropped, only the first of several lines,
// typed as above, and each accented vowel written as the vowel and an
// apostrophe, as the accent keys write it (Forlì -> FORLI').
std::u32string PastedNameText(std::u32string_view pasted);

// PastedNameText of bytes in UTF-8 (or else in Windows-1252), as the
// program's text. Plain ASCII, as nearly every name of a list is, takes a
// short way to the same result.
std::string PastedNameField(std::string_view bytes, bool utf8);

}  // namespace velmoro::rules
