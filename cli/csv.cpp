// CSV as offices exchange it: the one reader and the one writer.
#include "cli/csv.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "rules/letter_case.h"

namespace velmoro::cli::csv {

namespace {

constexpr std::size_t ReadSize = 1 << 16;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

constexpr std::uint64_t Ones = 0x0101010101010101;
constexpr std::uint64_t Highs = 0x8080808080808080;

// The high bit of each byte of the word that is c, and maybe of later ones:
// the first one set is exact.
std::uint64_t Holds(std::uint64_t word, char c) {
    const std::uint64_t v = word ^ (Ones * static_cast<unsigned char>(c));
    return (v - Ones) & ~v & Highs;
}

// The high bit of each byte below `limit` (an ASCII byte), as Holds does.
std::uint64_t Below(std::uint64_t word, unsigned char limit) {
    return (word - Ones * limit) & ~word & Highs;
}

// Whether any byte of the word is the separator, a quote, a line end or a
// NUL: the bytes that stop a cell that is not quoted.
bool HoldsAny(std::uint64_t word, char separator) {
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t highs = 0x8080808080808080;
    const auto holds = [word](unsigned char c) {
        const std::uint64_t v = word ^ (ones * c);
        return (v - ones) & ~v & highs;
    };
    return (holds(static_cast<unsigned char>(separator)) | holds('"') | holds('\n') | holds('\r') |
            holds(0)) != 0;
}

// The states of the reader's machine, between two bytes.
enum class State {
    CellStart,      // at the first byte of a cell
    Unquoted,       // in a cell that is not quoted, or after a closing quote
    Quoted,         // inside quotes
    QuoteInQuoted,  // after a quote inside quotes: "" goes on, else it closed
};

}  // namespace

// ---- Writing -------------------------------------------------------------

bool NeedsQuotes(std::string_view cell, char separator) {
    // Eight bytes at a time with no early exit: cells are short.
    constexpr std::uint64_t ones = 0x0101010101010101;
    constexpr std::uint64_t highs = 0x8080808080808080;
    // Whether any byte of the word is c: exact for any bytes.
    const auto holds = [](std::uint64_t word, char c) {
        const std::uint64_t v = word ^ (ones * static_cast<unsigned char>(c));
        return (v - ones) & ~v & highs;
    };
    std::uint64_t found = 0;
    std::size_t i = 0;
    for (; i + 8 <= cell.size(); i += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, cell.data() + i, 8);
        found |= holds(word, separator) | holds(word, '"') | holds(word, '\n') | holds(word, '\r') |
                 holds(word, '\0');
    }
    // A cell that begins as a byte order mark would be read as one at the
    // start of a file.
    const auto byte = [cell](std::size_t i) { return static_cast<unsigned char>(cell[i]); };
    bool needs = found != 0 || (cell.size() >= 2 && ((byte(0) == 0xFF && byte(1) == 0xFE) ||
                                                     (byte(0) == 0xFE && byte(1) == 0xFF) ||
                                                     (byte(0) == 0xEF && byte(1) == 0xBB)));
    for (; i < cell.size(); ++i) {
        const char c = cell[i];
        needs |= (c == separator) | (c == '"') | (c == '\n') | (c == '\r') | (c == '\0');
    }
    return needs;
}

void AppendCell(std::string& out, std::string_view cell, char separator) {
    if (!NeedsQuotes(cell, separator)) {
        out.append(cell);
        return;
    }
    out += '"';
    for (const char c : cell) {
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    out += '"';
}

void AppendCells(std::string& out, std::span<const std::string_view> cells, char separator) {
    // A record of blanks and separators alone reads as blank and is skipped;
    // its first cell in quotes keeps it a record.
    const bool blank = std::all_of(cells.begin(), cells.end(), [](std::string_view cell) {
        return std::all_of(cell.begin(), cell.end(), IsBlank);
    });
    bool first = true;
    for (const std::string_view cell : cells) {
        if (!first) {
            out += separator;
        } else if (blank) {
            out += '"';
            out += cell;
            out += '"';
            first = false;
            continue;
        }
        first = false;
        AppendCell(out, cell, separator);
    }
}

// ---- Reading -------------------------------------------------------------

char DetectSeparator(std::string_view start, bool complete, bool* decided) {
    constexpr std::array<char, 3> candidates = {';', ',', '\t'};
    std::array<bool, 3> found{};
    bool allDecided = true;
    for (std::size_t k = 0; k < candidates.size(); ++k) {
        const char separator = candidates[k];
        std::size_t i = 0;
        bool done = false;
        while (!done) {
            // One record: the separators outside quotes before its last byte
            // that is no blank or tab, and whether it holds anything else.
            State state = State::CellStart;
            std::size_t count = 0;
            std::size_t confirmed = 0;
            bool content = false;
            bool ended = false;
            for (; i < start.size() && !ended; ++i) {
                const char c = start[i];
                if (state == State::Quoted) {
                    if (c == '"') {
                        state = State::QuoteInQuoted;
                    }
                    continue;
                }
                if (state == State::QuoteInQuoted) {
                    if (c == '"') {
                        state = State::Quoted;
                        continue;
                    }
                    state = State::Unquoted;
                }
                if (c == '\n' || c == '\r') {
                    ended = true;
                    continue;
                }
                if (c == separator) {
                    ++count;
                    state = State::CellStart;
                } else {
                    content = content || !IsBlank(c);
                    if (c == '"' && state == State::CellStart) {
                        state = State::Quoted;
                    } else {
                        state = State::Unquoted;
                    }
                }
                if (!IsBlank(c)) {
                    confirmed = count;
                }
            }
            if (content && (ended || complete)) {
                found[k] = confirmed > 0;
                done = true;
            } else if (!ended) {
                // The text ended: a first record that goes on, or none at all.
                allDecided = allDecided && complete;
                found[k] = content && confirmed > 0;
                done = true;
            }
        }
    }
    if (decided != nullptr) {
        *decided = allDecided;
    }
    const int count = found[0] + found[1] + found[2];
    if (count == 1) {
        return found[1] ? ',' : found[2] ? '\t' : ';';
    }
    return ';';
}

WideEncoding WideEncodingOf(std::string_view start) {
    const auto at = [start](std::size_t i) {
        return i < start.size() ? static_cast<unsigned char>(start[i]) : 0x100U;
    };
    // With a byte order mark.
    if ((at(0) == 0xFF && at(1) == 0xFE && at(2) == 0 && at(3) == 0) ||
        (at(0) == 0 && at(1) == 0 && at(2) == 0xFE && at(3) == 0xFF)) {
        return WideEncoding::Utf32;
    }
    if ((at(0) == 0xFF && at(1) == 0xFE) || (at(0) == 0xFE && at(1) == 0xFF)) {
        return WideEncoding::Utf16;
    }
    // Without one: the first character, a letter or a digit as lists begin,
    // has NULs beside it. (The writer quotes a cell holding a NUL, so that
    // nothing it writes begins so.)
    const auto alnum = [](unsigned b) {
        return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z');
    };
    if ((alnum(at(0)) && at(1) == 0 && at(2) == 0 && at(3) == 0) ||
        (at(0) == 0 && at(1) == 0 && at(2) == 0 && alnum(at(3)))) {
        return WideEncoding::Utf32;
    }
    if ((alnum(at(0)) && at(1) == 0) || (at(0) == 0 && alnum(at(1)))) {
        return WideEncoding::Utf16;
    }
    return WideEncoding::None;
}

Reader::Reader(Source source, char separator)
    : source_(std::move(source)), buffer_(ReadSize), separatorGiven_(separator != '\0') {
    SetSeparator(separatorGiven_ ? separator : ';');
}

void Reader::SetSeparator(char separator) {
    separator_ = separator;
    std::fill(std::begin(stops_), std::end(stops_), false);
    for (const char c : {separator, '"', '\n', '\r', '\0'}) {
        stops_[static_cast<unsigned char>(c)] = true;
    }
}

bool Reader::Fill() {
    if (eof_) {
        return false;
    }
    if (start_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
        end_ -= start_;
        start_ = 0;
    }
    if (buffer_.size() - end_ < ReadSize / 2) {
        buffer_.resize(buffer_.size() * 2);
    }
    const std::size_t read = source_(buffer_.data() + end_, buffer_.size() - end_);
    end_ += read;
    if (read == 0) {
        eof_ = true;
    }
    return read > 0;
}

bool Reader::Start() {
    started_ = true;
    while (end_ - start_ < 4 && Fill()) {
    }
    const std::string_view first(buffer_.data() + start_, end_ - start_);
    wide_ = WideEncodingOf(first);
    if (wide_ != WideEncoding::None) {
        return false;
    }
    if (first.starts_with(ByteOrderMark)) {
        byteOrderMark_ = true;
        start_ += ByteOrderMark.size();
    }
    while (!separatorGiven_) {
        bool decided = false;
        const char separator = DetectSeparator(
            std::string_view(buffer_.data() + start_, end_ - start_), eof_, &decided);
        if (decided || eof_ || end_ - start_ > MaxRecordLength) {
            SetSeparator(separator);
            return true;
        }
        Fill();
    }
    return true;
}

bool Reader::Scan(std::size_t& end, std::size_t& next, bool& quote) {
    spans_.clear();
    State state = State::CellStart;
    std::size_t i = start_;
    std::size_t cellBegin = start_;
    bool tooLong = false;
    bool cellQuoted = false;
    bool lastWasCr = false;  // inside quotes: a CR LF is one line break
    std::size_t breaks = 0;  // line breaks inside quotes
    quote = false;
    const auto endCell = [&](std::size_t at) {
        if (!tooLong) {
            spans_.push_back({cellBegin - start_, at - start_, cellQuoted});
        }
    };
    for (;;) {
        if (i == end_) {
            // More input: a record too long to keep is dropped as it goes.
            if (!tooLong && end_ - start_ > MaxRecordLength) {
                tooLong = true;
            }
            if (tooLong) {
                start_ = i;
                cellBegin = i;
            }
            const std::size_t offset = i - start_;
            const std::size_t cellOffset = cellBegin - start_;
            const bool more = Fill();
            i = start_ + offset;
            cellBegin = start_ + cellOffset;
            if (!more) {
                // The input ends the record.
                endCell(i);
                end = i - start_;
                next = end;
                break;
            }
            continue;
        }
        const char c = buffer_[i];
        if (state == State::Quoted) {
            // Up to the next quote, counting the line breaks.
            const char* from = buffer_.data() + i;
            const char* stop = from;
            const char* const last = buffer_.data() + end_;
            while (stop < last && *stop != '"') {
                breaks += (*stop == '\r') | (*stop == '\n' && !lastWasCr);
                lastWasCr = *stop == '\r';
                ++stop;
            }
            i += static_cast<std::size_t>(stop - from);
            if (stop < last) {
                state = State::QuoteInQuoted;
                lastWasCr = false;
                ++i;
            }
            continue;
        }
        if (state == State::QuoteInQuoted) {
            if (c == '"') {
                state = State::Quoted;
                ++i;
                continue;
            }
            // The closing quote: what follows up to the separator is kept as written.
            state = State::Unquoted;
        }
        if (state == State::CellStart) {
            if (c == '"') {
                state = State::Quoted;
                cellQuoted = true;
                quote = true;
                ++i;
                continue;
            }
            state = State::Unquoted;
        }
        // Not quoted: up to the next separator, quote, line end or NUL,
        // eight bytes at a time.
        std::size_t stop = i;
        while (stop + 8 <= end_) {
            std::uint64_t word = 0;
            std::memcpy(&word, buffer_.data() + stop, 8);
            if (HoldsAny(word, separator_)) {
                break;
            }
            stop += 8;
        }
        while (stop < end_ && !stops_[static_cast<unsigned char>(buffer_[stop])]) {
            ++stop;
        }
        i = stop;
        if (i == end_) {
            continue;
        }
        const char s = buffer_[i];
        if (s == separator_) {
            endCell(i);
            state = State::CellStart;
            cellQuoted = false;
            ++i;
            cellBegin = i;
        } else if (s == '"' || s == '\0') {
            // A cell that the writer would quote.
            quote = true;
            ++i;
        } else if (s == '\n') {
            endCell(i);
            end = i - start_;
            next = end + 1;
            if (!lineEndKnown_) {
                lineEnd_ = "\n";
            }
            break;
        } else {
            // A CR: with the LF after it, if one follows, one line end.
            if (i + 1 == end_) {
                const std::size_t offset = i - start_;
                const std::size_t cellOffset = cellBegin - start_;
                Fill();
                i = start_ + offset;
                cellBegin = start_ + cellOffset;
            }
            endCell(i);
            end = i - start_;
            const bool crLf = i + 1 < end_ && buffer_[i + 1] == '\n';
            next = end + (crLf ? 2 : 1);
            if (!lineEndKnown_) {
                lineEnd_ = crLf ? "\r\n" : "\r";
            }
            break;
        }
    }
    lineEndKnown_ = lineEndKnown_ || next > end;
    line_ += breaks;
    return !tooLong && end <= MaxRecordLength;
}

bool Reader::NextPlain(Record& record) {
    // The usual record: no quote and no NUL, ended by a line end within what
    // is read, not blank. Anything else is left to Scan.
    const char* const base = buffer_.data() + start_;
    const std::size_t size = std::min(end_ - start_, MaxRecordLength);
    if (size == 0 || IsBlank(base[0]) || base[0] == separator_ || base[0] == '\n' ||
        base[0] == '\r') {
        return false;
    }
    std::size_t cell = 0;
    std::size_t i = 0;
    // What a byte that stops a cell does: a separator ends the cell, a line
    // end the record; a quote or a NUL leaves the record to Scan.
    enum class Stop { Cell, Record, Other };
    const auto stop = [&](std::size_t at) {
        const char c = base[at];
        if (c == separator_) {
            record.cells.emplace_back(base + cell, at - cell);
            cell = at + 1;
            return Stop::Cell;
        }
        return c == '"' || c == '\0' ? Stop::Other : Stop::Record;
    };
    // Eight bytes at a time: the bytes below '#' and the separator hold every
    // byte that stops a cell, and a few others, each looked at in turn.
    Stop found = Stop::Cell;
    while (i + 8 <= size) {
        std::uint64_t word = 0;
        std::memcpy(&word, base + i, 8);
        std::size_t at = i;
        for (std::uint64_t candidates = Below(word, '#') | Holds(word, separator_);
             candidates != 0 && found == Stop::Cell; candidates &= candidates - 1) {
            at = i + static_cast<std::size_t>(std::countr_zero(candidates)) / 8;
            if (stops_[static_cast<unsigned char>(base[at])]) {
                found = stop(at);
            }
        }
        if (found != Stop::Cell) {
            i = at;
            break;
        }
        i += 8;
    }
    if (found == Stop::Cell) {
        // The bytes after the last whole word.
        for (; i < size; ++i) {
            if (stops_[static_cast<unsigned char>(base[i])] && (found = stop(i)) != Stop::Cell) {
                break;
            }
        }
    }
    if (found != Stop::Record) {
        // A quote or a NUL, or the line end still to be read.
        return false;
    }
    record.cells.emplace_back(base + cell, i - cell);
    std::size_t next = i + 1;
    if (base[i] == '\r') {
        // A CR as the last byte read may be followed by an LF still to come.
        if (i + 1 == size) {
            return false;
        }
        next += base[i + 1] == '\n' ? 1 : 0;
    }
    if (!lineEndKnown_) {
        lineEnd_ = base[i] == '\n' ? "\n" : next == i + 2 ? "\r\n" : "\r";
        lineEndKnown_ = true;
    }
    record.text = std::string_view(base, i);
    record.line = line_++;
    record.tooLong = false;
    record.plain = true;
    start_ += next;
    return true;
}

bool Reader::SeparatorInCodes() const {
    const auto separator = static_cast<unsigned char>(separator_ | 0x20);
    return (separator >= '0' && separator <= '9') || (separator >= 'a' && separator <= 'z');
}

bool Reader::RaiseCodeLine(const char* line, char* upper) {
    static_assert(CodeLineLength == 16);
    return rules::RaiseCodeBytes(line, upper);
}

bool Reader::NextCodeLine(char (&upper)[CodeLineLength], std::size_t& lineNumber) {
    // The line end and the byte after a CR within what is read.
    if (!started_ || end_ - start_ < CodeLineLength + 2) {
        return false;
    }
    const char* const base = buffer_.data() + start_;
    const char end = base[CodeLineLength];
    if ((end != '\n' && end != '\r') || SeparatorInCodes() || !RaiseCodeLine(base, upper)) {
        return false;
    }
    // The line end as NextPlain reads it.
    const std::size_t next =
        CodeLineLength + 1 + (end == '\r' && base[CodeLineLength + 1] == '\n' ? 1 : 0);
    if (!lineEndKnown_) {
        lineEnd_ = end == '\n' ? "\n" : next == CodeLineLength + 2 ? "\r\n" : "\r";
        lineEndKnown_ = true;
    }
    lineNumber = line_++;
    start_ += next;
    return true;
}

std::size_t Reader::NextCodeLines(const char*& lines, std::size_t most, std::size_t& firstLine) {
    if (!started_ || !lineEndKnown_ || SeparatorInCodes()) {
        return 0;
    }
    // As NextCodeLine reads a line: the byte after its end is in the buffer,
    // so that a CR is known to end a line of its own or to come before an LF.
    const std::size_t stride = CodeLineLength + lineEnd_.size();
    // The two bytes after a line's code, as one little-endian number: the
    // line end's bytes are `want` under `mask`; after a CR alone the next
    // byte is no LF.
    const bool crlf = lineEnd_.size() == 2;
    const bool crAlone = !crlf && lineEnd_[0] == '\r';
    const unsigned mask = crlf ? 0xFFFF : 0x00FF;
    const unsigned want = crlf ? '\r' | '\n' << 8 : static_cast<unsigned char>(lineEnd_[0]);
    if (end_ - start_ < CodeLineLength + 2) {
        return 0;
    }
    char* const first = buffer_.data() + start_;
    // The last place a line may start with its two bytes after it read.
    const char* const last = buffer_.data() + end_ - (CodeLineLength + 2);
    std::size_t count = 0;
    for (char* line = first; count < most && line <= last; line += stride, ++count) {
        const auto byte = [line](std::size_t i) { return static_cast<unsigned char>(line[i]); };
        const unsigned after = byte(CodeLineLength) | byte(CodeLineLength + 1) << 8;
        const bool ended = ((after & mask) == want) & !(crAlone & (after >> 8 == '\n'));
        if (!ended || !RaiseCodeLine(line, line)) {
            break;
        }
    }
    lines = first;
    firstLine = line_;
    line_ += count;
    start_ += count * stride;
    return count;
}

bool Reader::Next(Record& record) {
    if (!started_ && !Start()) {
        return false;
    }
    for (;;) {
        if (start_ == end_ && !Fill()) {
            return false;
        }
        record.cells.clear();
        if (NextPlain(record)) {
            return true;
        }
        record.cells.clear();
        record.line = line_;
        std::size_t end = 0;
        std::size_t next = 0;
        bool quote = false;
        const std::size_t firstLine = line_;
        const bool kept = Scan(end, next, quote);
        record.line = firstLine;
        ++line_;
        if (!kept) {
            record.tooLong = true;
            record.plain = false;
            record.text = {};
            start_ += next;
            return true;
        }
        // Blanks, tabs and separators alone, and no quote: a blank record.
        const char* const bytes = buffer_.data() + start_;
        const auto isBlank = [this](char c) { return IsBlank(c) || c == separator_; };
        if (!quote && (end == 0 || isBlank(bytes[0])) && std::all_of(bytes, bytes + end, isBlank)) {
            start_ += next;
            continue;
        }
        record.tooLong = false;
        record.plain = !quote;
        record.text = std::string_view(buffer_.data() + start_, end);
        unquoted_.clear();
        // Unquoted text is never longer than its record, so views into it stay put.
        unquoted_.reserve(end);
        const char* const base = buffer_.data() + start_;
        for (const CellSpan& span : spans_) {
            if (!span.quoted) {
                record.cells.emplace_back(base + span.begin, span.end - span.begin);
                continue;
            }
            const std::size_t from = unquoted_.size();
            std::size_t i = span.begin + 1;
            for (; i < span.end; ++i) {
                if (base[i] == '"') {
                    if (i + 1 < span.end && base[i + 1] == '"') {
                        ++i;
                    } else {
                        ++i;
                        break;
                    }
                }
                unquoted_ += base[i];
            }
            unquoted_.append(base + i, span.end - i);
            record.cells.push_back(std::string_view(unquoted_).substr(from));
        }
        start_ += next;
        return true;
    }
}

namespace {

std::vector<TextRecord> Read(std::string_view text, char given, char* separator) {
    std::size_t at = 0;
    Reader reader(
        [&](char* into, std::size_t room) {
            const std::size_t count = std::min(room, text.size() - at);
            std::memcpy(into, text.data() + at, count);
            at += count;
            return count;
        },
        given);
    std::vector<TextRecord> records;
    Reader::Record record;
    while (reader.Next(record)) {
        records.push_back({{record.cells.begin(), record.cells.end()},
                           std::string(record.text),
                           record.line,
                           record.tooLong,
                           record.plain});
    }
    if (separator != nullptr) {
        *separator = reader.Separator();
    }
    return records;
}

}  // namespace

std::vector<TextRecord> ReadText(std::string_view text, char* separator) {
    return Read(text, '\0', separator);
}

std::vector<TextRecord> ReadTextWith(std::string_view text, char separator) {
    return Read(text, separator, nullptr);
}

}  // namespace velmoro::cli::csv
