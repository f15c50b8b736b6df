// verifica: one code, or one code a line of the standard input.
#include <cstdint>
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
#include "register/municipality_register.h"
#include "rules/vat_number.h"
#include "rules/verify.h"

namespace velmoro::cli {

namespace {

using rules::CodeLength;

// The cells comune;provincia of the register's rows, each made on its first
// use and kept: a batch names the same places over and over.
class PlaceCells {
  public:
    PlaceCells(const registry::LoadedRegister& places, char separator)
        : separator_(separator), cells_(places.RowCount()) {}

    // The cells of the place, or the separator alone when there is none.
    std::string_view Of(const registry::LoadedRegister::CodePlace& place) {
        if (place.row == nullptr) {
            return {&separator_, 1};
        }
        Cells& cells = cells_[place.index];
        if (cells.length == Unmade) {
            cells.start = static_cast<std::uint32_t>(pool_.size());
            AppendPlaceCells(pool_, place.row->comune, place.row->provincia, separator_);
            cells.length = static_cast<std::uint32_t>(pool_.size() - cells.start);
        }
        return std::string_view(pool_).substr(cells.start, cells.length);
    }

  private:
    static constexpr std::uint32_t Unmade = 0xFFFFFFFF;
    struct Cells {
        std::uint32_t start = 0;
        std::uint32_t length = Unmade;
    };
    char separator_;
    std::vector<Cells> cells_;
    std::string pool_;
};

// A code of 11 digits is a numeric fiscal code, judged as one.
int VerifyNumeric(Context& context, const rules::Text& number) {
    const rules::NumericCodeCheck check = rules::CheckNumericCode(number);
    if (context.request.json) {
        AppendNumericJson(context.out.Buffer(), number, check);
        context.out.Buffer() += '\n';
    } else {
        context.out.Buffer() += NumericSummary(number, check);
    }
    return check.IsValidCode() ? Success : Failed;
}

int VerifyOne(Context& context) {
    if (const rules::Text number = VatNumberField(context.request.argument);
        rules::IsElevenDigits(number)) {
        return VerifyNumeric(context, number);
    }
    rules::Text code;
    if (!CodeField(context.request.argument, code)) {
        return context.Usage("il codice fiscale ha più di 16 caratteri");
    }
    registry::MunicipalityRegister places(context.DataFile());
    const rules::VerifyOutcome outcome = rules::VerifyCode(code, places, context.environment.today);
    if (outcome.placeFound) {
        WarnIfAfterTheRegister(context, places.NewestChange(), outcome.birthDate);
    }
    if (context.request.json) {
        AppendJson(context.out.Buffer(), code, outcome);
        context.out.Buffer() += '\n';
    } else {
        context.out.Buffer() += Summary(code, outcome);
    }
    return outcome.codeError || !outcome.formal.Passes() ? Failed : Success;
}

int VerifyBatch(Context& context) {
    std::FILE* input = context.OpenInput("-");
    if (input == nullptr) {
        return InputUnreadable;
    }
    registry::LoadedRegister places(context.DataFile());
    LaterThanTheRegister later(places.NewestChange());
    const bool json = context.request.json;
    RecordReader reader(input);
    RecordReader::Record record;
    rules::Text code;
    code.reserve(64);
    std::string scratch;
    bool anyFailed = false;
    std::optional<PlaceCells> placeCells;
    constexpr std::string_view resultColumns[] = {"esito",  "sesso",    "data", "codice catastale",
                                                  "comune", "provincia"};
    const rules::CodeReader codeReader(context.environment.today);
    rules::CodeReading reading;
    // The verdict on a code read from its line.
    const auto verify = [&](std::string& out, std::string_view code, char separator,
                            std::size_t lineNumber) {
        if (json) {
            const rules::VerifyOutcome outcome =
                rules::VerifyCode(code, places, context.environment.today);
            AppendJson(out, code, outcome);
            if (outcome.placeFound) {
                later.Note(outcome.birthDate, lineNumber);
            }
            anyFailed = anyFailed || outcome.codeError || !outcome.formal.Passes();
            return;
        }
        // The code read and its place found as VerifyCode does, with no texts copied.
        codeReader.Read(code, reading);
        const auto [place, placeDate] =
            rules::CenturyByPlace(reading.placeDate, [&](rules::Date date) {
                // The reading's own date is known as a day number already.
                return places.PlaceOfCode(reading.PlaceCode(), date == reading.placeDate
                                                                   ? reading.placeDay
                                                                   : rules::DayNumber(date));
            });
        AppendSummaryLine(out, reading, placeCells->Of(place), separator);
        if (place.rowCount > 0 && reading.birthDate) {
            later.Note(placeDate, lineNumber);
        }
        anyFailed = anyFailed || reading.codeError || !reading.formal.Passes();
    };
    // Its capitals: what CodeOfLine gives for such a line.
    char upper[csv::Reader::CodeLineLength];
    static_assert(csv::Reader::CodeLineLength == CodeLength);
    std::size_t lineNumber = 0;
    constexpr std::size_t LinesAhead = 4;
    for (;;) {
        // After the first record, a line of the code's 16 letters and digits,
        // as nearly every line is, is read at once: the record's one cell,
        // neither blank, nor a header, nor a numeric code, nor too long.
        if (placeCells && reader.NextCodeLine(upper, lineNumber)) {
            // The place of a code some lines on is fetched meanwhile.
            if (const std::string_view ahead = reader.Ahead();
                ahead.size() >= (LinesAhead + 1) * (CodeLength + reader.LineEnd().size())) {
                places.PrefetchCode(ahead.data() +
                                    LinesAhead * (CodeLength + reader.LineEnd().size()) +
                                    rules::CodeLayout::Place.offset);
            }
            std::string& out = context.out.Buffer();
            verify(out, std::string_view(upper, CodeLength), reader.Separator(), lineNumber);
            reader.EndRecord(out, json);
            context.out.Written();
            continue;
        }
        if (!reader.Next(record)) {
            break;
        }
        const char separator = reader.Separator();
        std::string& out = context.out.Buffer();
        const bool first = !placeCells;
        if (first) {
            // The separator is known from the first record on.
            placeCells.emplace(places, separator);
            if (reader.HadByteOrderMark() && !json) {
                out += ByteOrderMark;
            }
        }
        DropEmptyCellsAfter(record.cells, 1);
        if (first && IsCodeHeader(record)) {
            // The column name, followed by those of the results; no object in JSON.
            if (!json) {
                AppendHeaderRow(out, record, separator, resultColumns, reader.LineEnd(), scratch);
                context.out.Written();
            }
            continue;
        }
        if (const rules::Text number = NumericCodeOfLine(record); !number.empty()) {
            const rules::NumericCodeCheck check = rules::CheckNumericCode(number);
            if (json) {
                AppendNumericJson(out, number, check);
            } else {
                AppendNumericSummaryLine(out, number, check, separator);
            }
            anyFailed = anyFailed || !check.IsValidCode();
        } else if (!CodeOfLine(record, CodeLength, 0, code)) {
            // The problem in the column of the verdict, the others empty.
            AppendUnreadableLine(out, record,
                                 "riga non leggibile: servono i 16 caratteri del codice fiscale, "
                                 "lettere e cifre",
                                 std::size(resultColumns) - 1, json, separator, scratch);
            anyFailed = true;
        } else {
            verify(out, code, separator, record.line);
        }
        reader.EndRecord(out, json);
        context.out.Written();
    }
    later.Tell(context);
    return reader.Finish(context, anyFailed);
}

}  // namespace

int RunVerifica(Context& context) {
    return context.request.argument == "-" ? VerifyBatch(context) : VerifyOne(context);
}

}  // namespace velmoro::cli
