// verifica: one code, or one code a line of the standard input.
#include <algorithm>
#include <cstdint>
#include <cstring>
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
// use and kept: a batch names the same places over and over. Each row has a
// record of its own, by the rows' order by code, at a place known from the
// order alone: a length byte and the cells, or for cells too long for it
// where they lie in a pool of their own. Any cells given may be read
// PaddedCellsBytes from their start.
class PlaceCells {
  public:
    PlaceCells(const registry::LoadedRegister& places, char separator)
        : places_(places),
          separator_(separator),
          records_((places.RowCount() + 1) * RecordBytes + PaddedCellsBytes, '\0') {
        // After the rows' records, the separator alone, for a place the
        // register lacks.
        char* const none = records_.data() + places.RowCount() * RecordBytes;
        none[0] = 1;
        none[1] = separator;
    }

    // The cells of the place, or the separator alone when there is none.
    std::string_view Of(const registry::LoadedRegister::CodeOrder& place) {
        const char* const record = RecordOf(place);
        const auto length = static_cast<unsigned char>(record[0]);
        if (length == Unmade || length == Long) [[unlikely]] {
            return Made(place.order, length);
        }
        return {record + 1, length};
    }

    // Asks the processor to fetch the record of a place that Of will be
    // asked for soon. Changes nothing it answers.
    void Prefetch(const registry::LoadedRegister::CodeOrder& place) const {
        __builtin_prefetch(RecordOf(place));
    }

  private:
    // A record: its length byte, then up to 31 bytes of cells; a length of
    // 0 for cells not made yet, of 0xFF for cells in the pool, whose offset
    // the record's next four bytes give.
    static constexpr std::size_t RecordBytes = 32;
    static constexpr unsigned char Unmade = 0;
    static constexpr unsigned char Long = 0xFF;

    // With no branch on whether there is a place.
    const char* RecordOf(const registry::LoadedRegister::CodeOrder& place) const {
        const std::size_t index = place.rowCount == 0 ? places_.RowCount() : place.order;
        return records_.data() + index * RecordBytes;
    }

    std::string_view Made(std::size_t order, unsigned char length) {
        char* const record = records_.data() + order * RecordBytes;
        if (length == Unmade) {
            const registry::LoadedRegister::PlaceNames names = places_.NamesOfOrder(order);
            cells_.clear();
            AppendPlaceCells(cells_, names.comune, names.provincia, separator_);
            if (cells_.size() < RecordBytes) {
                record[0] = static_cast<char>(cells_.size());
                std::memcpy(record + 1, cells_.data(), cells_.size());
                return {record + 1, cells_.size()};
            }
            const auto offset = static_cast<std::uint32_t>(pool_.size());
            const auto size = static_cast<std::uint32_t>(cells_.size());
            pool_.append(reinterpret_cast<const char*>(&size), sizeof size);
            pool_ += cells_;
            pool_.append(PaddedCellsBytes, '\0');
            record[0] = static_cast<char>(Long);
            std::memcpy(record + 1, &offset, sizeof offset);
        }
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
        std::memcpy(&offset, record + 1, sizeof offset);
        std::memcpy(&size, pool_.data() + offset, sizeof size);
        return {pool_.data() + offset + sizeof size, size};
    }

    const registry::LoadedRegister& places_;
    char separator_;
    std::string records_;
    // The cells too long for a record, each as its length, the cells and
    // padding.
    std::string pool_;
    std::string cells_;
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
    // The place of a code's place code on the code's date (a day number, the
    // same day), as VerifyCode finds it, with no texts copied, by the slot
    // of the place code; the date it was found for is noted for the
    // data-date warning when the code carries one (`dated`).
    const auto placeAt = [&](rules::Date placeDate, std::int32_t placeDay, bool dated,
                             std::ptrdiff_t slot, std::size_t lineNumber,
                             registry::LoadedRegister::CodeOrder& place) {
        // Nearly every place is the one of the code's own date: the century
        // rule's pair is made only for the others.
        places.OrderOfSlotInto(slot, placeDay, place);
        std::int32_t foundDay = placeDay;
        if (rules::LeavesTheCenturyToThePlace(place)) {
            // The day the place was last looked up for, kept for the warning.
            std::int32_t earlierDay = placeDay;
            const auto [byPlace, foundDate] =
                rules::CenturyByPlaceFrom(place, placeDate, [&](rules::Date date) {
                    earlierDay = rules::DayNumber(date);
                    return places.OrderOfSlot(slot, earlierDay);
                });
            place = byPlace;
            foundDay = foundDate == placeDate ? placeDay : earlierDay;
        }
        // With no branch on whether there is a place.
        later.NoteDay(place.rowCount > 0 && dated ? foundDay : INT32_MIN, lineNumber);
    };
    // The same for a plain code, whose day a century earlier is known.
    const auto plainPlaceAt = [&](const rules::PlainCode& read, std::ptrdiff_t slot,
                                  std::size_t lineNumber,
                                  registry::LoadedRegister::CodeOrder& place) {
        places.OrderOfSlotInto(slot, read.placeDay, place);
        std::int32_t foundDay = read.placeDay;
        if (rules::LeavesTheCenturyToThePlace(place)) {
            registry::LoadedRegister::CodeOrder earlier;
            places.OrderOfSlotInto(slot, read.placeDayBefore, earlier);
            if (rules::TakesTheCenturyBefore(place, earlier)) {
                place = earlier;
                foundDay = read.placeDayBefore;
            }
        }
        later.NoteDay(place.rowCount > 0 ? foundDay : INT32_MIN, lineNumber);
    };
    // The same for a code read as a CodeReading.
    const auto placeOf = [&](const rules::CodeReading& read, std::ptrdiff_t slot,
                             std::size_t lineNumber) {
        anyFailed = anyFailed || read.codeError || !read.formal.Passes();
        registry::LoadedRegister::CodeOrder place;
        placeAt(read.placeDate, read.placeDay, read.birthDate.has_value(), slot, lineNumber, place);
        return place;
    };
    // The code read into `reading`, and its place's cells.
    const auto readPlace = [&](std::string_view code, std::size_t lineNumber) {
        codeReader.Read(code, reading);
        return placeCells->Of(placeOf(
            reading, registry::LoadedRegister::SlotOfCode(reading.PlaceCode()), lineNumber));
    };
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
        AppendSummaryLine(out, reading, readPlace(code, lineNumber), separator);
    };
    // Its capitals: what CodeOfLine gives for such a line.
    char upper[csv::Reader::CodeLineLength];
    static_assert(csv::Reader::CodeLineLength == CodeLength);
    std::size_t lineNumber = 0;
    // The verdicts of a run of lines of 16 letters and digits, as nearly
    // every line is, written into a block that goes to the output whole. The
    // lines go in groups: first every code of a group is read and its place
    // asked for, then every place is found and its cells asked for, then
    // every verdict is written, so that the register is read while the
    // processor does other work. A code of capitals and plain digits (nearly
    // every one) is read as a PlainCode and its line written from it; any
    // other as a CodeReading.
    constexpr std::size_t Group = 32;
    std::vector<rules::PlainCode> plains(Group);
    std::vector<unsigned char> plain(Group);
    std::vector<rules::CodeReading> readings(Group);
    std::vector<std::ptrdiff_t> slots(Group);
    std::vector<registry::LoadedRegister::CodeOrder> found(Group);
    const auto verifyRun = [&](const char* lines, std::size_t count, std::size_t firstLine) {
        const std::string_view lineEnd = reader.LineEnd();
        // The line end written as two bytes, of which the second counts
        // only after a CR.
        const char lineEndBytes[2] = {lineEnd[0], lineEnd.size() > 1 ? lineEnd[1] : '\0'};
        const char separator = reader.Separator();
        const std::size_t stride = CodeLength + lineEnd.size();
        std::string& out = context.out.Buffer();
        char block[1 << 16];
        char* p = block;
        const auto flush = [&] {
            context.out.Write({block, static_cast<std::size_t>(p - block)});
            p = block;
        };
        for (std::size_t start = 0; start < count; start += Group) {
            const std::size_t size = std::min(Group, count - start);
            const char* const group = lines + start * stride;
            for (std::size_t i = 0; i < size; ++i) {
                const char* const code = group + i * stride;
                plain[i] = codeReader.ReadPlainCode(code, plains[i]);
                if (plain[i] != 0) {
                    // Its place's code is a capital and three digits.
                    slots[i] = registry::SlotOfPlaceCode(code + rules::CodeLayout::Place.offset);
                } else {
                    codeReader.Read({code, CodeLength}, readings[i]);
                    slots[i] = registry::LoadedRegister::SlotOfCode(readings[i].PlaceCode());
                }
                places.PrefetchSlot(slots[i]);
            }
            for (std::size_t i = 0; i < size; ++i) {
                const std::size_t line = firstLine + start + i;
                if (plain[i] != 0) {
                    const rules::PlainCode& read = plains[i];
                    plainPlaceAt(read, slots[i], line, found[i]);
                    anyFailed = anyFailed || read.checkMismatch;
                } else {
                    found[i] = placeOf(readings[i], slots[i], line);
                }
                placeCells->Prefetch(found[i]);
            }
            // Room for a whole group of lines whose cells are padded copies,
            // told once; a line of longer cells leaves as much after it.
            constexpr std::size_t ShortLine = PlainLineRoom + PaddedCellsBytes;
            const auto room = [&] { return static_cast<std::size_t>(block + sizeof block - p); };
            if (room() < Group * ShortLine) {
                flush();
            }
            for (std::size_t i = 0; i < size; ++i) {
                const char* const code = group + i * stride;
                const std::string_view cells = placeCells->Of(found[i]);
                if (cells.size() > PaddedCellsBytes &&
                    room() < cells.size() + PlainLineRoom + Group * ShortLine) [[unlikely]] {
                    flush();
                    if (cells.size() + PlainLineRoom + Group * ShortLine > sizeof block) {
                        if (plain[i] != 0) {
                            codeReader.Read({code, CodeLength}, readings[i]);
                        }
                        AppendSummaryLine(out, readings[i], cells, separator);
                        out += lineEnd;
                        context.out.Written();
                        continue;
                    }
                }
                p = plain[i] != 0 ? WritePlainCodeLine(p, code, plains[i], cells, separator)
                                  : WritePlainSummaryLine(p, readings[i], cells, separator);
                std::memcpy(p, lineEndBytes, 2);
                p += lineEnd.size();
            }
        }
        flush();
    };
    for (;;) {
        // After the first record, runs of lines of 16 letters and digits,
        // with a separator that leaves their cells plain.
        if (placeCells && !json && PlainCodeSeparator(reader.Separator())) {
            const char* lines = nullptr;
            std::size_t firstLine = 0;
            if (const std::size_t count = reader.NextCodeLines(lines, 1 << 12, firstLine);
                count > 0) {
                verifyRun(lines, count, firstLine);
                continue;
            }
        }
        // After the first record, a line of the code's 16 letters and digits,
        // as nearly every line is, is read at once: the record's one cell,
        // neither blank, nor a header, nor a numeric code, nor too long.
        if (placeCells && reader.NextCodeLine(upper, lineNumber)) {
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
