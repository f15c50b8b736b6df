// Surname and name letters, day field, code body and check character.
#include "rules/code_body.h"

#include <string>

namespace velmoro::rules {
namespace {

bool IsUpperLetter(char c) {
    return c >= 'A' && c <= 'Z';
}
bool IsVowel(char c) {
    return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U';
}
bool IsConsonant(char c) {
    return IsUpperLetter(c) && !IsVowel(c);
}

Text Consonants(std::string_view text) {
    Text out;
    for (char c : text) {
        if (IsConsonant(c)) {
            out += c;
        }
    }
    return out;
}

// Too few consonants: all the vowels follow them, then X up to three letters.
Text CompleteTriplet(Text letters, std::string_view text) {
    if (letters.size() < 3) {
        for (char c : text) {
            if (IsVowel(c)) {
                letters += c;
            }
        }
    }
    while (letters.size() < 3) {
        letters += 'X';
    }
    return letters.substr(0, 3);
}

// Index of a character in both value tables: digits share the letters' places.
int TableIndex(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (IsUpperLetter(c)) {
        return c - 'A';
    }
    return -1;
}

}  // namespace

char MonthLetter(int month) {
    if (month < 1 || month > 12) {
        return '\0';
    }
    return MonthLetters[month - 1];
}

Text SurnameTriplet(std::string_view cognome) {
    return CompleteTriplet(Consonants(cognome), cognome);
}

Text NameTriplet(std::string_view nome) {
    const Text consonants = Consonants(nome);
    if (consonants.size() >= 4) {
        return {consonants[0], consonants[2], consonants[3]};
    }
    return CompleteTriplet(consonants, nome);
}

Text DayField(int day, std::string_view sesso) {
    // A woman's day field is the day plus 40.
    const int value = sesso == "M" ? day : day + 40;
    Text out = std::to_string(value);
    if (value >= 0 && value < 10) {
        out.insert(out.begin(), '0');
    }
    return out;
}

Text ComposeCodeBody(std::string_view cognome, std::string_view nome, std::string_view yearDigits,
                     int month, int day, std::string_view sesso, std::string_view placeCode) {
    Text body = SurnameTriplet(cognome) + NameTriplet(nome);
    body += yearDigits;
    if (const char letter = MonthLetter(month); letter != '\0') {
        body += letter;
    }
    body += DayField(day, sesso);
    body += placeCode;
    return body;
}

char CheckCharacter(std::string_view body) {
    int sum = 0;
    for (std::size_t p = 1; p <= 15 && p <= body.size(); ++p) {
        const int index = TableIndex(body[p - 1]);
        if (index < 0) {
            continue;
        }
        sum += (p % 2 == 1) ? OddPositionValues[index] : EvenPositionValues[index];
    }
    return static_cast<char>('A' + sum % 26);
}

}  // namespace velmoro::rules
