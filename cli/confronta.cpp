// confronta: whether the code each person declared belongs to their data.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch.h"
#include "cli/command.h"
#include "cli/csv.h"
#include "cli/fields.h"
#include "cli/output.h"
#include "register/loaded_register.h"
#include "rules/code_layout.h"
#include "rules/compare.h"
#include "rules/compute.h"
#include "rules/messages.h"

namespace velmoro::cli {

namespace {

constexpr std::size_t FieldCount = 6;
using rules::CodeLength;

// The result of one row: the computed code and the verdict, or a failure.
struct RowResult {
    std::string_view computed;  // the outcome's code; empty when the computation failed
    std::optional<rules::CodeComparison> comparison;
    rules::Text declaredPlace;  // name of the declared code's place, when comune differs
    bool declaredPlaceFound = false;
    std::string failure;  // UTF-8, when the row has no verdict
};

std::string_view VerdictName(rules::CodeVerdict verdict) {
    switch (verdict) {
        case rules::CodeVerdict::Same:
            return "coincide";
        case rules::CodeVerdict::Omocodia:
            return "omocodia";
        case rules::CodeVerdict::Different:
            return "diverso";
    }
    return "";
}

// The reading that made the declared code agree, or empty for the fields' own.
std::string_view ReadingName(const rules::CodeComparison& comparison) {
    const bool name = comparison.otherNameReading;
    switch (comparison.state) {
        case rules::StateReading::Successor:
            return name ? "altra lettura del nome, stato successore" : "stato successore";
        case rules::StateReading::OfThen:
            return name ? "altra lettura del nome, stato di allora" : "stato di allora";
        case rules::StateReading::None:
            break;
    }
    return name ? "altra lettura del nome" : "";
}

// Appends the verdict of a declared code that agrees: "coincide" or
// "omocodia", and the reading in brackets when it is not the fields' own.
void AppendAgreement(std::string& out, const rules::CodeComparison& comparison) {
    out += VerdictName(comparison.verdict);
    if (const std::string_view reading = ReadingName(comparison); !reading.empty()) {
        out += " (";
        out += reading;
        out += ')';
    }
}

// A name cell as code points, for the other readings of its letters.
std::u32string CodePointsOf(std::string_view cell, Encoding encoding) {
    return encoding == Encoding::Utf8 ? rules::Utf8ToCodePoints(cell)
                                      : rules::TextToCodePoints(cell);
}

// The verdict cell, written into `text`: "coincide", "omocodia" or "diverso: "
// and the parts, in UTF-8.
const std::string& VerdictText(const RowResult& result, std::string& text) {
    text.assign(VerdictName(result.comparison->verdict));
    if (result.comparison->verdict != rules::CodeVerdict::Different) {
        return text;
    }
    text += ": ";
    bool first = true;
    if (!result.comparison->formal.Passes()) {
        // Refused by the Agenzia's systems, whatever else agrees.
        text += "controllo formale (";
        text += rules::FormalCheckText(result.comparison->formal)
                    .substr(std::string_view("errato, ").size());
        text += ')';
        first = false;
    }
    for (int part = 0; part < rules::CodePartCount; ++part) {
        if (!result.comparison->differs[part]) {
            continue;
        }
        if (!first) {
            text += ", ";
        }
        first = false;
        text += rules::PartName(static_cast<rules::CodePart>(part));
        if (static_cast<rules::CodePart>(part) == rules::CodePart::comune) {
            text += " (";
            if (result.declaredPlaceFound) {
                AppendUtf8(text, result.declaredPlace);
            } else {
                AppendUtf8(text, result.comparison->declaredPlaceCode);
                text += " non presente nell'archivio";
            }
            text += ')';
        }
    }
    return text;
}

// A row without a verdict carries its `input`, the row as it stands.
void AppendJsonRow(std::string& out, std::size_t row, std::string_view input,
                   const rules::Text& declared, bool codeRead,
                   const std::optional<rules::Date>& birthDate, const RowResult& result) {
    out += "{\"row\":";
    out += std::to_string(row);
    if (!result.comparison) {
        out += ",\"input\":";
        AppendJsonString(out, input);
    }
    out += ",\"code\":";
    if (codeRead) {
        AppendJsonString(out, declared);
    } else {
        out += "null";
    }
    out += ',';
    AppendJsonDate(out, birthDate);
    if (!result.comparison) {
        out += "\"error\":";
        AppendJsonString(out, rules::Utf8ToText(result.failure));
        out += '}';
        return;
    }
    AppendJsonText(out, "computedCode", result.computed);
    AppendJsonText(out, "verdict", VerdictName(result.comparison->verdict));
    out += "\"reading\":";
    if (const std::string_view reading = ReadingName(*result.comparison); !reading.empty()) {
        AppendJsonString(out, reading);
    } else {
        out += "null";
    }
    out += ',';
    AppendJsonFormal(out, result.comparison->formal);
    out += ',';
    out += "\"parts\":[";
    bool first = true;
    for (int part = 0; part < rules::CodePartCount; ++part) {
        if (result.comparison->differs[part]) {
            out += first ? "" : ",";
            first = false;
            AppendJsonString(out, rules::PartName(static_cast<rules::CodePart>(part)));
        }
    }
    out += "],\"declaredPlace\":";
    if (result.comparison->Differs(rules::CodePart::comune) && result.declaredPlaceFound) {
        AppendJsonString(out, result.declaredPlace);
    } else {
        out += "null";
    }
    out += '}';
}

// Computes the person's code and sets the declared one against it.
void CompareRow(const rules::PersonalData& person, const std::vector<std::string_view>& cells,
                Encoding encoding, const rules::Text& declared, bool codeRead,
                registry::LoadedRegister& places, rules::Date today,
                std::optional<rules::Date>& birthDate, rules::ComputeOutcome& outcome,
                rules::NameMatch& match, RowResult& result) {
    rules::ComputeCodeOfRow(person, places, today, outcome, match);
    birthDate = outcome.birthDate;
    if (outcome.status != rules::ComputeStatus::Computed) {
        result.failure = ComputeFailureText(person, outcome);
        return;
    }
    if (!codeRead) {
        result.failure = "codice dichiarato non valido: servono 16 caratteri";
        return;
    }
    result.computed = outcome.code;
    result.comparison = rules::CompareCodes(declared, outcome.code);
    if (rules::MayHaveSecondReading(*result.comparison, outcome.code)) {
        // The readings of the names and the birthplace that real codes show.
        rules::CompareSecondReadings(
            *result.comparison, declared, outcome.code, CodePointsOf(cells[0], encoding),
            CodePointsOf(cells[1], encoding), birthDate.value_or(today), places);
    }
    if (result.comparison->Differs(rules::CodePart::comune)) {
        // The declared place as it was named on the person's birth date.
        const rules::CodeMatch match =
            places.FindByCode(result.comparison->declaredPlaceCode, birthDate.value_or(today));
        result.declaredPlaceFound = match.rowCount > 0;
        result.declaredPlace = match.comune;
    }
}

}  // namespace

int RunConfronta(Context& context) {
    const std::string& name = *context.request.csvFile;
    std::FILE* input = context.OpenInput(name);
    if (input == nullptr) {
        return InputUnreadable;
    }
    const InputCloser closer(input, context.environment.in);
    registry::LoadedRegister places(context.DataFile());
    LaterThanTheRegister later(places.NewestChange());
    const bool json = context.request.json;
    const rules::Date today = context.environment.today;

    RecordReader reader(input);
    RecordReader::Record record;
    std::string scratch;
    rules::Text declared;
    // Reused, so that their texts keep their room.
    RowResult result;
    rules::PersonalData person;
    rules::ComputeOutcome outcome;
    rules::NameMatch match;
    std::string verdict;
    bool first = true;
    bool anyOther = false;
    // The cells of a row too long to keep: as many as the header has.
    std::size_t width = FieldCount;
    while (reader.Next(record)) {
        const char separator = reader.Separator();
        std::string& out = context.out.Buffer();
        if (first && reader.HadByteOrderMark() && !json) {
            out += ByteOrderMark;
        }
        const bool header = first;
        first = false;
        result.computed = {};
        result.comparison.reset();
        result.declaredPlace.clear();
        result.declaredPlaceFound = false;
        result.failure.clear();
        bool codeRead = false;
        std::optional<rules::Date> birthDate;
        DropEmptyCellsAfter(record.cells, FieldCount);
        PrefetchPlace(places, record, FieldCount);
        const std::vector<std::string_view>& cells = record.cells;
        if (header && IsHeaderRow(record)) {
            width = cells.size();
            if (!json) {
                constexpr std::string_view resultColumns[] = {"codice calcolato", "esito"};
                AppendHeaderRow(out, record, separator, resultColumns, reader.LineEnd(), scratch);
                context.out.Written();
            }
            continue;
        }
        if (record.tooLong) {
            result.failure = "riga non leggibile: troppo lunga";
        } else if (cells.size() != FieldCount) {
            result.failure =
                "riga non leggibile: servono 6 campi, ce ne sono " + std::to_string(cells.size());
        } else {
            PersonFromFields(cells[0], cells[1], cells[2], cells[3], cells[4], record.encoding,
                             person);
            codeRead =
                CodeField(cells[5], declared) && declared.find_last_not_of(' ') == CodeLength - 1;
            result.failure = ControlCharacterFailure(record, separator);
            if (result.failure.empty()) {
                CompareRow(person, cells, record.encoding, declared, codeRead, places, today,
                           birthDate, outcome, match, result);
                later.Note(birthDate, record.line);
            }
        }
        const bool agrees =
            result.comparison && result.comparison->verdict != rules::CodeVerdict::Different;
        anyOther = anyOther || !agrees;
        if (json) {
            AppendJsonRow(out, record.line, result.comparison ? rules::Text() : RecordInput(record),
                          declared, codeRead, birthDate, result);
            out += '\n';
        } else {
            AppendInputCellsOfFailure(out, record, width, separator, scratch);
            out += result.computed;
            out += separator;
            if (agrees) {
                AppendAgreement(out, *result.comparison);
            } else {
                csv::AppendCell(out,
                                result.comparison ? VerdictText(result, verdict) : result.failure,
                                separator);
            }
            out += reader.LineEnd();
        }
        context.out.Written();
    }
    later.Tell(context);
    if (reader.Failed()) {
        return reader.ReportFailure(context, name);
    }
    return anyOther ? Failed : Success;
}

}  // namespace velmoro::cli
