// Texts that velmoro-cli writes: JSON, summaries of a verification, field lists.
#include "cli/output.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#include "cli/csv.h"
#include "rules/birth_date.h"
#include "rules/code_layout.h"
#include "rules/letter_case.h"
#include "rules/messages.h"
#include "rules/text.h"

namespace velmoro::cli {

namespace {

// UTF-8 of every Windows-1252 byte, built once.
struct Utf8Table {
    std::array<std::array<char, 3>, 256> bytes{};
    std::array<unsigned char, 256> length{};

    Utf8Table() {
        for (int b = 0; b < 256; ++b) {
            const char32_t cp = rules::CodePoint1252(static_cast<unsigned char>(b));
            auto& out = bytes[b];
            if (cp < 0x80) {
                out[0] = static_cast<char>(cp);
                length[b] = 1;
            } else if (cp < 0x800) {
                out[0] = static_cast<char>(0xC0 | (cp >> 6));
                out[1] = static_cast<char>(0x80 | (cp & 0x3F));
                length[b] = 2;
            } else {
                out[0] = static_cast<char>(0xE0 | (cp >> 12));
                out[1] = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
                out[2] = static_cast<char>(0x80 | (cp & 0x3F));
                length[b] = 3;
            }
        }
    }
};

const Utf8Table& Table() {
    static const Utf8Table table;
    return table;
}

void AppendBool(std::string& out, std::string_view key, bool value, bool last = false) {
    out += '"';
    out += key;
    out += "\":";
    out += value ? "true" : "false";
    if (!last) {
        out += ',';
    }
}

std::string Utf8(std::string_view text) {
    std::string out;
    AppendUtf8(out, text);
    return out;
}

// Whether a text of the program is a cell written as it is: ASCII (so the
// same in UTF-8) that the one writer leaves unquoted. Nearly every text is
// printable ASCII without the separator or a quote, told by one quick pass;
// any other is left to the two decisions.
bool IsPlainCell(std::string_view text, char separator) {
    return csv::PrintablePlainText(text, separator) ||
           (rules::IsAscii(text) && !csv::NeedsQuotes(text, separator));
}

}  // namespace

void AppendUtf8(std::string& out, std::string_view text) {
    const Utf8Table& table = Table();
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80) {
            out += c;
        } else {
            out.append(table.bytes[b].data(), table.length[b]);
        }
    }
}

void AppendJsonString(std::string& out, std::string_view text) {
    constexpr char hex[] = "0123456789abcdef";
    const Utf8Table& table = Table();
    out += '"';
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b == '"' || b == '\\') {
            out += '\\';
            out += c;
        } else if (b < 0x20) {
            out += "\\u00";
            out += hex[b >> 4];
            out += hex[b & 0x0F];
        } else if (b < 0x80) {
            out += c;
        } else {
            out.append(table.bytes[b].data(), table.length[b]);
        }
    }
    out += '"';
}

void AppendJsonText(std::string& out, std::string_view key, std::string_view value) {
    out += '"';
    out += key;
    out += "\":";
    AppendJsonString(out, value);
    out += ',';
}

void AppendJsonDate(std::string& out, const std::optional<rules::Date>& date) {
    out += "\"birthDate\":";
    if (date) {
        out += '"';
        out += rules::IsoDate(*date);
        out += '"';
    } else {
        out += "null";
    }
    out += ',';
}

void AppendJsonRowFailure(std::string& out, std::size_t row, std::string_view input,
                          std::string_view error) {
    out += "{\"row\":";
    out += std::to_string(row);
    out += ',';
    AppendJsonText(out, "input", input);
    out += "\"code\":null,\"birthDate\":null,";
    out += "\"error\":";
    AppendJsonString(out, rules::Utf8ToText(error));
    out += '}';
}

void AppendJson(std::string& out, std::string_view code, const rules::VerifyOutcome& outcome) {
    out += '{';
    AppendJsonText(out, "code", code);
    AppendBool(out, "checkMismatch", outcome.checkMismatch);
    AppendJsonText(out, "surnameShown", outcome.surnameShown);
    AppendJsonText(out, "nameShown", outcome.nameShown);
    AppendJsonText(out, "placeCode", outcome.placeCode);
    AppendBool(out, "placeFound", outcome.placeFound);
    AppendJsonText(out, "municipality", outcome.municipality);
    AppendJsonText(out, "province", outcome.province);
    AppendJsonText(out, "sex", outcome.sex);
    AppendJsonText(out, "dateText", outcome.dateText);
    AppendJsonDate(out, outcome.birthDate);
    AppendBool(out, "dateInvalid", outcome.dateInvalid);
    AppendBool(out, "hasOmocodia", outcome.hasOmocodia);
    AppendBool(out, "codeError", outcome.codeError);
    AppendBool(out, "omocodiaWarning", outcome.omocodiaWarning);
    AppendJsonFormal(out, outcome.formal);
    out += '}';
}

void AppendJsonFormal(std::string& out, const rules::FormalCheck& check) {
    out += "\"formal\":";
    if (check.Passes()) {
        out += "{\"passes\":true}";
        return;
    }
    out += "{\"passes\":false,\"position\":";
    out += std::to_string(check.position);
    out += ",\"lastPosition\":";
    out += std::to_string(check.lastPosition);
    out += ",\"reason\":";
    AppendJsonString(out, rules::Utf8ToText(rules::FormalFaultText(check.fault)));
    out += '}';
}

void AppendTextCell(std::string& out, std::string_view text, char separator) {
    if (IsPlainCell(text, separator)) {
        out.append(text);
        return;
    }
    std::string cell;
    AppendUtf8(cell, text);
    csv::AppendCell(out, cell, separator);
}

void AppendPlaceCells(std::string& out, std::string_view comune, std::string_view provincia,
                      char separator) {
    AppendTextCell(out, comune, separator);
    out += separator;
    AppendTextCell(out, provincia, separator);
}

void AppendSummaryLine(std::string& out, const rules::CodeReading& reading,
                       std::string_view placeCells, char separator) {
    const std::string_view code(reading.code.data(), reading.code.size());
    const std::string_view verdict = CodeVerdict(reading);
    const std::string_view sex(&reading.sex, reading.sex == '\0' ? 0 : 1);
    const std::string_view date = reading.DateText();
    const std::string_view placeCode = reading.PlaceCode();
    static_assert(sizeof reading.code == rules::CodeLength && sizeof reading.dateText == 8 &&
                  sizeof reading.placeCode == rules::CodeLayout::Place.length);
    const char* const dateBytes = date.empty() ? "        " : reading.dateText.data();
    // A code of ASCII letters and digits gives cells of letters, digits, '/',
    // '-' and blanks (the date, its place's code, the sex): plain for a
    // separator that is none of them, as nearly every code is.
    char raised[rules::CodeLength];
    const bool codeCells =
        rules::RaiseCodeBytes(code.data(), raised) && PlainCodeSeparator(separator);
    if (!codeCells && (!csv::PrintablePlain<8>(code.data(), separator) ||
                       !csv::PrintablePlain<8>(code.data() + 8, separator) ||
                       !csv::PrintablePlain<8>(dateBytes, separator) ||
                       !csv::PrintablePlain<4>(placeCode.data(), separator) ||
                       (!sex.empty() && !csv::PrintablePlain<1>(sex.data(), separator)))) {
        // Some cell may need quotes or UTF-8: each is judged on its own.
        for (const std::string_view text : {code, verdict, sex, date, placeCode}) {
            AppendTextCell(out, text, separator);
            out += separator;
        }
        out += placeCells;
        return;
    }
    // Every cell as it is, written in place.
    char line[PlainLineRoom + 192];
    const bool inLine = placeCells.size() <= sizeof line - PlainLineRoom;
    const std::size_t at = out.size();
    if (!inLine) {
        out.resize(at + PlainLineRoom + placeCells.size());
    }
    char* const start = inLine ? line : out.data() + at;
    char* const end = WritePlainSummaryLine(start, reading, placeCells, separator);
    if (inLine) {
        out.append(line, static_cast<std::size_t>(end - line));
    } else {
        out.resize(at + static_cast<std::size_t>(end - start));
    }
}

namespace {

std::string NumericVerdict(const rules::NumericCodeCheck& check) {
    if (check.IsValidCode()) {
        return "corretto (" + std::string(rules::NumericCodeKindText(check.kind)) + ')';
    }
    std::string verdict = "errato";
    if (!check.checkDigitRight) {
        verdict += ", cifra di controllo sbagliata";
    }
    if (!check.numberValid) {
        verdict += ", numero 0000000 mai valido";
    }
    return verdict;
}

}  // namespace

std::string NumericSummary(std::string_view code, const rules::NumericCodeCheck& check) {
    std::string out = "Codice fiscale:   " + Utf8(code);
    if (!check.IsValidCode()) {
        out += rules::CodeErrorSuffix;
    }
    out += "\nEsito:            " + NumericVerdict(check);
    out += "\nTipo:             " + rules::NumericCodeTypeText(check);
    out += '\n';
    return out;
}

void AppendNumericJson(std::string& out, std::string_view code,
                       const rules::NumericCodeCheck& check) {
    out += '{';
    AppendJsonText(out, "code", code);
    AppendBool(out, "numeric", true);
    AppendBool(out, "checkDigitRight", check.checkDigitRight);
    AppendBool(out, "numberValid", check.numberValid);
    AppendJsonText(out, "office", code.substr(7, 3));
    AppendJsonText(out, "kind", rules::NumericCodeKindText(check.kind));
    AppendBool(out, "codeError", !check.IsValidCode(), true);
    out += '}';
}

void AppendNumericSummaryLine(std::string& out, std::string_view code,
                              const rules::NumericCodeCheck& check, char separator) {
    AppendTextCell(out, code, separator);
    out += separator;
    AppendTextCell(out, check.IsValidCode() ? NumericVerdict(check) : "errato", separator);
    for (int cell = 0; cell < 5; ++cell) {
        out += separator;
    }
}

std::string Summary(std::string_view code, const rules::VerifyOutcome& outcome) {
    std::string out = "Codice fiscale:   " + Utf8(code);
    if (outcome.codeError) {
        out += rules::CodeErrorSuffix;
    }
    out += "\nEsito:            " + rules::VerdictText(outcome);
    out += "\nFormale:          " + rules::FormalCheckText(outcome.formal);
    out += "\nCognome:          " + Utf8(outcome.surnameShown);
    out += "\nNome:             " + Utf8(outcome.nameShown);
    out += "\nSesso:            " + (outcome.sex.empty() ? "non determinabile" : Utf8(outcome.sex));
    out += "\nData di nascita:  " + (outcome.dateInvalid ? "non valida" : Utf8(outcome.dateText));
    out += "\nCodice catastale: " + Utf8(outcome.placeCode);
    if (outcome.placeFound) {
        out += "\nComune:           " + Utf8(outcome.municipality);
        out += "\nProvincia:        " + Utf8(outcome.province);
    } else {
        out += "\nComune:           non presente nell'archivio";
    }
    out += '\n';
    if (outcome.omocodiaWarning) {
        out += '\n';
        for (const std::string_view line : rules::OmocodiaNoticeLines) {
            out += line;
        }
        out += '\n';
    }
    // Names of the data file and the code as given: nothing in them acts on
    // the terminal.
    return rules::ShownText(out);
}

std::string InvalidFieldsMessage(const std::set<rules::PersonalField>& fields) {
    std::string message = "campi non validi: ";
    bool first = true;
    for (const rules::PersonalField field : fields) {
        if (!first) {
            message += ", ";
        }
        message += rules::FieldName(field);
        first = false;
    }
    return message;
}

std::string PlaceNotValidOnDateMessage(const rules::PersonalData& person,
                                       const rules::ComputeOutcome& outcome) {
    return rules::PlaceNotValidOnDateMessage(person.comune, person.datanasc, outcome.placePeriods,
                                             outcome.placeRefusal);
}

std::string ComputeFailureText(const rules::PersonalData& person,
                               const rules::ComputeOutcome& outcome) {
    switch (outcome.status) {
        case rules::ComputeStatus::InvalidInput:
            return InvalidFieldsMessage(outcome.invalidInputs);
        case rules::ComputeStatus::PlaceNotFound:
            return "comune non trovato nell'archivio";
        case rules::ComputeStatus::PlaceAmbiguous: {
            // One cell, one line: the names to type follow the message.
            std::string text = rules::PlaceAmbiguousText(outcome.placeChoices);
            std::replace(text.begin(), text.end(), '\n', ' ');
            return text;
        }
        case rules::ComputeStatus::PlaceNotValidOnDate:
            return PlaceNotValidOnDateMessage(person, outcome);
        case rules::ComputeStatus::Computed:
            break;
    }
    return {};
}

std::string PlaceNotFoundMessage(std::string_view comune) {
    return "comune non trovato nell'archivio: " + Utf8(comune);
}

}  // namespace velmoro::cli
