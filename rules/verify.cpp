// Check character, decoding and omocodia flag of an entered code.
#include "rules/verify.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdio>
#include <string>

#include "rules/birthplace.h"
#include "rules/code_body.h"
#include "rules/omocodia.h"

namespace velmoro::rules {
namespace {

int DigitValue(char c, bool hex) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (hex && c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (hex && c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// The digit an omocodia letter stands for, or the character itself.
char Desubstitute(char c, bool& substituted) {
    const char digit = OmocodiaDigit(c);
    if (digit == '\0') {
        return c;
    }
    substituted = true;
    return digit;
}

// Appends the last two characters of "0" followed by the number: 7 gives 07,
// -3 gives -3.
void AppendTwoCharacters(Text& text, int number) {
    if (number >= 0 && number <= 99) {
        text += static_cast<char>('0' + number / 10);
        text += static_cast<char>('0' + number % 10);
        return;
    }
    char buffer[16];
    const int length = std::snprintf(buffer, sizeof buffer, "0%d", number);
    text += buffer + (length > 2 ? length - 2 : 0);
}

}  // namespace

int LenientIntRead(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    bool hex = false;
    if (i < text.size() && (text[i] == '$' || text[i] == 'X' || text[i] == 'x')) {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' &&
               (text[i + 1] == 'X' || text[i + 1] == 'x')) {
        hex = true;
        i += 2;
    }
    long long value = 0;
    for (; i < text.size(); ++i) {
        const int digit = DigitValue(text[i], hex);
        if (digit < 0) {
            break;
        }
        value = std::min<long long>(value * (hex ? 16 : 10) + digit, INT_MAX);
    }
    // The sign counts only when the digits run to the end of the text.
    if (negative && i == text.size()) {
        value = -value;
    }
    return static_cast<int>(value);
}

VerifyOutcome VerifyCode(std::string_view code, PlaceLookup& places, Date today) {
    // Fixed places rather than texts: batch runs verify millions of codes.
    std::array<char, 16> c;
    c.fill(' ');
    code.substr(0, 16).copy(c.data(), 16);
    VerifyOutcome out;

    out.checkMismatch = c[15] != CheckCharacter(std::string_view(c.data(), 15));
    out.surnameShown = {'.', c[0], '.', c[1], '.', c[2], '.'};
    out.nameShown = {'.', c[3], '.', c[4], '.', c[5], '.'};

    std::array<char, 16> digits = c;
    for (int position : OmocodiaPositions) {
        digits[position - 1] = Desubstitute(c[position - 1], out.hasOmocodia);
    }

    int day = LenientIntRead(std::string_view(digits.data() + 9, 2));
    if (day > 40) {
        out.sex = 'F';
        day -= 40;
    } else if (day > 0) {
        out.sex = 'M';
    }

    // The place as it was named on the birth date the code carries.
    out.placeCode.assign(digits.data() + 11, 4);
    CodeMatch place = places.FindByCode(out.placeCode,
                                        BirthDateForPeriod(digits[6], digits[7], c[8], day, today));
    if (place.rowCount > 0) {
        out.placeFound = true;
        out.municipality = std::move(place.comune);
        out.province = std::move(place.provincia);
    }
    Text dateText;
    AppendTwoCharacters(dateText, day);
    dateText += '/';
    const auto* month = std::find(MonthLetters.begin(), MonthLetters.end(), c[8]);
    if (month != MonthLetters.end()) {
        AppendTwoCharacters(dateText, static_cast<int>(month - MonthLetters.begin()) + 1);
    }
    dateText += '/';
    dateText.append(digits.data() + 6, 2);

    if (ConvertDate(dateText, today.year())) {
        out.dateText = std::move(dateText);
    } else {
        out.dateInvalid = true;
    }

    out.codeError = out.checkMismatch || out.dateInvalid;
    out.omocodiaWarning = out.hasOmocodia && !out.codeError;
    return out;
}

}  // namespace velmoro::rules
