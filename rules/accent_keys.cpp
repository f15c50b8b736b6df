// The accent keys of the Italian keyboard write the vowel and an apostrophe.
#include "rules/accent_keys.h"

#include <algorithm>

namespace velmoro::rules {

std::optional<AccentReplacement> ReplaceAccentKey(std::string_view text, int caret, int keyCode) {
    std::string_view replacement;
    switch (keyCode) {
        case KeyE:
            replacement = "E'";
            break;
        case KeyU:
            replacement = "U'";
            break;
        case KeyO:
            replacement = "O'";
            break;
        case KeyI:
            replacement = "I'";
            break;
        case KeyA:
            replacement = "A'";
            break;
        default:
            return std::nullopt;
    }
    const auto p = static_cast<std::size_t>(std::clamp(caret, 0, static_cast<int>(text.size())));
    AccentReplacement out;
    // The character just before the caret gives way; at the very start nothing does.
    out.text = Text(text.substr(0, p == 0 ? 0 : p - 1));
    out.text += replacement;
    out.text += text.substr(p);
    out.caret = static_cast<int>(p) + 1;
    return out;
}

}  // namespace velmoro::rules
