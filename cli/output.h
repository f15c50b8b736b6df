// Texts that velmoro-cli writes: JSON, summaries of a verification, field lists.
#pragma once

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
