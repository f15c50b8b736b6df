// varianti: the 128 omocodia variants of one code, or of one code a line.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/command.h"
#include "cli/csv.h"
#include "cli/fields.h"
#include "cli/output.h"
#include "rules/code_layout.h"
#include "rules/compare.h"
#include "rules/letter_case.h"
#include "rules/omocodia.h"

namespace velmoro::cli {

namespace {

using rules::BodyLength;
using rules::CodeLength;

constexpr std::string_view UnreadableLine =
    "riga non leggibile: servono i 15 o 16 caratteri del codice fiscale, lettere e cifre";

// The variants as a JSON array.
void AppendVariants(std::string& out,
                    const std::array<rules::CodeCharacters, rules::VariantCount>& variants) {
    bool first = true;
    out += '[';
    for (const rules::CodeCharacters& code : variants) {
        if (!first) {
            out += ',';
        }
        first = false;
        AppendJsonString(out, std::string_view(code.data(), code.size()));
    }
    out += ']';
}

int VariantsOne(Context& context) {
    rules::Text body;
    if (!CodeText(context.request.argument, BodyLength, CodeLength, body)) {
        return context.Usage("servono i 15 o 16 caratteri del codice fiscale, lettere e cifre");
    }
    // The omocodia letters turned back into digits: the variants are the person's.
    body.resize(BodyLength);
    body = rules::PlainForm(body);
    if (context.request.json) {
        std::array<rules::CodeCharacters, rules::VariantCount> variants;
        rules::BuildVariants(body, variants);
        AppendVariants(context.out.Buffer(), variants);
        context.out.Buffer() += '\n';
        return Success;
    }
    for (const rules::Text& variant : rules::BuildVariants(body)) {
        context.out.Line(variant);
    }
    return Success;
}

int VariantsBatch(Context& context) {
    std::FILE* input = context.OpenInput("-");
    if (input == nullptr) {
        return InputUnreadable;
    }
    const bool json = context.request.json;
    RecordReader reader(input);
    RecordReader::Record record;
    rules::Text body;
    std::string scratch;
    std::array<rules::CodeCharacters, rules::VariantCount> variants;
    bool anyFailed = false;
    bool first = true;
    while (reader.Next(record)) {
        const char separator = reader.Separator();
        std::string& out = context.out.Buffer();
        if (first && reader.HadByteOrderMark() && !json) {
            out += ByteOrderMark;
        }
        const bool header = first;
        first = false;
        DropEmptyCellsAfter(record.cells, 1);
        if (header && IsCodeHeader(record)) {
            // The column name stays over the variants; no array in JSON.
            if (!json) {
                AppendRecordCells(out, record, separator, scratch);
                out += reader.LineEnd();
                context.out.Written();
            }
            continue;
        }
        if (!CodeOfLine(record, BodyLength, CodeLength, body)) {
            AppendUnreadableLine(out, record, UnreadableLine, 0, json, separator, scratch);
            anyFailed = true;
        } else {
            // The omocodia letters turned back into digits: the variants are the person's.
            body.resize(BodyLength);
            body = rules::PlainForm(body);
            rules::BuildVariants(body, variants);
            if (json) {
                AppendVariants(out, variants);
            } else {
                // Sixteen letters and digits and a separator each, in fixed
                // places: no variant needs quotes.
                const std::size_t start = out.size();
                out.resize(start + rules::VariantCount * (CodeLength + 1) - 1, separator);
                char* place = out.data() + start;
                for (const rules::CodeCharacters& variant : variants) {
                    std::memcpy(place, variant.data(), CodeLength);
                    place += CodeLength + 1;
                }
            }
        }
        reader.EndRecord(out, json);
        context.out.Written();
    }
    return reader.Finish(context, anyFailed);
}

}  // namespace

int RunVarianti(Context& context) {
    return context.request.argument == "-" ? VariantsBatch(context) : VariantsOne(context);
}

}  // namespace velmoro::cli
