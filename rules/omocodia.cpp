// The 128 omocodia variants of a code body.
#include "rules/omocodia.h"

#include "rules/code_body.h"

namespace velmoro::rules {

void BuildVariants(std::string_view body, std::array<CodeCharacters, VariantCount>& variants) {
    CodeCharacters base;
    base.fill(' ');
    body.substr(0, 15).copy(base.data(), 15);
    for (int l = 0; l < VariantCount; ++l) {
        CodeCharacters& code = variants[l];
        code = base;
        for (int k = 0; k < 7; ++k) {
            if ((l >> k) & 1) {
                char& c = code[OmocodiaPositions[k] - 1];
                // A position that holds no digit reads as 0.
                const int digit = (c >= '0' && c <= '9') ? c - '0' : 0;
                c = OmocodiaLetters[digit];
            }
        }
        code[15] = CheckCharacter(std::string_view(code.data(), 15));
    }
}

std::array<Text, VariantCount> BuildVariants(std::string_view body) {
    std::array<CodeCharacters, VariantCount> codes;
    BuildVariants(body, codes);
    std::array<Text, VariantCount> variants;
    for (int l = 0; l < VariantCount; ++l) {
        variants[l].assign(codes[l].data(), codes[l].size());
    }
    return variants;
}

}  // namespace velmoro::rules
