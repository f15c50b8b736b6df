// Replacement of an accented vowel by the plain vowel and an apostrophe, on the release of its key.
#pragma once

#include <optional>
#include <string_view>

#include "rules/text.h"

namespace velmoro::rules {

// Windows virtual-key codes of the five accent keys of the Italian layout.
inline constexpr int KeyE = 186;  // è
inline constexpr int KeyU = 191;  // ù
inline constexpr int KeyO = 192;  // ò
inline constexpr int KeyI = 221;  // ì
inline constexpr int KeyA = 222;  // à

struct AccentReplacement {
    Text text;
    int caret = 0;
};

// For one of the five keys: the text with the character before the caret
// replaced by the vowel and an apostrophe (put in front of everything when the
// caret is at 0), and the caret after it moved one on. Nothing for any other key.
std::optional<AccentReplacement> ReplaceAccentKey(std::string_view text, int caret, int keyCode);

}  // namespace velmoro::rules
