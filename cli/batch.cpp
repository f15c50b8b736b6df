// The records of a batch input and the rows written for them.
#include "cli/batch.h"

#include <cstdint>
#include <cstring>

#include "cli/command.h"
#include "cli/output.h"
#include "register/loaded_register.h"
#include "rules/messages.h"
#include "rules/text.h"

namespace velmoro::cli {

namespace {

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

bool BeginsWith(const RecordReader::Record& record, std::string_view word) {
    if (record.tooLong || record.cells.empty()) {
        return false;
    }
    const std::string_view first = Trimmed(record.cells[0]);
    return rules::UpperCase1252(InputText(first.substr(0, word.size() * 2), record.encoding))
        .starts_with(word);
}

constexpr std::uint64_t Ones = 0x0101010101010101;
constexpr std::uint64_t Highs = 0x8080808080808080;

// The high bit of each byte of the word that is c, and maybe of later ones:
// the first one set is exact.
std::uint64_t Holds(std::uint64_t word, unsigned char c) {
    const std::uint64_t v = word ^ (Ones * c);
    return (v - Ones) & ~v & Highs;
}

// Whether `marks` gives a word any high bit for a byte of the text. Eight
// bytes at a time (names and records are short, and nearly always plain):
// the whole words, then the last eight, which may overlap the word before;
// a text shorter than a word byte by byte, each in a word of blanks, which
// no mark takes.
template <typename Marks>
bool AnyMarked(std::string_view bytes, Marks marks) {
    if (bytes.size() < 8) {
        std::uint64_t found = 0;
        for (const char c : bytes) {
            found |= marks((Ones * ' ' & ~std::uint64_t{0xFF}) | static_cast<unsigned char>(c));
        }
        return found != 0;
    }
    std::uint64_t found = 0;
    for (std::size_t i = 0; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes.data() + i, 8);
        found |= marks(word);
    }
    std::uint64_t last = 0;
    std::memcpy(&last, bytes.data() + bytes.size() - 8, 8);
    return (found | marks(last)) != 0;
}

// Bytes below the blank (of those below 0x80), as Holds marks them.
std::uint64_t BelowBlank(std::uint64_t word) {
    return (word - Ones * ' ') & ~word & Highs;
}

// Whether the bytes may hold a control character: a byte below the blank,
// DEL, or the first byte of a C1 control in UTF-8.
bool MayHoldControlCharacter(std::string_view bytes) {
    return AnyMarked(bytes, [](std::uint64_t word) {
        return BelowBlank(word) | Holds(word, 0x7F) | Holds(word, 0xC2);
    });
}

// Whether a name holds a control character between its first and its last
// character that is no blank or line break: bytes below the blank and DEL,
// and in UTF-8 the C1 controls.
bool HoldsControlCharacter(std::string_view name, Encoding encoding) {
    const auto isEdge = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!name.empty() && isEdge(name.front())) {
        name.remove_prefix(1);
    }
    while (!name.empty() && isEdge(name.back())) {
        name.remove_suffix(1);
    }
    for (std::size_t i = 0; i < name.size(); ++i) {
        const auto b = static_cast<unsigned char>(name[i]);
        if (b < 0x20 || b == 0x7F) {
            return true;
        }
        if (encoding == Encoding::Utf8 && b == 0xC2 && i + 1 < name.size() &&
            static_cast<unsigned char>(name[i + 1]) < 0xA0) {
            return true;
        }
    }
    return false;
}

}  // namespace

RecordReader::RecordReader(std::FILE* file)
    : file_(file), reader_([this](char* into, std::size_t room) -> std::size_t {
          if (failed_) {
              return 0;
          }
          errno = 0;
          const std::size_t read = std::fread(into, 1, room, file_);
          if (read == 0 && std::ferror(file_) != 0) {
              failed_ = true;
              error_ = errno;
          }
          return read;
      }) {}

bool IsPrintableAscii(std::string_view bytes) {
    return !AnyMarked(bytes, [](std::uint64_t word) {
        return (word & Highs) | BelowBlank(word) | Holds(word, 0x7F);
    });
}

bool RecordReader::Next(Record& record) {
    if (!reader_.Next(record)) {
        return false;
    }
    record.printable = IsPrintableAscii(record.text);
    record.encoding = record.printable ? Encoding::Utf8 : EncodingOf(record.text);
    return true;
}

int RecordReader::Finish(Context& context, bool anyFailed) const {
    if (Failed()) {
        return ReportFailure(context, "-");
    }
    return anyFailed ? ExitCode::Failed : ExitCode::Success;
}

int RecordReader::ReportFailure(Context& context, const std::string& name) const {
    if (reader_.Wide() == csv::WideEncoding::Utf32) {
        const std::string what = name == "-" ? "lo standard input" : "il file " + name;
        context.Error("impossibile leggere " + what +
                      ": è in UTF-32 (testo Unicode): salvatelo come CSV, in UTF-8 o nella "
                      "codifica di Windows");
        return InputUnreadable;
    }
    return context.InputFailed(name, reader_.Wide() == csv::WideEncoding::Utf16 ? EILSEQ : error_);
}

LaterThanTheRegister::LaterThanTheRegister(const rules::Text& newestChange)
    : newestDate_(rules::ParseIsoDate(newestChange)) {
    if (newestDate_) {
        newest_ = rules::DayNumber(*newestDate_);
    }
}

void LaterThanTheRegister::Tell(Context& context) const {
    if (firstLine_ != 0) {
        context.Error(rules::BatchDataDateWarning(firstLine_, *newestDate_));
    }
}

void PrefetchPlace(registry::LoadedRegister& places, const RecordReader::Record& record,
                   std::size_t fieldCount) {
    constexpr std::size_t comune = 4;
    if (!record.tooLong && record.cells.size() == fieldCount) {
        places.PrefetchName(record.cells[comune]);
    }
}

void DropEmptyCellsAfter(std::vector<std::string_view>& cells, std::size_t fieldCount) {
    while (cells.size() > fieldCount && cells.back().empty()) {
        cells.pop_back();
    }
}

void AppendRecordCells(std::string& out, const RecordReader::Record& record, char separator,
                       std::string& scratch) {
    const std::vector<std::string_view>& cells = record.cells;
    if (cells.empty()) {
        return;
    }
    if (record.plain) {
        // No cell needs quotes: none holds the separator or a line end, which
        // end cells and records, nor a quote. UTF-8 of the Windows code page
        // adds none either.
        const char* begin = cells.front().data();
        const char* end = cells.back().data() + cells.back().size();
        AppendInputAsUtf8(out, std::string_view(begin, static_cast<std::size_t>(end - begin)),
                          record.encoding);
        return;
    }
    if (record.encoding == Encoding::Utf8) {
        csv::AppendCells(out, cells, separator);
        return;
    }
    bool first = true;
    for (const std::string_view cell : cells) {
        if (!first) {
            out += separator;
        }
        first = false;
        scratch.clear();
        AppendInputAsUtf8(scratch, cell, record.encoding);
        csv::AppendCell(out, scratch, separator);
    }
}

void AppendHeaderRow(std::string& out, const RecordReader::Record& record, char separator,
                     std::span<const std::string_view> columns, std::string_view lineEnd,
                     std::string& scratch) {
    AppendRecordCells(out, record, separator, scratch);
    for (const std::string_view column : columns) {
        out += separator;
        out += column;
    }
    out += lineEnd;
}

void AppendInputCellsOfFailure(std::string& out, const RecordReader::Record& record,
                               std::size_t width, char separator, std::string& scratch) {
    if (record.tooLong) {
        out.append(width, separator);
        return;
    }
    AppendRecordCells(out, record, separator, scratch);
    out += separator;
}

rules::Text RecordInput(const RecordReader::Record& record) {
    return InputText(record.text, record.encoding);
}

bool IsHeaderRow(const RecordReader::Record& record) {
    return BeginsWith(record, "COGNOME");
}

bool IsCodeHeader(const RecordReader::Record& record) {
    return BeginsWith(record, "CODICE");
}

bool IsVatHeader(const RecordReader::Record& record) {
    return BeginsWith(record, "PARTITA");
}

bool CodeOfLine(const RecordReader::Record& record, std::size_t length, std::size_t otherLength,
                std::string& code) {
    return !record.tooLong && record.cells.size() == 1 &&
           CodeText(record.cells[0], length, otherLength, code);
}

rules::Text NumericCodeOfLine(const RecordReader::Record& record) {
    if (record.tooLong || record.cells.size() != 1) {
        return {};
    }
    // Eleven digits, or IT before them: never the sixteen of a fiscal code.
    const std::string_view cell = Trimmed(record.cells[0]);
    if (cell.size() != 11 && cell.size() != 13) {
        return {};
    }
    rules::Text number = VatNumberField(cell);
    return rules::IsElevenDigits(number) ? number : rules::Text();
}

void AppendUnreadableLine(std::string& out, const RecordReader::Record& record,
                          std::string_view problem, std::size_t emptyAfter, bool json,
                          char separator, std::string& scratch) {
    if (json) {
        AppendJsonRowFailure(out, record.line, RecordInput(record), problem);
        return;
    }
    AppendInputCellsOfFailure(out, record, 1, separator, scratch);
    csv::AppendCell(out, problem, separator);
    out.append(emptyAfter, separator);
}

std::string ControlCharacterFailure(const RecordReader::Record& record, char separator) {
    // Nearly every row holds no control byte at all; a tab may be the separator.
    if (record.printable || (separator != '\t' && !MayHoldControlCharacter(record.text))) {
        return {};
    }
    std::string failure;
    const std::pair<std::string_view, std::string_view> fields[] = {
        {record.cells[0], "cognome"}, {record.cells[1], "nome"}, {record.cells[4], "comune"}};
    for (const auto& [cell, name] : fields) {
        if (MayHoldControlCharacter(cell) && HoldsControlCharacter(cell, record.encoding)) {
            failure += failure.empty() ? "caratteri di controllo nei campi: " : ", ";
            failure += name;
        }
    }
    return failure;
}

}  // namespace velmoro::cli
