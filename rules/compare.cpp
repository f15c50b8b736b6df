// A declared fiscal code set against the one computed from the person's data.
#include "rules/compare.h"

#include <algorithm>
#include <array>

#include "rules/code_body.h"
#include "rules/omocodia.h"

namespace velmoro::rules {
namespace {

constexpr std::size_t CodeLength = 16;
constexpr std::size_t BodyLength = 15;

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool SameRange(std::string_view a, std::string_view b, std::size_t first, std::size_t count) {
    return a.substr(first, count) == b.substr(first, count);
}

// The day field of a plain code as day and sex; false when it holds no number.
bool DayAndSex(std::string_view plain, int& day, bool& woman) {
    if (!IsDigit(plain[9]) || !IsDigit(plain[10])) {
        return false;
    }
    day = (plain[9] - '0') * 10 + (plain[10] - '0');
    woman = day > 40;
    if (woman) {
        day -= 40;
    }
    return true;
}

}  // namespace

std::string_view PartName(CodePart part) {
    switch (part) {
        case CodePart::cognome:
            return "cognome";
        case CodePart::nome:
            return "nome";
        case CodePart::data:
            return "data";
        case CodePart::sesso:
            return "sesso";
        case CodePart::comune:
            return "comune";
        case CodePart::controllo:
            return "controllo";
    }
    return "";
}

Text PlainForm(std::string_view code) {
    Text plain(code);
    for (const int position : OmocodiaPositions) {
        if (static_cast<std::size_t>(position) <= plain.size()) {
            char& c = plain[position - 1];
            if (const char digit = OmocodiaDigit(c); digit != '\0') {
                c = digit;
            }
        }
    }
    return plain;
}

CodeComparison CompareCodes(std::string_view declared, std::string_view computed) {
    CodeComparison result;
    // Fixed places, not texts: batch runs compare a code in every row.
    using Code = std::array<char, CodeLength>;
    const auto padded = [](std::string_view text) {
        Code code;
        code.fill(' ');
        text.substr(0, CodeLength).copy(code.data(), CodeLength);
        return code;
    };
    const auto plain = [](Code code) {
        for (const int position : OmocodiaPositions) {
            if (const char digit = OmocodiaDigit(code[position - 1]); digit != '\0') {
                code[position - 1] = digit;
            }
        }
        return code;
    };
    const Code d = padded(declared);
    const Code c = padded(computed);
    if (d == c) {
        // The computed code is plain, so the declared one is too.
        result.verdict = CodeVerdict::Same;
        result.declaredPlaceCode.assign(d.data() + 11, 4);
        return result;
    }
    const Code plainDeclared = plain(d);
    const Code plainComputed = plain(c);
    const auto view = [](const Code& code) { return std::string_view(code.data(), code.size()); };
    result.declaredPlaceCode.assign(plainDeclared.data() + 11, 4);
    const char ownCheck = CheckCharacter(view(d).substr(0, BodyLength));
    const bool bodyMatches = SameRange(view(plainDeclared), view(plainComputed), 0, BodyLength);
    if (bodyMatches && d[15] == ownCheck) {
        result.verdict = CodeVerdict::Omocodia;
        return result;
    }

    const auto mark = [&result](CodePart part) { result.differs[static_cast<int>(part)] = true; };
    const auto same = [&](std::size_t first, std::size_t count) {
        return SameRange(view(plainDeclared), view(plainComputed), first, count);
    };
    if (!same(0, 3)) {
        mark(CodePart::cognome);
    }
    if (!same(3, 3)) {
        mark(CodePart::nome);
    }
    int declaredDay = 0;
    int computedDay = 0;
    bool declaredWoman = false;
    bool computedWoman = false;
    const bool dayRead = DayAndSex(view(plainDeclared), declaredDay, declaredWoman);
    DayAndSex(view(plainComputed), computedDay, computedWoman);
    const bool dayDiffers = !dayRead || declaredDay != computedDay;
    const bool sexDiffers = dayRead && declaredWoman != computedWoman;
    // One wrong character of the day field is one part: the sex when the day
    // read apart from it is right (01 -> 41), else the day (01 -> 51).
    const bool oneDayCharacter =
        (plainDeclared[9] != plainComputed[9]) + (plainDeclared[10] != plainComputed[10]) == 1;
    if (!same(6, 3) || dayDiffers) {
        mark(CodePart::data);
    }
    if (sexDiffers && !(oneDayCharacter && dayDiffers && same(6, 3))) {
        mark(CodePart::sesso);
    }
    if (!same(11, 4)) {
        mark(CodePart::comune);
    }
    // The code the person would have with the declared code's omocodia
    // letters: the computed body carrying them.
    Code expected = c;
    for (const int position : OmocodiaPositions) {
        char& e = expected[position - 1];
        if (OmocodiaDigit(d[position - 1]) != '\0' && IsDigit(e)) {
            e = OmocodiaLetters[e - '0'];
        }
    }
    const auto checkOf = [&view](const Code& code) {
        return CheckCharacter(view(code).substr(0, BodyLength));
    };
    bool checkFits = d[15] == ownCheck || d[15] == checkOf(expected);
    // One wrong character at a digit position may have been written as a
    // digit where the code has a letter, or as a letter where it has a digit:
    // the check character of the code with that position the other way fits.
    std::size_t differing = 0;
    std::size_t at = 0;
    for (std::size_t i = 0; i < BodyLength; ++i) {
        if (plainDeclared[i] != plainComputed[i]) {
            ++differing;
            at = i;
        }
    }
    const bool digitPosition = std::find(OmocodiaPositions.begin(), OmocodiaPositions.end(),
                                         static_cast<int>(at) + 1) != OmocodiaPositions.end();
    if (!checkFits && differing == 1 && digitPosition && IsDigit(c[at])) {
        Code other = expected;
        other[at] = IsDigit(expected[at]) ? OmocodiaLetters[c[at] - '0'] : c[at];
        checkFits = d[15] == checkOf(other);
    }
    if (!checkFits) {
        mark(CodePart::controllo);
    }
    return result;
}

}  // namespace velmoro::rules
