// The tool's inputs turned into the program's texts.
#include "cli/fields.h"

#include <array>
#include <cstdint>
#include <cstring>

#include "cli/output.h"
#include "rules/code_layout.h"
#include "rules/letter_case.h"
#include "rules/name_text.h"
#include "rules/vat_number.h"

namespace velmoro::cli {

namespace {

using rules::CodeLength;

}  // namespace

Encoding EncodingOf(std::string_view bytes) {
    return rules::IsAscii(bytes) || rules::IsUtf8(bytes) ? Encoding::Utf8 : Encoding::Windows1252;
}

void InputText(std::string_view bytes, Encoding encoding, rules::Text& text) {
    if (encoding == Encoding::Windows1252 || rules::IsAscii(bytes)) {
        if (text.size() == bytes.size() && !bytes.empty()) {
            // A batch's dates and sexes are as long as the row's before:
            // overwritten in place, without the general assignment.
            std::memmove(text.data(), bytes.data(), bytes.size());
            return;
        }
        text.assign(bytes);
    } else {
        text = rules::Utf8ToText(bytes);
    }
}

rules::Text InputText(std::string_view bytes, Encoding encoding) {
    rules::Text text;
    InputText(bytes, encoding, text);
    return text;
}

void AppendInputAsUtf8(std::string& out, std::string_view bytes, Encoding encoding) {
    if (encoding == Encoding::Utf8) {
        out.append(bytes);
    } else {
        AppendUtf8(out, bytes);
    }
}

rules::Text NameField(std::string_view bytes, Encoding encoding) {
    return rules::PastedNameField(bytes, encoding == Encoding::Utf8);
}

namespace {

// Codes and bodies are 16 or 15 characters: two words of eight raised at
// once, whatever the first gives; whether every byte is a letter or digit.
bool RaiseCodeWords(const char* bytes, char* raised) {
    std::uint64_t words[2] = {};
    std::memcpy(words, bytes, sizeof words);
    const bool firstRead = rules::RaiseCodeWord(words[0]);
    const bool secondRead = rules::RaiseCodeWord(words[1]);
    std::memcpy(raised, words, sizeof words);
    return firstRead && secondRead;
}

}  // namespace

bool CodeField(std::string_view bytes, rules::Text& code) {
    // The usual cell: sixteen letters and digits, raised at once.
    char raised[CodeLength];
    if (bytes.size() == CodeLength && rules::RaiseCodeBytes(bytes.data(), raised)) {
        code.assign(raised, CodeLength);
        return true;
    }
    if (bytes.size() <= CodeLength && rules::IsAscii(bytes)) {
        // No blanks to drop, only ASCII letters to raise.
        code.assign(bytes);
        code.resize(CodeLength, rules::CodePadding);
        rules::RaiseToUpperCase1252(code);
        return true;
    }
    InputText(bytes, EncodingOf(bytes), code);
    while (code.size() > CodeLength && (code.back() == ' ' || code.back() == '\t')) {
        code.pop_back();
    }
    if (code.size() > CodeLength) {
        return false;
    }
    rules::RaiseToUpperCase1252(code);
    code.resize(CodeLength, rules::CodePadding);
    return true;
}

bool CodeText(std::string_view text, std::size_t length, std::size_t otherLength,
              std::string& code) {
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    if (text.size() != length && (otherLength == 0 || text.size() != otherLength)) {
        return false;
    }
    // A shorter text is padded with a digit.
    if (text.size() > CodeLength) {
        return false;
    }
    char bytes[CodeLength];
    std::memset(bytes, '0', CodeLength);
    std::memcpy(bytes, text.data(), text.size());
    char raised[CodeLength];
    const bool read = RaiseCodeWords(bytes, raised);
    code.assign(raised, text.size());
    return read;
}

rules::Text VatNumberField(std::string_view bytes) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!bytes.empty() && blank(bytes.front())) {
        bytes.remove_prefix(1);
    }
    while (!bytes.empty() && blank(bytes.back())) {
        bytes.remove_suffix(1);
    }
    if (bytes.size() == 13 && (bytes[0] == 'I' || bytes[0] == 'i') &&
        (bytes[1] == 'T' || bytes[1] == 't') && rules::IsElevenDigits(bytes.substr(2))) {
        bytes.remove_prefix(2);
    }
    return rules::Text(bytes);
}

rules::PersonalData PersonFromFields(std::string_view cognome, std::string_view nome,
                                     std::string_view data, std::string_view sesso,
                                     std::string_view comune, Encoding encoding) {
    rules::PersonalData person;
    PersonFromFields(cognome, nome, data, sesso, comune, encoding, person);
    return person;
}

void PersonFromFields(std::string_view cognome, std::string_view nome, std::string_view data,
                      std::string_view sesso, std::string_view comune, Encoding encoding,
                      rules::PersonalData& person) {
    const bool utf8 = encoding == Encoding::Utf8;
    rules::PastedNameField(cognome, utf8, person.cognome);
    rules::PastedNameField(nome, utf8, person.nome);
    InputText(data, encoding, person.datanasc);
    InputText(sesso, encoding, person.sesso);
    rules::RaiseToUpperCase1252(person.sesso);
    rules::PastedNameField(comune, utf8, person.comune);
}

}  // namespace velmoro::cli
