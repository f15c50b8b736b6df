// A declared fiscal code set against the one computed from the person's data.
#include "rules/compare.h"

#include <algorithm>

#include "rules/code_body.h"
#include "rules/omocodia.h"

namespace velmoro::rules {
namespace {

constexpr std::size_t CodeLength = 16;
constexpr std::size_t BodyLength = 15;

// The digit an omocodia letter stands for, or '\0' for another character.
char OmocodiaDigit(char c) {
    const auto* found = std::find(OmocodiaLetters.begin(), OmocodiaLetters.end(), c);
    return found == OmocodiaLetters.end()
               ? '\0'
               : static_cast<char>('0' + (found - OmocodiaLetters.begin()));
}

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
    Text d(declared.substr(0, CodeLength));
    d.resize(CodeLength, ' ');
    Text c(computed.substr(0, CodeLength));
    c.resize(CodeLength, ' ');
    const Text plainDeclared = PlainForm(d);
    const Text plainComputed = PlainForm(c);
    result.declaredPlaceCode = plainDeclared.substr(11, 4);

    if (d == c) {
        result.verdict = CodeVerdict::Same;
        return result;
    }
    const char ownCheck = CheckCharacter(std::string_view(d).substr(0, BodyLength));
    const bool bodyMatches = SameRange(plainDeclared, plainComputed, 0, BodyLength);
    if (bodyMatches && d[15] == ownCheck) {
        result.verdict = CodeVerdict::Omocodia;
        return result;
    }

    const auto mark = [&result](CodePart part) { result.differs[static_cast<int>(part)] = true; };
    if (!SameRange(plainDeclared, plainComputed, 0, 3)) {
        mark(CodePart::cognome);
    }
    if (!SameRange(plainDeclared, plainComputed, 3, 3)) {
        mark(CodePart::nome);
    }
    int declaredDay = 0;
    int computedDay = 0;
    bool declaredWoman = false;
    bool computedWoman = false;
    const bool dayRead = DayAndSex(plainDeclared, declaredDay, declaredWoman);
    DayAndSex(plainComputed, computedDay, computedWoman);
    if (!SameRange(plainDeclared, plainComputed, 6, 3) || !dayRead || declaredDay != computedDay) {
        mark(CodePart::data);
    }
    if (dayRead && declaredWoman != computedWoman) {
        mark(CodePart::sesso);
    }
    if (!SameRange(plainDeclared, plainComputed, 11, 4)) {
        mark(CodePart::comune);
    }
    // The computed body with the declared code's letters: the code the person
    // would have with the declared omocodia.
    Text expected = c.substr(0, BodyLength);
    for (const int position : OmocodiaPositions) {
        if (OmocodiaDigit(d[position - 1]) != '\0' && IsDigit(expected[position - 1])) {
            expected[position - 1] = OmocodiaLetters[expected[position - 1] - '0'];
        }
    }
    if (d[15] != ownCheck && d[15] != CheckCharacter(expected)) {
        mark(CodePart::controllo);
    }
    return result;
}

}  // namespace velmoro::rules
