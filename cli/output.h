// Texts that velmoro-cli writes: JSON, summaries of a verification, field lists.
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "rules/compute.h"
#include "rules/verify.h"

namespace velmoro::cli {

// Appends the program's Windows-1252 text as UTF-8.
void AppendUtf8(std::string& out, std::string_view text);

// Appends the text as a JSON string, quoted and escaped, in UTF-8.
void AppendJsonString(std::string& out, std::string_view text);

// Appends the outcome as one JSON object, without a line end.
void AppendJson(std::string& out, const rules::VerifyOutcome& outcome);

// Appends one line (without its end) for a code of a batch:
// code;esito;sesso;data;codice del comune;comune;provincia
// where esito is "corretto", "omocodia" or "errato".
void AppendSummaryLine(std::string& out, std::string_view code,
                       const rules::VerifyOutcome& outcome);

// The readable summary of one verification, several lines, in UTF-8.
std::string Summary(std::string_view code, const rules::VerifyOutcome& outcome);

// "campi non validi: " and the names of the invalid fields, joined by ", ".
std::string InvalidFieldsMessage(const std::set<rules::PersonalField>& fields);

// The message of a birthplace the register does not hold, in UTF-8.
std::string PlaceNotFoundMessage(std::string_view comune);

// The message of a birthplace that several places carried on the birth
// date, in UTF-8.
std::string PlaceAmbiguousMessage();

// The message of a birthplace name that was no place on the birth date, with
// the periods in which it was one, in UTF-8.
std::string PlaceNotValidOnDateMessage(const rules::PersonalData& person,
                                       const rules::ComputeOutcome& outcome);

}  // namespace velmoro::cli
