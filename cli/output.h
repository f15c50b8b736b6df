// Texts that velmoro-cli writes: JSON, summaries of a verification, field lists.
#pragma once

#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "rules/compute.h"
#include "rules/dates.h"
#include "rules/messages.h"
#include "rules/vat_number.h"
#include "rules/verify.h"

namespace velmoro::cli {

// Appends the program's Windows-1252 text as UTF-8.
void AppendUtf8(std::string& out, std::string_view text);

// Appends the text as a JSON string, quoted and escaped, in UTF-8.
void AppendJsonString(std::string& out, std::string_view text);

// Appends "key": and the text as a JSON string, with a comma after it.
void AppendJsonText(std::string& out, std::string_view key, std::string_view text);

// Appends "birthDate": and the date as YYYY-MM-DD, or null, with a comma after it.
void AppendJsonDate(std::string& out, const std::optional<rules::Date>& date);

// Appends the verification of `code` (16 characters, as judged) as one JSON
// object, without a line end: the code, every field of the outcome and the
// birth date in full.
void AppendJson(std::string& out, std::string_view code, const rules::VerifyOutcome& outcome);

// Appends "formal": and the Agenzia's formal check as an object:
// {"passes":true}, or {"passes":false,"position":4,"lastPosition":4,"reason":"..."}.
void AppendJsonFormal(std::string& out, const rules::FormalCheck& check);

// Appends the object of an input row that could not be read:
// {"row":N,"input":"...","code":null,"birthDate":null,"error":"..."}.
void AppendJsonRowFailure(std::string& out, std::size_t row, std::string_view input,
                          std::string_view error);

// Appends the program's text as a CSV cell, in UTF-8, quoted where it needs it.
void AppendTextCell(std::string& out, std::string_view text, char separator);

// Appends the cells comune and provincia of a place, joined by the separator,
// as AppendTextCell writes them.
void AppendPlaceCells(std::string& out, std::string_view comune, std::string_view provincia,
                      char separator);

// Appends one line (without its end) for a code of a batch:
// code;esito;sesso;data;codice del comune;comune;provincia
// where esito is "corretto", "omocodia" or "errato" (a code failing the
// Agenzia's formal check included); the cells in UTF-8,
// joined by the separator and quoted where they need it. `placeCells` holds
// the last two cells as AppendPlaceCells gives them, or the separator alone
// when the register lacks the place.
void AppendSummaryLine(std::string& out, const rules::CodeReading& reading,
                       std::string_view placeCells, char separator);

// The verdict of a batch's line for a code: "errato", "omocodia" or
// "corretto". A code that fails the Agenzia's formal check is wrong for the
// tool too.
inline std::string_view CodeVerdict(const rules::CodeReading& reading) {
    if (reading.codeError || !reading.formal.Passes()) {
        return "errato";
    }
    return reading.omocodiaWarning ? "omocodia" : "corretto";
}

// Whether the separator leaves plain every cell that a code of ASCII letters
// and digits gives (letters, digits, '/', '-' and blanks: the code, the date,
// its place's code, the sex).
constexpr bool PlainCodeSeparator(char separator) {
    const auto folded = static_cast<unsigned char>(separator | 0x20);
    return !(folded >= 'a' && folded <= 'z') && !(separator >= '0' && separator <= '9') &&
           separator != '/' && separator != '-' && separator != ' ';
}

// The bytes WritePlainSummaryLine may write beyond the place's cells.
inline constexpr std::size_t PlainLineRoom = 64;

// The line AppendSummaryLine appends when none of the code's cells needs
// quotes or UTF-8 (as for a code of ASCII capitals and digits with a
// separator for which PlainCodeSeparator holds), written at `p`: its end. It writes at most
// PlainLineRoom bytes besides the place's cells (the fixed-length copies run over and are written
// over after). Inline, for batch verification.
inline char* WritePlainSummaryLine(char* p, const rules::CodeReading& reading,
                                   std::string_view placeCells, char separator) {
    const std::string_view verdict = CodeVerdict(reading);
    std::memcpy(p, reading.code.data(), rules::CodeLength);
    p += rules::CodeLength;
    *p++ = separator;
    // Each verdict padded to eight bytes, copied whole.
    std::memcpy(p, verdict.size() < 8 ? "errato  " : verdict.data(), 8);
    p += verdict.size();
    *p++ = separator;
    *p = reading.sex;
    p += reading.sex == '\0' ? 0 : 1;
    *p++ = separator;
    std::memcpy(p, reading.dateText.data(), 8);
    p += reading.dateLength;
    *p++ = separator;
    std::memcpy(p, reading.placeCode.data(), 4);
    p += 4;
    *p++ = separator;
    // The cells by two copies of a fixed size that overlap in the middle, as
    // nearly every place's cells are 8 to 32 bytes, with no call.
    const std::size_t n = placeCells.size();
    const char* const from = placeCells.data();
    if (n >= 16 && n <= 32) {
        std::memcpy(p, from, 16);
        std::memcpy(p + n - 16, from + n - 16, 16);
    } else if (n >= 8 && n < 16) {
        std::memcpy(p, from, 8);
        std::memcpy(p + n - 8, from + n - 8, 8);
    } else {
        std::memcpy(p, from, n);
    }
    return p + n;
}

// A numeric fiscal code of 11 digits: the readable summary (several lines, in
// UTF-8), its JSON object (without a line end), and its line of a batch,
// code;esito;;;;; where esito is "corretto (partita IVA / codice di un ente)",
// "corretto (codice provvisorio)" or "errato".
std::string NumericSummary(std::string_view code, const rules::NumericCodeCheck& check);
void AppendNumericJson(std::string& out, std::string_view code,
                       const rules::NumericCodeCheck& check);
void AppendNumericSummaryLine(std::string& out, std::string_view code,
                              const rules::NumericCodeCheck& check, char separator);

// The readable summary of one verification, several lines, in UTF-8.
std::string Summary(std::string_view code, const rules::VerifyOutcome& outcome);

// "campi non validi: " and the names of the invalid fields, joined by ", ".
std::string InvalidFieldsMessage(const std::set<rules::PersonalField>& fields);

// The message of a birthplace the register does not hold, in UTF-8.
std::string PlaceNotFoundMessage(std::string_view comune);

// What a batch row gets for a computation of the person that failed, in UTF-8.
std::string ComputeFailureText(const rules::PersonalData& person,
                               const rules::ComputeOutcome& outcome);

// The message of a birthplace name that was no place on the person's birth
// date, with the periods in which it was one, in UTF-8.
std::string PlaceNotValidOnDateMessage(const rules::PersonalData& person,
                                       const rules::ComputeOutcome& outcome);

using rules::PlaceAmbiguousMessage;

}  // namespace velmoro::cli
