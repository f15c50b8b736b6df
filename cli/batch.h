// The records of a batch input: CSV rows that may run over several lines,
// with the file's separator, byte order mark and line ends.
#pragma once

#include <cerrno>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/csv.h"
#include "cli/fields.h"
#include "cli/streams.h"

namespace velmoro::cli {

inline constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

class RecordReader {
  public:
    explicit RecordReader(std::FILE* file) : lines_(file) {}

    struct Record {
        std::string_view text;  // the row's bytes, line breaks inside quotes included
        bool tooLong = false;   // the row was too long to keep; `text` is empty
        std::size_t row = 0;    // the input line on which the row begins, from 1
        Encoding encoding = Encoding::Utf8;
        bool quotes = false;  // the row holds a double quote
    };

    bool Next(Record& record);

    // Known once the first record is read.
    char Separator() const { return separator_; }
    bool HadByteOrderMark() const { return byteOrderMark_; }

    // The line end to write after the result of the last record: the input's
    // own, or the one before it for a last line without one.
    std::string_view LineEnd() const { return lineEnd_; }

    // A read error, or an input in UTF-16 (Error() is then EILSEQ), which is
    // refused rather than read as garbled rows.
    bool Failed() const { return lines_.Failed() || utf16_; }
    int Error() const { return utf16_ ? EILSEQ : lines_.Error(); }

  private:
    LineReader lines_;
    std::string joined_;
    std::size_t nextRow_ = 1;
    char separator_ = ';';
    bool first_ = true;
    bool byteOrderMark_ = false;
    bool utf16_ = false;
    std::string lineEnd_ = "\n";
};

// Appends cells joined by the separator, in UTF-8, quoted where they need it.
void AppendCells(std::string& out, const std::vector<std::string_view>& cells, char separator,
                 Encoding encoding, std::string& scratch);

// Appends the cells of a record as AppendCells does. A row without quotes
// has no cell that needs them, so its cells are copied as the row holds them.
void AppendRecordCells(std::string& out, const RecordReader::Record& record,
                       const std::vector<std::string_view>& cells, char separator,
                       std::string& scratch);

// Splits a row of people into its cells. Spreadsheets end a row with empty
// cells where other rows are longer; empty cells past the row's `fieldCount`
// fields carry nothing and are dropped.
void SplitPersonCells(const RecordReader::Record& record, char separator, std::size_t fieldCount,
                      std::vector<std::string_view>& cells, std::string& unquoted);

// The text of a line of codes: a code in quotes is the code; a line of several
// cells is taken whole.
inline std::string_view CodeLineText(const RecordReader::Record& record, char separator,
                                     std::vector<std::string_view>& cells, std::string& unquoted) {
    std::string_view text = record.text;
    if (!record.tooLong && !text.empty() && text.front() == '"') {
        csv::SplitRecord(text, separator, cells, unquoted);
        if (cells.size() == 1) {
            text = cells[0];
        }
    }
    return text;
}

// Appends the answer to a line of codes that holds none: the line as read and
// the problem, or the line's JSON object; no line end.
void AppendUnreadableLine(std::string& out, const RecordReader::Record& record,
                          std::string_view text, std::string_view problem, bool json,
                          char separator, std::string& scratch);

// Whether the cells of the input's first row are its column names: the first
// one reads COGNOME, in any case.
bool IsHeaderRow(const std::vector<std::string_view>& cells, Encoding encoding);

// Whether the first line of a list of codes is its column name: it begins
// with CODICE, in any case ("Codice fiscale"). No fiscal code begins so: the
// surname's letters never put a consonant after a vowel.
bool IsCodeHeader(std::string_view text, Encoding encoding);

}  // namespace velmoro::cli
