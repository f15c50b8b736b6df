// calcola: the code of one person from the options, or of every row of a CSV file.
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/command.h"
#include "cli/csv.h"
#include "cli/fields.h"
#include "cli/output.h"
#include "register/loaded_register.h"
#include "register/municipality_register.h"
#include "rules/compute.h"
#include "rules/messages.h"
#include "rules/omocodia.h"

namespace velmoro::cli {

namespace {

constexpr std::size_t FieldCount = 5;

int ComputeOne(Context& context) {
    const Request& request = context.request;
    const auto argument = [](const std::optional<std::string>& value, std::string_view absent) {
        return value ? std::string_view(*value) : absent;
    };
    const std::string_view data = argument(request.data, rules::EmptyDateText);
    // Each argument in its own encoding: UTF-8, or else the Windows code page.
    const rules::PersonalData person = {
        NameField(argument(request.cognome, ""), EncodingOf(argument(request.cognome, ""))),
        NameField(argument(request.nome, ""), EncodingOf(argument(request.nome, ""))),
        InputText(data),
        rules::UpperCase1252(InputText(argument(request.sesso, ""))),
        NameField(argument(request.comune, ""), EncodingOf(argument(request.comune, ""))),
    };
    registry::MunicipalityRegister places(context.DataFile());
    const rules::ComputeOutcome outcome =
        rules::ComputeCode(person, places, context.environment.today);
    switch (outcome.status) {
        case rules::ComputeStatus::Computed:
            if (request.varianti) {
                for (const rules::Text& variant : rules::BuildVariants(outcome.body)) {
                    context.out.Line(variant);
                }
            } else {
                context.out.Line(outcome.code);
            }
            if (outcome.laterName) {
                context.Error(rules::LaterNameNotice(person.comune, *outcome.laterName));
            }
            WarnIfAfterTheRegister(
                context, places.NewestChange(),
                rules::ConvertDate(person.datanasc, context.environment.today.year()));
            return Success;
        case rules::ComputeStatus::InvalidInput:
            context.Error(InvalidFieldsMessage(outcome.invalidInputs));
            return Failed;
        case rules::ComputeStatus::PlaceNotFound:
            context.Error(PlaceNotFoundMessage(person.comune));
            return PlaceNotFound;
        case rules::ComputeStatus::PlaceAmbiguous:
            context.Error(rules::PlaceAmbiguousText(outcome.placeChoices));
            return PlaceAmbiguous;
        case rules::ComputeStatus::PlaceNotValidOnDate:
            context.Error(PlaceNotValidOnDateMessage(person, outcome));
            return PlaceNotFound;
    }
    return Failed;
}

int ComputeBatch(Context& context) {
    const std::string& name = *context.request.csvFile;
    std::FILE* input = context.OpenInput(name);
    if (input == nullptr) {
        return InputUnreadable;
    }
    const InputCloser closer(input, context.environment.in);
    registry::LoadedRegister places(context.DataFile());
    LaterThanTheRegister later(places.NewestChange());

    RecordReader reader(input);
    RecordReader::Record record;
    std::string scratch;
    // Reused from row to row, so that their texts keep their room.
    rules::PersonalData person;
    rules::ComputeOutcome outcome;
    rules::NameMatch match;
    bool first = true;
    bool anyFailed = false;
    // The cells of a row too long to keep: as many as the header has.
    std::size_t width = FieldCount;
    while (reader.Next(record)) {
        const char separator = reader.Separator();
        std::string& out = context.out.Buffer();
        if (first && reader.HadByteOrderMark()) {
            out += ByteOrderMark;
        }
        const bool header = first;
        first = false;
        DropEmptyCellsAfter(record.cells, FieldCount);
        PrefetchPlace(places, record, FieldCount);
        if (header && IsHeaderRow(record)) {
            width = record.cells.size();
            AppendRecordCells(out, record, separator, scratch);
            out += separator;
            out += "codice";
        } else if (record.tooLong) {
            AppendInputCellsOfFailure(out, record, width, separator, scratch);
            csv::AppendCell(out, "riga non leggibile: troppo lunga", separator);
            anyFailed = true;
        } else if (record.cells.size() != FieldCount) {
            AppendInputCellsOfFailure(out, record, width, separator, scratch);
            csv::AppendCell(out,
                            "riga non leggibile: servono 5 campi, ce ne sono " +
                                std::to_string(record.cells.size()),
                            separator);
            anyFailed = true;
        } else {
            const std::vector<std::string_view>& cells = record.cells;
            AppendRecordCells(out, record, separator, scratch);
            out += separator;
            const std::string control = ControlCharacterFailure(record, separator);
            if (!control.empty()) {
                csv::AppendCell(out, control, separator);
                anyFailed = true;
            } else {
                PersonFromFields(cells[0], cells[1], cells[2], cells[3], cells[4], record.encoding,
                                 person);
                rules::ComputeCodeOfRow(person, places, context.environment.today, outcome, match);
                later.Note(outcome.birthDate, record.line);
                if (outcome.status == rules::ComputeStatus::Computed) {
                    out += outcome.code;
                } else {
                    csv::AppendCell(out, ComputeFailureText(person, outcome), separator);
                    anyFailed = true;
                }
            }
        }
        out += reader.LineEnd();
        context.out.Written();
    }
    later.Tell(context);
    if (reader.Failed()) {
        return reader.ReportFailure(context, name);
    }
    return anyFailed ? Failed : Success;
}

}  // namespace

int RunCalcola(Context& context) {
    return context.request.csvFile ? ComputeBatch(context) : ComputeOne(context);
}

}  // namespace velmoro::cli
