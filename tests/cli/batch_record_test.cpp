// The records of a batch input as RecordReader gives them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/batch.h"
#include "cli/fields.h"
#include "rules/code_layout.h"
#include "rules/letter_case.h"

namespace velmoro::cli {
namespace {

bool PrintableByByte(std::string_view bytes) {
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x20 || b > 0x7E) {
            return false;
        }
    }
    return true;
}

// Every byte at every place of texts of every length up to past two words.
TEST(PrintableAsciiTest, IsEveryByteFromTheBlankToTheTildeInTextsOfEveryLength) {
    for (std::size_t length = 1; length <= 20; ++length) {
        for (std::size_t at = 0; at < length; ++at) {
            for (int b = 0; b < 256; ++b) {
                std::string text(length, 'A');
                text[at] = static_cast<char>(b);
                EXPECT_EQ(IsPrintableAscii(text), PrintableByByte(text))
                    << "length " << length << ", byte " << b << " at " << at;
            }
        }
    }
    EXPECT_TRUE(IsPrintableAscii(""));
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// Reads every record of `text` through RecordReader.
template <typename Each>
void ReadEach(const std::string& text, Each each) {
    const std::unique_ptr<std::FILE, FileCloser> file(std::tmpfile());
    ASSERT_NE(file, nullptr);
    ASSERT_EQ(std::fwrite(text.data(), 1, text.size(), file.get()), text.size());
    std::rewind(file.get());
    RecordReader reader(file.get());
    RecordReader::Record record;
    while (reader.Next(record)) {
        each(record, reader.Separator());
    }
}

// Rows of persons with each byte at each place: a printable record gives the
// encoding and the control-character answer that the general way gives.
TEST(PrintableRecordTest, GivesTheEncodingAndControlCharactersOfTheGeneralWay) {
    for (const std::string_view row :
         {"ROSSI;MARIO;01/01/1980;M;ROMA", "DE LUCA;ANNA MARIA;1/2/1950;f;SAN DONA' DI PIAVE"}) {
        // The row itself first: it tells the separator, and no byte of a wide
        // encoding begins the input.
        std::string text = std::string(row) + "\n";
        for (std::size_t at = 0; at < row.size(); ++at) {
            for (int b = 0; b < 256; ++b) {
                if (b == '\n' || b == '\r' || b == '"' || b == ';') {
                    continue;
                }
                std::string line(row);
                line[at] = static_cast<char>(b);
                text += line + "\n";
            }
        }
        std::size_t records = 0;
        std::size_t printable = 0;
        ReadEach(text, [&](const RecordReader::Record& record, char separator) {
            ++records;
            printable += record.printable ? 1 : 0;
            EXPECT_EQ(record.printable, IsPrintableAscii(record.text)) << record.line;
            EXPECT_EQ(record.encoding, EncodingOf(record.text)) << record.line;
            if (record.cells.size() == 5) {
                RecordReader::Record general = record;
                general.printable = false;
                EXPECT_EQ(ControlCharacterFailure(record, separator),
                          ControlCharacterFailure(general, separator))
                    << record.line;
            }
        });
        EXPECT_EQ(records, 1 + row.size() * 252);
        EXPECT_GT(printable, 0U);
        EXPECT_LT(printable, records);
    }
}

// A declared code's cell as CodeField reads it: its text, the blanks past the
// sixteenth character dropped, in capitals, padded to sixteen; none when longer.
std::optional<rules::Text> CodeByItsText(std::string_view bytes) {
    rules::Text text = InputText(bytes, EncodingOf(bytes));
    while (text.size() > rules::CodeLength && (text.back() == ' ' || text.back() == '\t')) {
        text.pop_back();
    }
    if (text.size() > rules::CodeLength) {
        return std::nullopt;
    }
    text = rules::UpperCase1252(text);
    text.resize(rules::CodeLength, rules::CodePadding);
    return text;
}

// Cells of 15 to 17 bytes, each byte at each place: the sixteen letters and
// digits read at once give what every other cell gives.
TEST(CodeFieldTest, IsTheCellsTextInCapitalsPaddedWhateverItsBytes) {
    for (const std::string_view base :
         {"rssmra80a01h501u", "RSSMRA80A01H501U", "0123456789ABCDEF"}) {
        for (std::size_t length = 15; length <= 17; ++length) {
            for (std::size_t at = 0; at < length; ++at) {
                for (int b = 0; b < 256; ++b) {
                    std::string cell(base.substr(0, std::min(length, base.size())));
                    cell.resize(length, ' ');
                    cell[at] = static_cast<char>(b);
                    rules::Text code = "LEFT BY THE ROW BEFORE";
                    const bool read = CodeField(cell, code);
                    const std::optional<rules::Text> expected = CodeByItsText(cell);
                    ASSERT_EQ(read, expected.has_value()) << cell;
                    if (read) {
                        EXPECT_EQ(code, *expected) << "byte " << b << " at " << at;
                    }
                }
            }
        }
    }
}

// A field's text read into the text of the row before, as long as it or not,
// is the text read anew.
TEST(InputTextTest, OverTheRowBeforeIsTheTextReadAnew) {
    const std::vector<std::string> cells = {
        "", "M", "f", "01/01/1980", "31/12/19A0", "D\xC8", "D\xC3\x88", "\xC3", "12345678901"};
    for (const std::string& before : cells) {
        for (const std::string& cell : cells) {
            for (const Encoding encoding : {Encoding::Utf8, Encoding::Windows1252}) {
                rules::Text text = InputText(before, encoding);
                InputText(cell, encoding, text);
                EXPECT_EQ(text, InputText(cell, encoding)) << before << " then " << cell;
            }
        }
    }
}

}  // namespace
}  // namespace velmoro::cli
