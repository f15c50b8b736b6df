// CSV as offices exchange it: cells in double quotes where needed, ";", ","
// or tab between cells, records ended by LF, CR LF or CR. The one reader and
// the one writer of the tool's batch files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace velmoro::cli::csv {

inline constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// The longest record kept; a longer one is read past, not kept, so that
// memory stays bounded.
inline constexpr std::size_t MaxRecordLength = 1 << 20;

// ---- Writing -------------------------------------------------------------

// The one decision of "plain or quoted": true when the cell must be written
// in quotes, because it holds the separator, a double quote, a line feed, a
// carriage return or a NUL, or begins as a byte order mark does.
bool NeedsQuotes(std::string_view cell, char separator);

// Whether N bytes (1 to 8) are ASCII from the blank to the tilde, without the
// separator or a quote: a cell that NeedsQuotes writes as it is, told a word
// at a time for the fixed cells of a code. A cell that fails may still be
// plain.
template <std::size_t N>
bool PrintablePlain(const char* bytes, char separator) {
    static_assert(N >= 1 && N <= 8);
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t highs = 0x8080808080808080;
    // A short text is padded with blanks.
    std::uint64_t word = ones * ' ';
    std::memcpy(&word, bytes, N);
    const auto holds = [word](char c) {
        const std::uint64_t v = word ^ (ones * static_cast<unsigned char>(c));
        return (v - ones) & ~v & highs;
    };
    // Among ASCII bytes, one below the blank is one that subtracting blanks
    // takes below zero.
    const std::uint64_t control = (word - ones * ' ') & ~word & highs;
    return ((word & highs) | control | holds(separator) | holds('"') | holds('\x7F')) == 0;
}

// The same for a text of any length, eight bytes at a time with no branch on
// its bytes: the bytes past the last whole word, and a text shorter than
// one, are read as words that overlap, a short one padded with blanks (the
// empty text passes). A text that passes is one that IsAscii passes and
// NeedsQuotes leaves plain.
inline bool PrintablePlainText(std::string_view text, char separator) {
    const char* const bytes = text.data();
    const std::size_t size = text.size();
    const auto load = [bytes]<class Word>(std::size_t at, Word word) {
        std::memcpy(&word, bytes + at, sizeof word);
        return static_cast<std::uint64_t>(word);
    };
    if (size >= 8) {
        // The first and the last eight, then the words between, for a text
        // longer than 16 bytes alone.
        const bool first = PrintablePlain<8>(bytes, separator);
        const bool last = PrintablePlain<8>(bytes + size - 8, separator);
        bool plain = first & last;
        for (std::size_t at = 8; at + 8 < size; at += 8) {
            plain &= PrintablePlain<8>(bytes + at, separator);
        }
        return plain;
    }
    constexpr std::uint64_t blanks = 0x2020202020202020;
    std::uint64_t word = blanks;
    if (size >= 4) {
        word = load(0, std::uint32_t{}) | load(size - 4, std::uint32_t{}) << 32;
    } else if (size >= 2) {
        word = load(0, std::uint16_t{}) | load(size - 2, std::uint16_t{}) << 16 | blanks << 32;
    } else if (size == 1) {
        word = static_cast<unsigned char>(bytes[0]) | blanks << 8;
    }
    char padded[8];
    std::memcpy(padded, &word, sizeof word);
    return PrintablePlain<8>(padded, separator);
}

// Appends a cell: as it is, or in double quotes with its quotes doubled when
// NeedsQuotes says so.
void AppendCell(std::string& out, std::string_view cell, char separator);

// Appends cells joined by the separator, each as AppendCell writes it; the
// first in quotes when the record would else read as blank.
void AppendCells(std::string& out, std::span<const std::string_view> cells, char separator);

// ---- Reading -------------------------------------------------------------

// Where the bytes of a file come from: fills `into` with at most `room`
// bytes and gives how many; 0 at the end of the input.
using Source = std::function<std::size_t(char* into, std::size_t room)>;

// The separator of a file: the one of ";", "," and tab that its first record
// that is not blank holds outside quotes, read as Reader reads it with that
// separator (blanks and tabs after the last cell are no separator); ";" when
// it holds several of them or none. `complete` is false when the text may go
// on: then false is given back in `decided` while the first record has not
// ended under every separator.
char DetectSeparator(std::string_view start, bool complete = true, bool* decided = nullptr);

// The encoding of a file that is no single-byte text: UTF-16 or UTF-32, told
// by its byte order mark or, without one, by the NUL bytes beside its first
// character, a letter or a digit.
enum class WideEncoding { None, Utf16, Utf32 };
// Needs the first four bytes, or all there are.
WideEncoding WideEncodingOf(std::string_view start);

// Reads records one after the other with one state machine (RFC 4180): a cell
// that begins with a double quote is quoted, and up to its closing quote
// separators and line breaks are part of it and "" stands for one quote; what
// follows the closing quote up to the separator is kept as written; a quote
// inside a cell that does not begin with one is a quote. Outside quotes LF,
// CR LF and CR each end a record. A record that holds nothing but blanks,
// tabs and separators is blank and skipped. A record longer than
// MaxRecordLength is given as `tooLong`, without its cells, and reading goes
// on after its end, found by the same rules.
class Reader {
  public:
    // The separator is found as DetectSeparator finds it, or given.
    explicit Reader(Source source, char separator = '\0');

    struct Record {
        std::vector<std::string_view> cells;  // valid until the next call
        std::string_view text;                // the record's bytes as written, without its line end
        std::size_t line = 0;                 // the input line on which the record begins, from 1
        bool tooLong = false;
        // No cell was quoted or holds a quote or a NUL: the cells lie in the
        // input one after the other, joined by the separator, as AppendCells
        // writes them.
        bool plain = true;
    };

    // False at the end of the input, or at once for an input in UTF-16 or
    // UTF-32 (see Wide()).
    bool Next(Record& record);

    // The next record at once when it is a line of 16 ASCII letters and
    // digits ended by a line end, as nearly every line of a list of codes
    // is: its one cell, which Next would give, into `upper` with its letters
    // raised to capitals (as UpperCase1252 raises them), and its line, from 1.
    // False, nothing read, for any other record or one not yet read in whole:
    // Next reads it.
    static constexpr std::size_t CodeLineLength = 16;
    bool NextCodeLine(char (&upper)[CodeLineLength], std::size_t& lineNumber);

    // The records from here on that NextCodeLine would read one by one, each
    // ended by the line end the file's first record has, at once: their count
    // (at most `most`), 0 when the next record is no such line. They lie in
    // the reader's buffer one after the other from `lines`, each
    // CodeLineLength bytes, raised to capitals in place, then LineEnd();
    // `firstLine` is the first one's line, from 1. Valid until the next read.
    std::size_t NextCodeLines(const char*& lines, std::size_t most, std::size_t& firstLine);

    // Known once the first record is read.
    char Separator() const { return separator_; }
    bool HadByteOrderMark() const { return byteOrderMark_; }
    WideEncoding Wide() const { return wide_; }

    // The file's line end, as the first record that ends has it: "\n",
    // "\r\n" or "\r" ("\n" until one has ended).
    std::string_view LineEnd() const { return lineEnd_; }

  private:
    struct CellSpan {
        std::size_t begin;  // from the record's start
        std::size_t end;
        bool quoted;
    };

    bool Fill();
    bool Start();
    // Whether the separator is a letter or a digit, which a code's line
    // holds: then no code's line is read at once.
    bool SeparatorInCodes() const;
    // The 16 bytes of a code's line at `line` raised to capitals into
    // `upper` (which may be `line`); false, nothing written, when one is no
    // ASCII letter or digit. Letters and digits hold no byte that stops a
    // cell: no quote, no line end, no NUL.
    static bool RaiseCodeLine(const char* line, char* upper);
    // Reads the record at start_ up to its end, noting its cells in spans_;
    // the end is the offset from start_ of its line end, `next` that of
    // the record after it. False when the record passes MaxRecordLength: it is
    // read past, and start_ is left at the record after it.
    bool Scan(std::size_t& end, std::size_t& next, bool& quote);
    void SetSeparator(char separator);
    // Reads a record without quotes at once; false, nothing read, when the
    // record at start_ is not one.
    bool NextPlain(Record& record);

    std::vector<CellSpan> spans_;
    // The bytes that stop a scan of a cell that is not quoted.
    bool stops_[256] = {};

    Source source_;
    std::vector<char> buffer_;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    bool started_ = false;
    bool byteOrderMark_ = false;
    WideEncoding wide_ = WideEncoding::None;
    char separator_ = ';';
    bool separatorGiven_ = false;
    bool lineEndKnown_ = false;
    std::string_view lineEnd_ = "\n";
    std::size_t line_ = 1;
    std::string unquoted_;
};

// A record of a whole text read by Reader, with cells of its own.
struct TextRecord {
    std::vector<std::string> cells;
    std::string text;
    std::size_t line = 0;
    bool tooLong = false;
    bool plain = true;
};

// Every record of a text, as Reader reads them; the separator found into
// `separator` when given.
std::vector<TextRecord> ReadText(std::string_view text, char* separator = nullptr);
// The same with the separator given.
std::vector<TextRecord> ReadTextWith(std::string_view text, char separator);

}  // namespace velmoro::cli::csv
