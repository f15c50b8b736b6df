// The 128 omocodia variants of a code body.
#include "rules/omocodia.h"

#include "rules/code_body.h"

namespace velmoro::rules {

std::array<Text, VariantCount> BuildVariants(std::string_view body) {
    Text base(body.substr(0, 15));
    base.resize(15, ' ');
    std::array<Text, VariantCount> variants;
    for (int l = 0; l < VariantCount; ++l) {
        Text code = base;
        for (int k = 0; k < 7; ++k) {
            if ((l >> k) & 1) {
                char& c = code[OmocodiaPositions[k] - 1];
                // A position that holds no digit reads as 0.
                const int digit = (c >= '0' && c <= '9') ? c - '0' : 0;
                c = OmocodiaLetters[digit];
            }
        }
        code += CheckCharacter(code);
        variants[l] = std::move(code);
    }
    return variants;
}

}  // namespace velmoro::rules
