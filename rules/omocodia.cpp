// The 128 omocodia variants of a code body.
#include "rules/omocodia.h"

#include "rules/code_body.h"

namespace velmoro::rules {

void BuildVariants(std::string_view body, std::array<CodeCharacters, VariantCount>& variants) {
    const CodeCharacters base = PaddedBody(body);
    for (int l = 0; l < VariantCount; ++l) {
        CodeCharacters& code = variants[l];
        code = base;
        for (std::size_t k = 0; k < OmocodiaPositions.size(); ++k) {
            if ((l >> k) & 1) {
                char& c = code[OmocodiaPositions[k] - 1];
                // A position that holds no digit reads as 0.
                const int digit = (c >= '0' && c <= '9') ? c - '0' : 0;
                c = OmocodiaLetters[digit];
            }
        }
        code[CodeLayout::Check.offset] = CheckCharacter(CodeView(code));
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
