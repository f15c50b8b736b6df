// A declared fiscal code set against the one computed from the person's data.
#pragma once

#include <array>
#include <string_view>

#include "rules/text.h"

namespace velmoro::rules {

enum class CodeVerdict {
    Same,      // the very code
    Omocodia,  // another of the 128 variants of the computed code, its check character right
    Different,
};

// The parts of a code that can differ, in the order in which they are reported.
enum class CodePart { cognome, nome, data, sesso, comune, controllo };
inline constexpr int CodePartCount = 6;

// "cognome", "nome", "data", "sesso", "comune" or "controllo".
std::string_view PartName(CodePart part);

struct CodeComparison {
    CodeVerdict verdict = CodeVerdict::Different;
    // For Different: which parts differ, indexed by CodePart.
    std::array<bool, CodePartCount> differs{};
    // The declared code's place code with its omocodia letters undone.
    Text declaredPlaceCode;

    bool Differs(CodePart part) const { return differs[static_cast<int>(part)]; }
};

// The code with the omocodia letters of its seven digit positions turned back
// into digits; other characters stay. Takes and gives 15 or 16 characters.
Text PlainForm(std::string_view code);

// Compares a declared code of 16 characters with the computed one (plain, 16
// characters). The parts are compared with the omocodia letters of both undone
// and with the day and the sex read apart (a woman's day is the day plus 40),
// so that one wrong character names one part: one wrong character of the day
// field names the sex when the day read apart from it is right, the day
// otherwise. `controllo` is named when the check character fits neither the
// declared body nor the computed body carrying the declared code's omocodia
// letters, nor, when one character of the body differs and it stands at a
// digit position, that body with that position written the other way (a
// letter for its digit or a digit for its letter);
// so a check character alone that is wrong is named alone, and a wrong
// character elsewhere does not name it too.
CodeComparison CompareCodes(std::string_view declared, std::string_view computed);

}  // namespace velmoro::rules
