// Surname and name letters, day field, code body and check character.
#include "rules/code_body.h"

#include <algorithm>
#include <array>
#include <string>

#include "rules/code_layout.h"

namespace velmoro::rules {
namespace {

constexpr bool IsUpperLetter(char c) {
    return c >= 'A' && c <= 'Z';
}
constexpr bool IsVowel(char c) {
    return c == 'A' || c == 'E' || c == 'I' || c == 'O' || c == 'U';
}
constexpr bool IsConsonant(char c) {
    return IsUpperLetter(c) && !IsVowel(c);
}

// The first consonants of a text, at most `limit` (4) of them: no triplet
// looks further.
struct Consonants {
    std::array<char, 4> letters{};
    std::size_t count = 0;
};

// Which bytes are consonants and which vowels, so that a letter is taken
// without a branch on what it is: names' letters follow no pattern.
struct LetterKinds {
    std::array<unsigned char, 256> consonant{};
    std::array<unsigned char, 256> vowel{};
};

constexpr LetterKinds MakeLetterKinds() {
    LetterKinds kinds;
    for (int b = 0; b < 256; ++b) {
        kinds.consonant[b] = IsConsonant(static_cast<char>(b)) ? 1 : 0;
        kinds.vowel[b] = IsVowel(static_cast<char>(b)) ? 1 : 0;
    }
    return kinds;
}

constexpr LetterKinds Kinds = MakeLetterKinds();

Consonants FirstConsonants(std::string_view text, std::size_t limit) {
    // Each byte is written at the next free place, which moves on past a
    // consonant only; the count stays in a register.
    Consonants found;
    std::size_t count = 0;
    for (const char c : text) {
        if (count == limit) {
            break;
        }
        found.letters[count] = c;
        count += Kinds.consonant[static_cast<unsigned char>(c)];
    }
    // A byte written past the last consonant is no letter of the result.
    for (std::size_t i = count; i < found.letters.size(); ++i) {
        found.letters[i] = '\0';
    }
    found.count = count;
    return found;
}

using Triplet = std::array<char, 3>;

// The consonants found, then all the vowels when they are too few, then X up
// to three letters; the first three.
Triplet CompleteTriplet(const Consonants& consonants, std::string_view text) {
    Triplet letters = {'X', 'X', 'X'};
    std::size_t count = std::min<std::size_t>(consonants.count, 3);
    std::copy_n(consonants.letters.begin(), count, letters.begin());
    // As FirstConsonants: the next free place moves on past a vowel only,
    // and the X written first stays where no vowel came.
    std::array<char, 4> room = {letters[0], letters[1], letters[2], 'X'};
    for (const char c : text) {
        if (count == 3) {
            break;
        }
        const unsigned char vowel = Kinds.vowel[static_cast<unsigned char>(c)];
        room[count] = vowel != 0 ? c : room[count];
        count += vowel;
    }
    std::copy_n(room.begin(), 3, letters.begin());
    return letters;
}

Triplet SurnameLetters(std::string_view cognome) {
    return CompleteTriplet(FirstConsonants(cognome, 3), cognome);
}

Triplet NameLetters(std::string_view nome) {
    const Consonants consonants = FirstConsonants(nome, 4);
    if (consonants.count >= 4) {
        return {consonants.letters[0], consonants.letters[2], consonants.letters[3]};
    }
    return CompleteTriplet(consonants, nome);
}

Text TextOf(const Triplet& letters) {
    return Text(letters.data(), letters.size());
}

// Appends the day field: the day, plus 40 for a woman, in two digits or more.
void AppendDayField(Text& out, int day, std::string_view sesso) {
    const int value = sesso == "M" ? day : day + 40;
    if (value >= 0 && value < 100) {
        out += static_cast<char>('0' + value / 10);
        out += static_cast<char>('0' + value % 10);
        return;
    }
    out += std::to_string(value);
}

}  // namespace

char MonthLetter(int month) {
    if (month < 1 || month > 12) {
        return '\0';
    }
    return MonthLetters[month - 1];
}

Text SurnameTriplet(std::string_view cognome) {
    return TextOf(SurnameLetters(cognome));
}

Text NameTriplet(std::string_view nome) {
    return TextOf(NameLetters(nome));
}

Text DayField(int day, std::string_view sesso) {
    Text out;
    AppendDayField(out, day, sesso);
    return out;
}

Text ComposeCodeBody(std::string_view cognome, std::string_view nome, std::string_view yearDigits,
                     int month, int day, std::string_view sesso, std::string_view placeCode) {
    Text body;
    ComposeCodeBody(cognome, nome, yearDigits, month, day, sesso, placeCode, body);
    return body;
}

void ComposeCodeBody(std::string_view cognome, std::string_view nome, std::string_view yearDigits,
                     int month, int day, std::string_view sesso, std::string_view placeCode,
                     Text& body) {
    // Written in place: batch runs compose a body for every row.
    const Triplet surname = SurnameLetters(cognome);
    const Triplet name = NameLetters(nome);
    const std::array<char, 6> letters = {surname[0], surname[1], surname[2],
                                         name[0],    name[1],    name[2]};
    body.reserve(letters.size() + yearDigits.size() + 3 + placeCode.size());
    body.assign(letters.data(), letters.size());
    body += yearDigits;
    if (const char letter = MonthLetter(month); letter != '\0') {
        body += letter;
    }
    AppendDayField(body, day, sesso);
    body += placeCode;
}

char CheckCharacter(std::string_view body) {
    int sum = 0;
    const std::size_t length = body.size() < BodyLength ? body.size() : BodyLength;
    if (length == BodyLength) {
        return CheckCharacterOfBody(body.data());
    }
    for (std::size_t i = 0; i < length; ++i) {
        const auto b = static_cast<unsigned char>(body[i]);
        // Position i + 1: odd for an even index.
        sum += i % 2 == 0 ? detail::CheckValues.odd[b] : detail::CheckValues.even[b];
    }
    return static_cast<char>('A' + sum % 26);
}

}  // namespace velmoro::rules
