#include "rules/accent_keys.h"

#include <gtest/gtest.h>

namespace velmoro::rules {
namespace {

struct KeyCase {
    const char* label;
    const char* text;
    int caret;
    int key;
    const char* newText;  // nullptr: no change
    int newCaret;
};

inline void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.label;
}

class ReplaceAccentKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(ReplaceAccentKeyTest, ReplacesTheCharacterBeforeTheCaret) {
    const auto& c = GetParam();
    const auto result = ReplaceAccentKey(c.text, c.caret, c.key);
    if (c.newText == nullptr) {
        EXPECT_FALSE(result.has_value());
        return;
    }
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(result->text, c.newText);
    EXPECT_EQ(result->caret, c.newCaret);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ReplaceAccentKeyTest,
    ::testing::Values(KeyCase{"EAtTheEnd", "AGLI\xC8", 5, KeyE, "AGLIE'", 6},
                      KeyCase{"AInTheMiddle", "CITT\xC0X", 5, KeyA, "CITTA'X", 6},
                      KeyCase{"UKey", "PI\xD9", 3, KeyU, "PIU'", 4},
                      KeyCase{"OKey", "PERCH\xD2", 6, KeyO, "PERCHO'", 7},
                      KeyCase{"IKey", "LUNED\xCC", 6, KeyI, "LUNEDI'", 7},
                      KeyCase{"CaretAtStartPutsItInFront", "ROMA", 0, KeyE, "E'ROMA", 1},
                      KeyCase{"KeyThatTypedNothingReplacesAnyway", "ROMA", 4, KeyA, "ROMA'", 5},
                      KeyCase{"EmptyField", "", 0, KeyA, "A'", 1},
                      KeyCase{"OtherKeyChangesNothing", "ROMA", 4, 65, nullptr, 0},
                      KeyCase{"ShiftCodeChangesNothing", "ROMA", 4, 16, nullptr, 0},
                      KeyCase{"CaretPastTheEndIsClamped", "AB", 9, KeyE, "AE'", 3},
                      // The Windows virtual-key codes, written out, and their neighbours.
                      KeyCase{"Code186IsE", "X", 1, 186, "E'", 2},
                      KeyCase{"Code191IsU", "X", 1, 191, "U'", 2},
                      KeyCase{"Code192IsO", "X", 1, 192, "O'", 2},
                      KeyCase{"Code221IsI", "X", 1, 221, "I'", 2},
                      KeyCase{"Code222IsA", "X", 1, 222, "A'", 2},
                      KeyCase{"Code185IsNoAccentKey", "X", 1, 185, nullptr, 0},
                      KeyCase{"Code187IsNoAccentKey", "X", 1, 187, nullptr, 0},
                      KeyCase{"Code190IsNoAccentKey", "X", 1, 190, nullptr, 0},
                      KeyCase{"Code193IsNoAccentKey", "X", 1, 193, nullptr, 0},
                      KeyCase{"Code220IsNoAccentKey", "X", 1, 220, nullptr, 0},
                      KeyCase{"Code223IsNoAccentKey", "X", 1, 223, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace velmoro::rules
