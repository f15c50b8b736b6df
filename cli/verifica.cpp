// verifica: one code, or one code a line of the standard input.
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/command.h"
#include "cli/csv.h"
#include "cli/fields.h"
#include "cli/output.h"
#include "register/loaded_register.h"
#include "register/municipality_register.h"
#include "rules/verify.h"

namespace velmoro::cli {

namespace {

int VerifyOne(Context& context) {
    rules::Text code;
    if (!CodeField(context.request.argument, code)) {
        return context.Usage("il codice fiscale ha più di 16 caratteri");
    }
    registry::MunicipalityRegister places(context.DataFile());
    const rules::VerifyOutcome outcome = rules::VerifyCode(code, places, context.environment.today);
    if (context.request.json) {
        AppendJson(context.out.Buffer(), code, outcome, context.environment.today);
        context.out.Buffer() += '\n';
    } else {
        context.out.Buffer() += Summary(code, outcome);
    }
    return outcome.codeError ? Failed : Success;
}

int VerifyBatch(Context& context) {
    std::FILE* input = context.OpenInput("-");
    if (input == nullptr) {
        return InputUnreadable;
    }
    registry::LoadedRegister places(context.DataFile());
    const bool json = context.request.json;
    RecordReader reader(input);
    RecordReader::Record record;
    std::vector<std::string_view> cells;
    std::string unquoted;
    rules::Text code;
    code.reserve(64);
    std::string scratch;
    bool anyFailed = false;
    bool first = true;
    while (reader.Next(record)) {
        const char separator = reader.Separator();
        std::string& out = context.out.Buffer();
        if (first && reader.HadByteOrderMark() && !json) {
            out += ByteOrderMark;
        }
        first = false;
        // A code in quotes is the code; a line of several cells is taken whole.
        std::string_view text = record.text;
        if (!record.tooLong && !text.empty() && text.front() == '"') {
            csv::SplitRecord(text, separator, cells, unquoted);
            if (cells.size() == 1) {
                text = cells[0];
            }
        }
        if (record.tooLong || !CodeField(text, code)) {
            constexpr std::string_view problem = "riga non leggibile: più di 16 caratteri";
            if (json) {
                AppendJsonRowFailure(out, record.row, InputText(text, record.encoding), problem);
            } else {
                scratch.clear();
                AppendInputAsUtf8(scratch, text, record.encoding);
                csv::AppendCell(out, scratch, separator);
                out += separator;
                out += problem;
            }
            anyFailed = true;
        } else {
            const rules::VerifyOutcome outcome =
                rules::VerifyCode(code, places, context.environment.today);
            if (json) {
                AppendJson(out, code, outcome, context.environment.today);
            } else {
                AppendSummaryLine(out, code, outcome, separator);
            }
            anyFailed = anyFailed || outcome.codeError;
        }
        if (json) {
            out += '\n';
        } else {
            out += reader.LineEnd();
        }
        context.out.Written();
    }
    if (reader.Failed()) {
        return context.InputFailed("-", reader.Error());
    }
    return anyFailed ? Failed : Success;
}

}  // namespace

int RunVerifica(Context& context) {
    return context.request.argument == "-" ? VerifyBatch(context) : VerifyOne(context);
}

}  // namespace velmoro::cli
