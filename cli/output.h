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

// The bytes WritePlainSummaryLine and WritePlainCodeLine may write besides
// the place's cells: the line's 42 bytes before them, a padded copy of 32
// and a line end.
inline constexpr std::size_t PlainLineRoom = 96;

// The bytes a place's cells may be read beyond their end by
// WritePlainCodeLine: a run's cells lie in a pool padded so.
inline constexpr std::size_t PaddedCellsBytes = 32;

namespace detail {
// The one plain line of a code: its 16 characters, its verdict (a text of
// at most eight bytes), its sex ('\0' for none), its date (`dateLength`
// of the eight bytes at `date`), its place's four characters and the cells,
// each followed by the separator but the last. `padded` says that the cells
// may be read PaddedCellsBytes beyond their start, so that they are copied
// with no branch on their length. Inline, for batch verification.
inline char* WriteSummaryCells(char* p, const char* code, const char* verdict8,
                               std::size_t verdictLength, char sex, const char* date,
                               std::size_t dateLength, const char* placeCode,
                               std::string_view placeCells, char separator, bool padded) {
    std::memcpy(p, code, rules::CodeLength);
    p += rules::CodeLength;
    *p++ = separator;
    std::memcpy(p, verdict8, 8);
    p += verdictLength;
    *p++ = separator;
    *p = sex;
    p += sex == '\0' ? 0 : 1;
    *p++ = separator;
    std::memcpy(p, date, 8);
    p += dateLength;
    *p++ = separator;
    std::memcpy(p, placeCode, 4);
    p += 4;
    *p++ = separator;
    const std::size_t n = placeCells.size();
    const char* const from = placeCells.data();
    if (padded) {
        // Nearly every place's cells take at most 32 bytes.
        std::memcpy(p, from, PaddedCellsBytes);
        if (n > PaddedCellsBytes) [[unlikely]] {
            std::memcpy(p + PaddedCellsBytes, from + PaddedCellsBytes, n - PaddedCellsBytes);
        }
    } else if (n >= 16 && n <= 32) {
        // Two copies of a fixed size that overlap in the middle, with no call.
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
}  // namespace detail

// The line AppendSummaryLine appends when none of the code's cells needs
// quotes or UTF-8 (as for a code of ASCII capitals and digits with a
// separator for which PlainCodeSeparator holds), written at `p`: its end. It writes at most
// PlainLineRoom bytes besides the place's cells (the fixed-length copies run over and are written
// over after). Inline, for batch verification.
inline char* WritePlainSummaryLine(char* p, const rules::CodeReading& reading,
                                   std::string_view placeCells, char separator) {
    const std::string_view verdict = CodeVerdict(reading);
    // Each verdict padded to eight bytes, copied whole.
    return detail::WriteSummaryCells(
        p, reading.code.data(), verdict.size() < 8 ? "errato  " : verdict.data(), verdict.size(),
        reading.sex, reading.dateText.data(), reading.dateLength, reading.placeCode.data(),
        placeCells, separator, false);
}

// The same line for the 16 characters at `code` read as `plain`
// (rules::CodeReader::ReadPlainCode), its place's cells padded
// (PaddedCellsBytes): as WritePlainSummaryLine writes it for the code's
// reading. Inline, for batch verification.
inline char* WritePlainCodeLine(char* p, const char* code, const rules::PlainCode& plain,
                                std::string_view placeCells, char separator) {
    return detail::WriteSummaryCells(p, code, plain.checkMismatch ? "errato  " : "corretto",
                                     plain.checkMismatch ? 6 : 8, plain.sex, plain.dateText.data(),
                                     plain.dateText.size(), code + rules::CodeLayout::Place.offset,
                                     placeCells, separator, true);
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
