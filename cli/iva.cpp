// iva: the check digit and the office of a VAT number, or of one number a line of the standard
// input.
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/command.h"
#include "cli/csv.h"
#include "cli/fields.h"
#include "cli/output.h"
#include "rules/messages.h"
#include "rules/vat_number.h"

namespace velmoro::cli {

namespace {

constexpr std::string_view NotElevenDigits = "partita IVA non valida: servono 11 cifre";

// The number as one JSON object, without a line end; `row` 0 for none.
void AppendVatJson(std::string& out, std::size_t row, const rules::Text& number,
                   const rules::NumericCodeCheck& check) {
    out += '{';
    if (row != 0) {
        out += "\"row\":";
        out += std::to_string(row);
        out += ',';
    }
    AppendJsonText(out, "number", number);
    out += "\"checkDigitRight\":";
    out += check.checkDigitRight ? "true" : "false";
    out += ",\"numberValid\":";
    out += check.numberValid ? "true" : "false";
    out += ',';
    AppendJsonText(out, "office", number.substr(7, 3));
    AppendJsonText(out, "kind", rules::NumericCodeKindText(check.kind));
    out += "\"valid\":";
    out += check.IsValidVatNumber() ? "true" : "false";
    out += '}';
}

int CheckOne(Context& context) {
    const rules::Text number = VatNumberField(context.request.argument);
    // The window's field takes digits only; the tool says what it lacks.
    if (!rules::IsElevenDigits(number)) {
        context.Error(NotElevenDigits);
        return Failed;
    }
    const rules::NumericCodeCheck check = rules::CheckNumericCode(number);
    if (context.request.json) {
        AppendVatJson(context.out.Buffer(), 0, number, check);
        context.out.Buffer() += '\n';
    } else if (!check.checkDigitRight) {
        context.out.Line(rules::VatNumberWrong);
    } else {
        context.out.Line(rules::VatNumberRight);
        context.out.Line("Tipo: " + rules::NumericCodeTypeText(check));
        if (const std::string notice = rules::VatNumberNotice(check); !notice.empty()) {
            context.out.Line("Attenzione: " + notice);
        }
    }
    return check.IsValidVatNumber() ? Success : Failed;
}

int CheckBatch(Context& context) {
    std::FILE* input = context.OpenInput("-");
    if (input == nullptr) {
        return InputUnreadable;
    }
    const bool json = context.request.json;
    RecordReader reader(input);
    RecordReader::Record record;
    std::string scratch;
    bool first = true;
    bool anyFailed = false;
    constexpr std::string_view resultColumns[] = {"esito", "tipo", "avviso"};
    while (reader.Next(record)) {
        const char separator = reader.Separator();
        std::string& out = context.out.Buffer();
        const bool header = first;
        first = false;
        if (header && reader.HadByteOrderMark() && !json) {
            out += ByteOrderMark;
        }
        DropEmptyCellsAfter(record.cells, 1);
        if (header && IsVatHeader(record)) {
            if (!json) {
                AppendHeaderRow(out, record, separator, resultColumns, reader.LineEnd(), scratch);
                context.out.Written();
            }
            continue;
        }
        const rules::Text number = NumericCodeOfLine(record);
        if (number.empty()) {
            // The problem in the column of the verdict, the others empty.
            AppendUnreadableLine(out, record, "riga non leggibile: servono 11 cifre",
                                 std::size(resultColumns) - 1, json, separator, scratch);
            anyFailed = true;
        } else {
            const rules::NumericCodeCheck check = rules::CheckNumericCode(number);
            anyFailed = anyFailed || !check.IsValidVatNumber();
            if (json) {
                AppendVatJson(out, record.line, number, check);
            } else {
                out += number;
                out += separator;
                out += check.checkDigitRight ? rules::VatNumberRight : rules::VatNumberWrong;
                out += separator;
                if (check.checkDigitRight) {
                    csv::AppendCell(out, rules::NumericCodeTypeText(check), separator);
                    out += separator;
                    csv::AppendCell(out, rules::VatNumberNotice(check), separator);
                } else {
                    out += separator;
                }
            }
        }
        reader.EndRecord(out, json);
        context.out.Written();
    }
    return reader.Finish(context, anyFailed);
}

}  // namespace

int RunIva(Context& context) {
    return context.request.argument == "-" ? CheckBatch(context) : CheckOne(context);
}

}  // namespace velmoro::cli
