// Surname and name letters, day field, code body and check character.
#include "rules/code_body.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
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

// The consonants found, then all the vowels when they are too few, then X up
// to three letters: the first three, written at `out`. Written byte by byte
// where they are wanted: three letters returned together would be gathered
// into one word and read back before their writes are done.
void PutTriplet(const Consonants& consonants, std::string_view text, char* out) {
    std::size_t count = std::min<std::size_t>(consonants.count, 3);
    std::array<char, 4> room;
    for (std::size_t i = 0; i < room.size(); ++i) {
        room[i] = i < count ? consonants.letters[i] : 'X';
    }
    // As FirstConsonants: the next free place moves on past a vowel only,
    // and the X written first stays where no vowel came.
    for (const char c : text) {
        if (count == 3) {
            break;
        }
        const unsigned char vowel = Kinds.vowel[static_cast<unsigned char>(c)];
        room[count] = vowel != 0 ? c : room[count];
        count += vowel;
    }
    out[0] = room[0];
    out[1] = room[1];
    out[2] = room[2];
}

void PutSurnameLetters(std::string_view cognome, char* out) {
    PutTriplet(FirstConsonants(cognome, 3), cognome, out);
}

void PutNameLetters(std::string_view nome, char* out) {
    const Consonants consonants = FirstConsonants(nome, 4);
    if (consonants.count >= 4) {
        out[0] = consonants.letters[0];
        out[1] = consonants.letters[2];
        out[2] = consonants.letters[3];
        return;
    }
    PutTriplet(consonants, nome, out);
}

// The day field: the day, plus 40 for a woman, in two digits or more.
struct DayDigits {
    std::array<char, 12> digits{};
    std::size_t size = 0;
};

DayDigits DayFieldDigits(int day, std::string_view sesso) {
    const int value = sesso == "M" ? day : day + 40;
    DayDigits field;
    if (value >= 0 && value < 100) {
        field.digits[0] = static_cast<char>('0' + value / 10);
        field.digits[1] = static_cast<char>('0' + value % 10);
        field.size = 2;
        return field;
    }
    char* const begin = field.digits.data();
    field.size = static_cast<std::size_t>(
        std::to_chars(begin, begin + field.digits.size(), value).ptr - begin);
    return field;
}

// Copies `bytes` to `out`; the place after them. The usual pieces, a year
// or a day of two digits and a place code of four characters, by one move
// each rather than a library call.
char* Put(char* out, std::string_view bytes) {
    switch (bytes.size()) {
        case 2:
            std::memcpy(out, bytes.data(), 2);
            break;
        case 3:
            std::memcpy(out, bytes.data(), 3);
            break;
        case 4:
            std::memcpy(out, bytes.data(), 4);
            break;
        default:
            std::copy(bytes.begin(), bytes.end(), out);
    }
    return out + bytes.size();
}

}  // namespace

char MonthLetter(int month) {
    if (month < 1 || month > 12) {
        return '\0';
    }
    return MonthLetters[month - 1];
}

Text SurnameTriplet(std::string_view cognome) {
    char letters[3];
    PutSurnameLetters(cognome, letters);
    return Text(letters, sizeof letters);
}

Text NameTriplet(std::string_view nome) {
    char letters[3];
    PutNameLetters(nome, letters);
    return Text(letters, sizeof letters);
}

Text DayField(int day, std::string_view sesso) {
    const DayDigits field = DayFieldDigits(day, sesso);
    return Text(field.digits.data(), field.size);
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
    // Written in place and at once: batch runs compose a body for every row.
    const char letter = MonthLetter(month);
    const DayDigits dayField = DayFieldDigits(day, sesso);
    const std::size_t size =
        6 + yearDigits.size() + (letter != '\0' ? 1 : 0) + dayField.size + placeCode.size();
    const auto write = [&](char* out) {
        PutSurnameLetters(cognome, out);
        PutNameLetters(nome, out + 3);
        out = Put(out + 6, yearDigits);
        if (letter != '\0') {
            *out++ = letter;
        }
        out = Put(out, std::string_view(dayField.digits.data(), dayField.size));
        Put(out, placeCode);
    };
    // The usual body, 15 characters, is written beside the text and copied
    // in once; a longer one, of pieces longer than a code's, in the text.
    std::array<char, 32> room;
    if (size <= room.size()) {
        write(room.data());
        body.assign(room.data(), size);
    } else {
        body.resize(size);
        write(body.data());
    }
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
