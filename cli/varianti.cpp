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

// The plain body of a code or body as typed: upper case, blanks after it
// dropped, omocodia letters turned back into digits, so that the variants are
// the person's. False when it is not 15 or 16 characters long.
bool PlainBody(std::string_view bytes, rules::Text& body) {
    InputText(bytes, EncodingOf(bytes), body);
    while (!body.empty() && (body.back() == ' ' || body.back() == '\t')) {
        body.pop_back();
    }
    if (body.size() != BodyLength && body.size() != CodeLength) {
        return false;
    }
    body.resize(BodyLength);
    rules::RaiseToUpperCase1252(body);
    body = rules::PlainForm(body);
    return true;
}

// True when the body's variants are cells to write as they are: ASCII,
// without the separator or a quote.
bool PlainCell(std::string_view body, char separator) {
    for (const char c : body) {
        if (static_cast<unsigned char>(c) >= 0x80 || c == separator || c == '"' || c == '\n' ||
            c == '\r') {
            return false;
        }
    }
    return true;
}

// The variants joined by the separator, or as a JSON array.
void AppendVariants(std::string& out,
                    const std::array<rules::CodeCharacters, rules::VariantCount>& variants,
                    bool json, char separator, std::string& scratch) {
    bool first = true;
    out += json ? "[" : "";
    for (const rules::CodeCharacters& code : variants) {
        const std::string_view variant(code.data(), code.size());
        if (!first) {
            out += json ? ',' : separator;
        }
        first = false;
        if (json) {
            AppendJsonString(out, variant);
        } else {
            scratch.clear();
            AppendUtf8(scratch, variant);
            csv::AppendCell(out, scratch, separator);
        }
    }
    out += json ? "]" : "";
}

int VariantsOne(Context& context) {
    rules::Text body;
    if (!PlainBody(context.request.argument, body)) {
        return context.Usage("servono i 15 o 16 caratteri del codice fiscale");
    }
    if (context.request.json) {
        std::array<rules::CodeCharacters, rules::VariantCount> variants;
        rules::BuildVariants(body, variants);
        std::string scratch;
        AppendVariants(context.out.Buffer(), variants, true, ';', scratch);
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
    std::vector<std::string_view> cells;
    std::string unquoted;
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
        const std::string_view text = CodeLineText(record, separator, cells, unquoted);
        if (header && !record.tooLong && IsCodeHeader(text, record.encoding)) {
            // The column name stays over the variants; no array in JSON.
            if (!json) {
                scratch.clear();
                AppendInputAsUtf8(scratch, text, record.encoding);
                csv::AppendCell(out, scratch, separator);
                out += reader.LineEnd();
                context.out.Written();
            }
            continue;
        }
        if (record.tooLong || !PlainBody(text, body)) {
            // What AppendUnreadableLine writes, kept in place: the call made
            // the compiler lay out the loop below a third slower.
            constexpr std::string_view problem =
                "riga non leggibile: servono i 15 o 16 caratteri del codice fiscale";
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
            rules::BuildVariants(body, variants);
            if (json || !PlainCell(body, separator)) {
                AppendVariants(out, variants, json, separator, scratch);
            } else {
                // Sixteen ASCII characters and a separator each, in fixed places.
                const std::size_t start = out.size();
                out.resize(start + rules::VariantCount * (CodeLength + 1) - 1, separator);
                char* place = out.data() + start;
                for (const rules::CodeCharacters& variant : variants) {
                    std::memcpy(place, variant.data(), CodeLength);
                    place += CodeLength + 1;
                }
            }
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

int RunVarianti(Context& context) {
    return context.request.argument == "-" ? VariantsBatch(context) : VariantsOne(context);
}

}  // namespace velmoro::cli
