// The records of a batch input and the rows written for them: CSV records
// read with the file's separator, byte order mark and line end, and rows
// written through the one CSV writer.
#pragma once

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/csv.h"
#include "cli/fields.h"
#include "rules/dates.h"
#include "rules/period.h"

namespace velmoro::registry {
class LoadedRegister;
}

namespace velmoro::cli {

class Context;

using csv::ByteOrderMark;

// Whether every byte is ASCII from the blank to the tilde, as nearly every
// record of a batch is.
bool IsPrintableAscii(std::string_view bytes);

class RecordReader {
  public:
    explicit RecordReader(std::FILE* file);

    // A record of the input (its cells, text, line, tooLong and plain, as
    // csv::Reader gives them), the encoding of its text and whether every
    // byte of it is printable ASCII (IsPrintableAscii): then it holds no
    // control character and is its own UTF-8.
    struct Record : csv::Reader::Record {
        Encoding encoding = Encoding::Utf8;
        bool printable = false;
    };

    // Reads the next record that is not blank; false at the end, on a read
    // error or at once for an input in UTF-16 or UTF-32 (see Failed()).
    bool Next(Record& record);

    // A line of a code's 16 letters and digits at once, in capitals, as
    // csv::Reader's NextCodeLine reads it.
    bool NextCodeLine(char (&upper)[csv::Reader::CodeLineLength], std::size_t& lineNumber) {
        return reader_.NextCodeLine(upper, lineNumber);
    }

    // Known once the first record is read.
    char Separator() const { return reader_.Separator(); }
    std::size_t NextCodeLines(const char*& lines, std::size_t most, std::size_t& firstLine) {
        return reader_.NextCodeLines(lines, most, firstLine);
    }
    bool HadByteOrderMark() const { return reader_.HadByteOrderMark(); }

    // The line end of every row written: the file's own, as its first record
    // that ends has it.
    std::string_view LineEnd() const { return reader_.LineEnd(); }

    // A read error, or an input in UTF-16 or UTF-32, which is refused rather
    // than read as garbled rows.
    bool Failed() const { return failed_ || reader_.Wide() != csv::WideEncoding::None; }

    // Reports the failure and gives the exit code.
    int ReportFailure(Context& context, const std::string& name) const;

    // Ends a record's output: a JSON line with LF, a CSV row with LineEnd().
    void EndRecord(std::string& out, bool json) const {
        out += json ? std::string_view("\n") : LineEnd();
    }

    // The exit code of a batch run over standard input once its records are
    // written: the input's failure, else whether any record failed.
    int Finish(Context& context, bool anyFailed) const;

  private:
    std::FILE* file_;
    bool failed_ = false;
    int error_ = 0;
    csv::Reader reader_;
};

// The data-date warning of a batch run: the rows whose birth date is later
// than the register's newest change (their place may have changed since) are
// told once, on the standard error, by the first of them, never row by row.
class LaterThanTheRegister {
  public:
    // `newestChange` is the register's NewestChange, YYYY-MM-DD or empty.
    explicit LaterThanTheRegister(const rules::Text& newestChange);

    // One comparison per row; after the first such row, none holds.
    void Note(const std::optional<rules::Date>& birthDate, std::size_t line) {
        if (birthDate) {
            NoteDay(rules::DayNumber(*birthDate), line);
        }
    }
    // The same for a birth date as a day number (rules::DayNumber).
    void NoteDay(std::int32_t birthDay, std::size_t line) {
        if (birthDay > newest_) {
            firstLine_ = line;
            newest_ = INT32_MAX;
        }
    }

    // Tells the first such row, if there was one.
    void Tell(Context& context) const;

  private:
    std::optional<rules::Date> newestDate_;
    std::int32_t newest_ = INT32_MAX;  // no warning for a register without dates
    std::size_t firstLine_ = 0;
};

// Asks the register to fetch the place of a row of `fieldCount` persons'
// fields as soon as the row is read, before its cells are turned into
// texts: its fifth cell, the comune, as it stands (a name pasted otherwise
// is found all the same, only not fetched ahead).
void PrefetchPlace(registry::LoadedRegister& places, const RecordReader::Record& record,
                   std::size_t fieldCount);

// Drops the empty cells past the row's `fieldCount` fields: spreadsheets end
// a row with them where other rows are longer.
void DropEmptyCellsAfter(std::vector<std::string_view>& cells, std::size_t fieldCount);

// Appends the cells of a record through the one writer, in UTF-8. A plain
// record's cells lie in the input as the writer writes them, so they are
// copied as they stand (a test holds the two ways equal).
void AppendRecordCells(std::string& out, const RecordReader::Record& record, char separator,
                       std::string& scratch);

// Appends a header row: the record's cells, the names of the result columns
// after them, and the line end.
void AppendHeaderRow(std::string& out, const RecordReader::Record& record, char separator,
                     std::span<const std::string_view> columns, std::string_view lineEnd,
                     std::string& scratch);

// Appends the input's part of a failure row: the record's cells, or for a
// record too long to keep as many empty cells as the header has
// (`width`), each followed by the separator.
void AppendInputCellsOfFailure(std::string& out, const RecordReader::Record& record,
                               std::size_t width, char separator, std::string& scratch);

// The record's text as it stands in the input, for a JSON failure's `input`
// (empty for a record too long to keep).
rules::Text RecordInput(const RecordReader::Record& record);

// Whether the input's first row is its column names: its first cell begins
// with COGNOME, blanks and case aside ("Cognome dipendente").
bool IsHeaderRow(const RecordReader::Record& record);

// Whether the first line of a list of codes is its column name: its first
// cell begins with CODICE, blanks and case aside ("Codice fiscale"). No
// fiscal code begins so: the surname's letters never put a consonant after a
// vowel.
bool IsCodeHeader(const RecordReader::Record& record);

// Whether the first line of a list of numbers is its column name: its first
// cell begins with PARTITA, blanks and case aside ("Partita IVA").
bool IsVatHeader(const RecordReader::Record& record);

// The code of a line of a list: its one cell, blanks after it dropped, in
// upper case, when it is `length` letters and digits (or `otherLength`
// when not 0); false otherwise.
bool CodeOfLine(const RecordReader::Record& record, std::size_t length, std::size_t otherLength,
                std::string& code);

// The numeric code (11 digits, given also as IT and 11 digits) that a line
// of a list holds as its one cell; empty when it holds none.
rules::Text NumericCodeOfLine(const RecordReader::Record& record);

// Appends the answer to a line of codes that holds none: the line's cells
// and the problem (then `emptyAfter` empty cells), or the line's JSON
// object; no line end.
void AppendUnreadableLine(std::string& out, const RecordReader::Record& record,
                          std::string_view problem, std::size_t emptyAfter, bool json,
                          char separator, std::string& scratch);

// The failure of a row of persons whose cognome, nome or comune (its cells
// 1, 2 and 5) holds a control character (a line break or a NUL among them)
// inside its text: "" when none does. Blanks and line breaks at either end
// are no part of a name.
std::string ControlCharacterFailure(const RecordReader::Record& record, char separator);

}  // namespace velmoro::cli
