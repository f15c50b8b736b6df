// Fuzz targets of the tool's readers: lists of codes and CSVs of persons on
// the standard input, over a small data file. Each run checks what must hold
// for any input: the exit code is one the tool documents, every record read
// gives exactly one row written (or one JSON line that parses), a row begins
// with the record's own cells, and the output is UTF-8.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "cli/csv.h"
#include "cli/tool.h"
#include "register/sample_database.h"
#include "rules/text.h"

// Each executable calls one of these, named by VELMORO_FUZZ_TARGET.
namespace {

using namespace std::chrono;
namespace csv = velmoro::cli::csv;

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

const std::string& DataFile() {
    static const velmoro::testing::TemporaryFolder folder;
    static const std::string file = [] {
        const auto path = folder / "comuni.db";
        velmoro::testing::WriteDataFile(path, {{"ROMA", "RM", "H501"},
                                               {"CASTRO", "BG", "C337"},
                                               {"CASTRO", "LE", "M261"},
                                               {"L'AQUILA", "AQ", "A345"},
                                               {"AGLIÈ", "TO", "A074"},
                                               {"JUGOSLAVIA", "EE", "Z118"},
                                               {"CROAZIA", "EE", "Z149"}});
        // A state and its successor, for confronta's readings of the birthplace.
        velmoro::testing::WriteSuccessions(path, {{"Z118", "2003-12-31", "Z149"}});
        return path.string();
    }();
    return file;
}

// Whether the text is one JSON value and nothing else.
class JsonCheck {
  public:
    explicit JsonCheck(std::string_view text) : text_(text) {}

    bool Whole() {
        const bool value = Value();
        return value && at_ == text_.size();
    }

  private:
    bool Eat(char c) {
        if (at_ < text_.size() && text_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }
    bool Word(std::string_view word) {
        if (text_.substr(at_, word.size()) == word) {
            at_ += word.size();
            return true;
        }
        return false;
    }
    bool String() {
        if (!Eat('"')) {
            return false;
        }
        while (at_ < text_.size()) {
            const auto c = static_cast<unsigned char>(text_[at_++]);
            if (c == '"') {
                return true;
            }
            if (c < 0x20) {
                return false;
            }
            if (c == '\\') {
                if (at_ >= text_.size()) {
                    return false;
                }
                const char e = text_[at_++];
                if (e == 'u') {
                    for (int i = 0; i < 4; ++i) {
                        if (at_ >= text_.size() || std::isxdigit(text_[at_++]) == 0) {
                            return false;
                        }
                    }
                } else if (std::string_view("\"\\/bfnrt").find(e) == std::string_view::npos) {
                    return false;
                }
            }
        }
        return false;
    }
    bool Number() {
        const std::size_t from = at_;
        Eat('-');
        while (at_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[at_])) != 0) {
            ++at_;
        }
        return at_ > from;
    }
    bool Value() {
        if (at_ >= text_.size()) {
            return false;
        }
        switch (text_[at_]) {
            case '{':
                ++at_;
                if (Eat('}')) {
                    return true;
                }
                do {
                    if (!String() || !Eat(':') || !Value()) {
                        return false;
                    }
                } while (Eat(','));
                return Eat('}');
            case '[':
                ++at_;
                if (Eat(']')) {
                    return true;
                }
                do {
                    if (!Value()) {
                        return false;
                    }
                } while (Eat(','));
                return Eat(']');
            case '"':
                return String();
            case 't':
                return Word("true");
            case 'f':
                return Word("false");
            case 'n':
                return Word("null");
            default:
                return Number();
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

// The records of the input as the tool reads them, and whether the first is
// a header for the command.
struct InputRecords {
    std::vector<csv::TextRecord> records;
    char separator = ';';
    bool header = false;
};

InputRecords ReadInput(std::string_view input, bool persons) {
    InputRecords read;
    read.records = csv::ReadText(input, &read.separator);
    if (!read.records.empty()) {
        velmoro::cli::RecordReader::Record first;
        first.cells.assign(read.records[0].cells.begin(), read.records[0].cells.end());
        first.tooLong = read.records[0].tooLong;
        first.encoding = velmoro::cli::Encoding::Utf8;
        for (const std::string& cell : read.records[0].cells) {
            if (velmoro::cli::EncodingOf(cell) != velmoro::cli::Encoding::Utf8) {
                first.encoding = velmoro::cli::Encoding::Windows1252;
            }
        }
        read.header =
            persons ? velmoro::cli::IsHeaderRow(first) : velmoro::cli::IsCodeHeader(first);
    }
    return read;
}

struct Command {
    std::vector<std::string_view> arguments;
    bool persons;        // a CSV of persons, else a list of codes
    std::size_t fields;  // of a row of persons
    bool json;
    bool echoesCells;  // every row begins with the record's cells (or a failure does)
};

void Run(const Command& command, const std::uint8_t* data, std::size_t size) {
    // fmemopen refuses a buffer of no bytes.
    std::string input(reinterpret_cast<const char*>(data), size);
    std::FILE* in =
        input.empty() ? std::fopen("/dev/null", "rb") : fmemopen(input.data(), input.size(), "rb");
    char* written = nullptr;
    std::size_t writtenSize = 0;
    std::FILE* out = open_memstream(&written, &writtenSize);
    std::FILE* err = std::fopen("/dev/null", "wb");
    Require(in != nullptr && out != nullptr && err != nullptr);
    velmoro::cli::Environment environment;
    environment.in = in;
    environment.out = out;
    environment.err = err;
    environment.today = year{2026} / month{12} / day{24};
    std::vector<std::string_view> arguments = {"--dati", DataFile()};
    arguments.insert(arguments.end(), command.arguments.begin(), command.arguments.end());
    const int code = velmoro::cli::RunTool(arguments, environment);
    std::fclose(in);
    std::fclose(err);
    std::fclose(out);
    const std::string output(written, writtenSize);
    std::free(written);

    using namespace velmoro::cli;
    // Every exit code the tool documents is an answer; an unexpected error
    // (70) or any other code is a fault. UTF-16 and UTF-32 are refused, and
    // only they, as an unreadable input.
    switch (code) {
        case Success:
        case Failed:
        case PlaceNotFound:
        case PlaceAmbiguous:
        case RegisterFailed:
        case UsageError:
        case OutputFailed:
            return;
        case InputUnreadable:
            Require(csv::WideEncodingOf(input) != csv::WideEncoding::None);
            Require(output.empty());
            return;
        default:
            std::abort();
    }
    Require(velmoro::rules::IsUtf8(output));

    const InputRecords read = ReadInput(input, command.persons);
    if (command.json) {
        // One line a record, each one JSON value; none for the header.
        std::size_t lines = 0;
        std::size_t from = 0;
        while (from < output.size()) {
            const std::size_t end = output.find('\n', from);
            Require(end != std::string::npos);
            Require(JsonCheck(std::string_view(output).substr(from, end - from)).Whole());
            ++lines;
            from = end + 1;
        }
        Require(lines == read.records.size() - (read.header ? 1 : 0));
        return;
    }
    std::string_view body = output;
    if (body.starts_with(csv::ByteOrderMark)) {
        body.remove_prefix(csv::ByteOrderMark.size());
    }
    const std::vector<csv::TextRecord> rows = csv::ReadTextWith(body, read.separator);
    Require(rows.size() == read.records.size());
    if (!command.echoesCells) {
        return;
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const csv::TextRecord& record = read.records[i];
        const csv::TextRecord& row = rows[i];
        Require(!row.tooLong);
        if (record.tooLong) {
            Require(row.cells.size() > command.fields);
            continue;
        }
        // The input's cells, empty ones past the fields dropped, as they were.
        std::vector<std::string> cells = record.cells;
        while (cells.size() > command.fields && cells.back().empty()) {
            cells.pop_back();
        }
        bool utf8 = true;
        for (const std::string& cell : cells) {
            utf8 = utf8 && EncodingOf(cell) == Encoding::Utf8;
        }
        Require(row.cells.size() > cells.size());
        if (utf8) {
            Require(std::equal(cells.begin(), cells.end(), row.cells.begin()));
        }
    }
}

[[maybe_unused]] void FuzzCodeList(const std::uint8_t* data, std::size_t size) {
    Run({{"verifica", "-"}, false, 1, false, false}, data, size);
    Run({{"verifica", "-", "--json"}, false, 1, true, false}, data, size);
}

[[maybe_unused]] void FuzzCsvRows(const std::uint8_t* data, std::size_t size) {
    Run({{"calcola", "--csv", "-"}, true, 5, false, true}, data, size);
}

[[maybe_unused]] void FuzzCompareRows(const std::uint8_t* data, std::size_t size) {
    Run({{"confronta", "--csv", "-"}, true, 6, false, true}, data, size);
    Run({{"confronta", "--csv", "-", "--json"}, true, 6, true, false}, data, size);
}

// iva -: a header of its own (PARTITA), so only its rows are counted here.
[[maybe_unused]] void FuzzVatList(const std::uint8_t* data, std::size_t size) {
    Run({{"iva", "-"}, false, 1, false, false}, data, size);
}

[[maybe_unused]] void FuzzVariantsList(const std::uint8_t* data, std::size_t size) {
    Run({{"varianti", "-"}, false, 1, false, false}, data, size);
    Run({{"varianti", "-", "--json"}, false, 1, true, false}, data, size);
}

// What the reader reads, written by the one writer and read again, gives the
// same records: as many, with the same cells.
[[maybe_unused]] void FuzzCsvCells(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    char separator = ';';
    const std::vector<csv::TextRecord> records = csv::ReadText(input, &separator);
    std::string written;
    for (const csv::TextRecord& record : records) {
        if (record.tooLong) {
            return;
        }
        const std::vector<std::string_view> cells(record.cells.begin(), record.cells.end());
        csv::AppendCells(written, cells, separator);
        written += size % 3 == 0 ? "\n" : size % 3 == 1 ? "\r\n" : "\r";
    }
    Require(csv::WideEncodingOf(written) == csv::WideEncoding::None);
    const std::vector<csv::TextRecord> again = csv::ReadTextWith(written, separator);
    Require(again.size() == records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        Require(again[i].cells == records[i].cells);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    VELMORO_FUZZ_TARGET(data, size);
    return 0;
}
