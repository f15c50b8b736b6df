// The records of a batch input.
#include "cli/batch.h"

#include <cstring>

#include "cli/csv.h"
#include "cli/output.h"
#include "rules/text.h"

namespace velmoro::cli {

bool RecordReader::Next(Record& record) {
    LineReader::Line line;
    if (!lines_.Next(line)) {
        return false;
    }
    record.row = nextRow_++;
    record.tooLong = line.tooLong;
    if (first_) {
        first_ = false;
        // Spreadsheets' "Unicode text" is UTF-16, with its byte order mark.
        if (line.text.starts_with("\xFF\xFE") || line.text.starts_with("\xFE\xFF")) {
            utf16_ = true;
            return false;
        }
        if (line.text.starts_with(ByteOrderMark)) {
            byteOrderMark_ = true;
            line.text.remove_prefix(ByteOrderMark.size());
            // A byte order mark alone, as spreadsheets save an empty sheet,
            // is an empty input.
            if (line.text.empty() && line.end.empty()) {
                return false;
            }
        }
        // Blanks and tabs after the last cell (pasted lists carry them) are
        // no separator.
        std::string_view firstLine = line.text;
        while (!firstLine.empty() && (firstLine.back() == ' ' || firstLine.back() == '\t')) {
            firstLine.remove_suffix(1);
        }
        separator_ = csv::DetectSeparator(firstLine);
    }
    if (!line.end.empty() && line.end != lineEnd_) {
        lineEnd_.assign(line.end);
    }
    record.text = line.text;
    record.quotes =
        !line.tooLong && std::memchr(line.text.data(), '"', line.text.size()) != nullptr;
    // A quote opens a cell that may run on over the following lines.
    if (record.quotes && csv::EndsInsideQuotes(line.text, separator_)) {
        joined_.assign(line.text);
        while (csv::EndsInsideQuotes(joined_, separator_)) {
            joined_.append(line.end);
            if (!lines_.Next(line)) {
                break;
            }
            ++nextRow_;
            if (!line.end.empty()) {
                lineEnd_.assign(line.end);
            }
            if (line.tooLong || joined_.size() + line.text.size() > LineReader::MaxLineLength) {
                record.tooLong = true;
                joined_.clear();
                break;
            }
            joined_.append(line.text);
        }
        record.text = joined_;
    }
    if (record.tooLong) {
        record.text = {};
    }
    record.encoding = EncodingOf(record.text);
    return true;
}

void AppendCells(std::string& out, const std::vector<std::string_view>& cells, char separator,
                 Encoding encoding, std::string& scratch) {
    bool first = true;
    for (const std::string_view cell : cells) {
        if (!first) {
            out += separator;
        }
        first = false;
        if (encoding == Encoding::Utf8) {
            csv::AppendCell(out, cell, separator);
        } else {
            scratch.clear();
            AppendInputAsUtf8(scratch, cell, encoding);
            csv::AppendCell(out, scratch, separator);
        }
    }
}

void AppendRecordCells(std::string& out, const RecordReader::Record& record,
                       const std::vector<std::string_view>& cells, char separator,
                       std::string& scratch) {
    // Without quotes a cell holds neither the separator nor a line break, and
    // the cells lie one after the other in the row.
    if (record.quotes || cells.empty()) {
        AppendCells(out, cells, separator, record.encoding, scratch);
        return;
    }
    const char* begin = cells.front().data();
    const char* end = cells.back().data() + cells.back().size();
    AppendInputAsUtf8(out, std::string_view(begin, static_cast<std::size_t>(end - begin)),
                      record.encoding);
}

void SplitPersonCells(const RecordReader::Record& record, char separator, std::size_t fieldCount,
                      std::vector<std::string_view>& cells, std::string& unquoted) {
    csv::SplitRecord(record.text, separator, cells, unquoted);
    while (cells.size() > fieldCount && cells.back().empty()) {
        cells.pop_back();
    }
}

void AppendUnreadableLine(std::string& out, const RecordReader::Record& record,
                          std::string_view text, std::string_view problem, bool json,
                          char separator, std::string& scratch) {
    if (json) {
        AppendJsonRowFailure(out, record.row, InputText(text, record.encoding), problem);
        return;
    }
    scratch.clear();
    AppendInputAsUtf8(scratch, text, record.encoding);
    csv::AppendCell(out, scratch, separator);
    out += separator;
    out += problem;
}

bool IsHeaderRow(const std::vector<std::string_view>& cells, Encoding encoding) {
    return rules::UpperCase1252(InputText(cells[0], encoding)) == "COGNOME";
}

bool IsCodeHeader(std::string_view text, Encoding encoding) {
    return rules::UpperCase1252(InputText(text, encoding)).starts_with("CODICE");
}

}  // namespace velmoro::cli
