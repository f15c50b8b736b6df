// The CSV reader and writer of the tool's batch commands.
#include "cli/csv.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/output.h"
#include "rules/letter_case.h"
#include "rules/text.h"
#include "rules/verify.h"

namespace velmoro::cli::csv {
namespace {

using Cells = std::vector<std::string>;

struct SeparatorCase {
    const char* what;
    std::string start;
    char separator;
};

void PrintTo(const SeparatorCase& c, std::ostream* os) {
    *os << c.what;
}

class SeparatorTest : public ::testing::TestWithParam<SeparatorCase> {};

TEST_P(SeparatorTest, IsTheOneFoundOutsideQuotesInTheFirstRecord) {
    EXPECT_EQ(DetectSeparator(GetParam().start), GetParam().separator);
    // The reader finds the same.
    char found = '\0';
    ReadText(GetParam().start, &found);
    EXPECT_EQ(found, GetParam().separator);
}

INSTANTIATE_TEST_SUITE_P(
    Csv, SeparatorTest,
    ::testing::Values(
        SeparatorCase{"Semicolon", "ROSSI;MARIO;01/01/1980;M;ROMA", ';'},
        SeparatorCase{"Comma", "ROSSI,MARIO,01/01/1980,M,ROMA", ','},
        SeparatorCase{"Tab", "ROSSI\tMARIO\t01/01/1980\tM\tROMA", '\t'},
        SeparatorCase{"NoneIsSemicolon", "PRVSMP80A01H501R", ';'},
        SeparatorCase{"EmptyTextIsSemicolon", "", ';'},
        SeparatorCase{"SeveralIsSemicolon", "ROSSI,MARIO;01/01/1980", ';'},
        SeparatorCase{"CommaAndTabIsSemicolon", "A,B\tC", ';'},
        SeparatorCase{"SemicolonInsideQuotesDoesNotCount",
                      "\"ROSSI; DETTO MARIO\",MARIO,01/01/1980", ','},
        SeparatorCase{"CommaInsideQuotesDoesNotCount", "\"ROSSI, MARIO\";M", ';'},
        SeparatorCase{"DoubledQuoteStaysInside", "\"A \"\"B;\"\"\",C", ','},
        SeparatorCase{"QuoteInsideACellIsAQuote", "D\"ANGELO,MARIO,01/01/1980,M,ROMA\n", ','},
        SeparatorCase{"QuoteInsideACellOpensNothing", "O\"NEIL;MARIO;01/01/1980;M;\"ROMA, RM\"\n",
                      ';'},
        SeparatorCase{"OnlyTheFirstLineCounts", "ROSSI,MARIO\nA;B;C\n", ','},
        SeparatorCase{"FirstRecordOverTwoLines", "\"VIA ROMA\nSCALA B;\",X\nA;B\n", ','},
        SeparatorCase{"BlankLinesBeforeTheFirstRecord", "\n  \r\nROSSI,MARIO\n", ','},
        SeparatorCase{"TabsAfterTheLastCellAreNoSeparator", "PRVSMP80A01H501R\t\t\n", ';'},
        SeparatorCase{"TabsAfterTheCellsOfACommaFile", "ROSSI,MARIO\t \n", ','},
        SeparatorCase{"AfterTheByteOrderMark", "\xEF\xBB\xBFROSSI,MARIO\n", ','}),
    [](const auto& info) { return std::string(info.param.what); });

// What the reader makes of a text: its records' cells, in order.
struct ReadCase {
    const char* what;
    std::string text;
    std::vector<Cells> records;
    std::vector<std::size_t> lines = {};  // where each record begins, when given
};

void PrintTo(const ReadCase& c, std::ostream* os) {
    *os << c.what;
}

class ReadTest : public ::testing::TestWithParam<ReadCase> {};

TEST_P(ReadTest, GivesEachRecordWithItsQuotesUndone) {
    const std::vector<TextRecord> records = ReadText(GetParam().text);
    std::vector<Cells> cells;
    std::vector<std::size_t> lines;
    for (const TextRecord& record : records) {
        EXPECT_FALSE(record.tooLong);
        cells.push_back(record.cells);
        lines.push_back(record.line);
    }
    EXPECT_EQ(cells, GetParam().records);
    if (!GetParam().lines.empty()) {
        EXPECT_EQ(lines, GetParam().lines);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Csv, ReadTest,
    ::testing::Values(
        ReadCase{"PlainCells", "ROSSI;MARIO;M\n", {{"ROSSI", "MARIO", "M"}}},
        ReadCase{"EmptyTextHasNoRecord", "", {}},
        ReadCase{"LastRecordWithoutLineEnd", "A;B\nC;D", {{"A", "B"}, {"C", "D"}}},
        ReadCase{"EmptyCells", ";;X;\n", {{"", "", "X", ""}}},
        ReadCase{"QuotedCell", "\"ROSSI\";MARIO\n", {{"ROSSI", "MARIO"}}},
        ReadCase{"QuotedEmptyCellIsARecord", "\"\"\nX\n", {{""}, {"X"}}, {1, 2}},
        ReadCase{"SeparatorInsideQuotes", "\"D'ALBA; DETTA\";M\n", {{"D'ALBA; DETTA", "M"}}},
        ReadCase{"DoubledQuoteIsOneQuote", "\"IL \"\"MORO\"\"\";X\n", {{"IL \"MORO\"", "X"}}},
        ReadCase{"LineBreaksInsideQuotes",
                 "\"VIA ROMA\r\nSCALA B\";X\r\n\"A\rB\nC\";Y\r\nZ;W\r\n",
                 {{"VIA ROMA\r\nSCALA B", "X"}, {"A\rB\nC", "Y"}, {"Z", "W"}},
                 {1, 3, 6}},
        ReadCase{"QuoteInsideAnUnquotedCellIsKept", "ROS\"SI;X\n", {{"ROS\"SI", "X"}}},
        ReadCase{"QuoteInsideAnUnquotedCellOpensNothing",
                 "O\"NEIL;MARIO\nROSSI;X\"\n",
                 {{"O\"NEIL", "MARIO"}, {"ROSSI", "X\""}}},
        ReadCase{"TextAfterTheClosingQuoteIsKept", "\"ROS\"SI;X\n", {{"ROSSI", "X"}}},
        ReadCase{"QuotesAfterTheClosingQuoteAreText", "\"A\"B\"C;D\n", {{"AB\"C", "D"}}},
        ReadCase{"OtherSeparatorsAreText", "A;B,C\tD\n", {{"A", "B,C\tD"}}},
        ReadCase{"TabSeparated", "A\t\"B\tC\"\tD\n", {{"A", "B\tC", "D"}}},
        ReadCase{"UnclosedQuoteRunsToTheEnd", "A;\"B;C\nD;E\n", {{"A", "B;C\nD;E\n"}}},
        ReadCase{"LineFeeds", "A;B\nC;D\n", {{"A", "B"}, {"C", "D"}}},
        ReadCase{"CarriageReturnLineFeeds", "A;B\r\nC;D\r\n", {{"A", "B"}, {"C", "D"}}},
        ReadCase{"CarriageReturns", "A;B\rC;D\r", {{"A", "B"}, {"C", "D"}}, {1, 2}},
        ReadCase{"LoneCarriageReturnInALineFeedFileEndsARecord",
                 "ROSSI;MARIO\nPRO\rVA;ESEMPIO\n",
                 {{"ROSSI", "MARIO"}, {"PRO"}, {"VA", "ESEMPIO"}},
                 {1, 2, 3}},
        ReadCase{"MixedLineEnds", "Q\nQ\r\nQ\rQ\n", {{"Q"}, {"Q"}, {"Q"}, {"Q"}}, {1, 2, 3, 4}},
        ReadCase{"BlankLinesAreSkipped",
                 "A;B\n\n  \n;;\n\t;\r\nC;D\n\n",
                 {{"A", "B"}, {"C", "D"}},
                 {1, 6}},
        ReadCase{"ByteOrderMarkIsNoPartOfTheFirstCell",
                 "\xEF\xBB\xBF"
                 "A;B\n",
                 {{"A", "B"}}},
        ReadCase{"ByteOrderMarkAloneIsNoRecord", "\xEF\xBB\xBF", {}},
        ReadCase{"ByteOrderMarkLaterIsText",
                 "A\n\xEF\xBB\xBF"
                 "B\n",
                 {{"A"},
                  {"\xEF\xBB\xBF"
                   "B"}}},
        ReadCase{
            "NulIsAByteOfTheCell", std::string("\"A\0B\";C\n", 8), {{std::string("A\0B", 3), "C"}}},
        ReadCase{"Windows1252BytesPassUnchanged", "D\xC8;NICOL\xD2\n", {{"D\xC8", "NICOL\xD2"}}},
        ReadCase{"Utf8BytesPassUnchanged", "DÈ;NICOLÒ\n", {{"DÈ", "NICOLÒ"}}}),
    [](const auto& info) { return std::string(info.param.what); });

// Plain records of every shape, read a word at a time: cells of every
// length from none to past two words, with blanks and bytes below the quote
// among their letters, so that separators and line ends fall at every place
// of a word, over more than one reading of the input.
TEST(PlainRecordTest, GivesEachRecordsCellsWhereverItsSeparatorsFall) {
    constexpr std::string_view letters = "AB C!'x/-z";
    for (const char separator : {';', ',', '\t'}) {
        for (const std::string_view lineEnd : {"\n", "\r\n", "\r"}) {
            std::string text;
            std::vector<Cells> expected;
            unsigned seed = 7;
            const auto next = [&seed](unsigned bound) {
                seed = seed * 1103515245U + 12345U;
                return (seed >> 16) % bound;
            };
            while (text.size() < 100000) {
                Cells cells(1 + next(7));
                for (std::size_t c = 0; c < cells.size(); ++c) {
                    const unsigned length = (c == 0 ? 1 : 0) + next(18);
                    for (unsigned k = 0; k < length; ++k) {
                        // The first cell begins with a letter: no blank record.
                        cells[c] += c == 0 && k == 0 ? 'R' : letters[next(letters.size())];
                    }
                    text += (c == 0 ? "" : std::string(1, separator)) + cells[c];
                }
                text += lineEnd;
                expected.push_back(cells);
            }
            std::vector<Cells> read;
            for (const TextRecord& record : ReadTextWith(text, separator)) {
                read.push_back(record.cells);
            }
            EXPECT_EQ(read, expected)
                << "separator " << int(separator) << ", line end " << lineEnd.size();
        }
    }
}

// Records longer than the bound: each is one record, too long to keep, and
// reading goes on at its end outside quotes.
struct LongCase {
    const char* what;
    std::string text;
    std::vector<Cells> records;  // an empty Cells stands for the record too long
};

void PrintTo(const LongCase& c, std::ostream* os) {
    *os << c.what;
}

class LongRecordTest : public ::testing::TestWithParam<LongCase> {};

TEST_P(LongRecordTest, IsOneRecordTooLongAndReadingGoesOnAfterIt) {
    std::vector<Cells> cells;
    for (const TextRecord& record : ReadText(GetParam().text)) {
        EXPECT_EQ(record.tooLong, record.cells.empty());
        cells.push_back(record.cells);
    }
    EXPECT_EQ(cells, GetParam().records);
}

const std::string Long(MaxRecordLength + 10, 'X');
// Lines inside quotes that read as persons, were the quote not seen.
std::string QuotedPersons() {
    std::string persons;
    while (persons.size() <= MaxRecordLength) {
        persons += "ROSSI;MARIO;01/01/1980;M;ROMA\n";
    }
    return persons;
}

INSTANTIATE_TEST_SUITE_P(
    Csv, LongRecordTest,
    ::testing::Values(
        LongCase{"LongLine", "A;B\n" + Long + "\nC;D\n", {{"A", "B"}, {}, {"C", "D"}}},
        LongCase{"LongLineAtTheEnd", "A;B\n" + Long, {{"A", "B"}, {}}},
        LongCase{"LongQuotedCellWithLinesInside",
                 "A;B\n\"" + QuotedPersons() + "\";X\nC;D\n",
                 {{"A", "B"}, {}, {"C", "D"}}},
        LongCase{"LongQuotedCellWithDoubledQuotes",
                 "\"" + std::string(MaxRecordLength, '"') + "\nX;Y\"\nC;D\n",
                 {{}, {"C", "D"}}},
        LongCase{"CarriageReturnsAfterALongFirstLine",
                 Long + "\rA;B\rC;D\r",
                 {{}, {"A", "B"}, {"C", "D"}}},
        LongCase{"ExactlyTheBoundIsKept",
                 std::string(MaxRecordLength, 'Y') + "\nC\n",
                 {{std::string(MaxRecordLength, 'Y')}, {"C"}}}),
    [](const auto& info) { return std::string(info.param.what); });

TEST(LongRecordTest, TheCarriageReturnsOfALongFirstLineAreTheFilesLineEnd) {
    std::size_t at = 0;
    const std::string text = Long + "\rA;B\r";
    Reader reader([&](char* into, std::size_t room) {
        const std::size_t count = std::min(room, text.size() - at);
        text.copy(into, count, at);
        at += count;
        return count;
    });
    Reader::Record record;
    ASSERT_TRUE(reader.Next(record));
    EXPECT_TRUE(record.tooLong);
    EXPECT_EQ(reader.LineEnd(), "\r");
    ASSERT_TRUE(reader.Next(record));
    EXPECT_EQ(record.line, 2u);
}

struct WideCase {
    const char* what;
    std::string start;
    WideEncoding encoding;
};

void PrintTo(const WideCase& c, std::ostream* os) {
    *os << c.what;
}

class WideEncodingTest : public ::testing::TestWithParam<WideCase> {};

TEST_P(WideEncodingTest, IsToldWithOrWithoutAByteOrderMark) {
    EXPECT_EQ(WideEncodingOf(GetParam().start), GetParam().encoding);
    // The reader reads no record of it.
    if (GetParam().encoding != WideEncoding::None) {
        EXPECT_TRUE(ReadText(GetParam().start).empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Csv, WideEncodingTest,
    ::testing::Values(
        WideCase{"Utf16LittleEndianMark", std::string("\xFF\xFE\x08\x5C", 4), WideEncoding::Utf16},
        WideCase{"Utf16BigEndianMark", std::string("\xFE\xFF\x5C\x08", 4), WideEncoding::Utf16},
        WideCase{"Utf32LittleEndianMark", std::string("\xFF\xFE\0\0R\0\0\0", 8),
                 WideEncoding::Utf32},
        WideCase{"Utf32BigEndianMark", std::string("\0\0\xFE\xFF\0\0\0R", 8), WideEncoding::Utf32},
        WideCase{"Utf16LittleEndian", std::string("R\0S\0", 4), WideEncoding::Utf16},
        WideCase{"Utf16BigEndian", std::string("\0R\0S", 4), WideEncoding::Utf16},
        WideCase{"Utf16OfOneCharacter", std::string("R\0", 2), WideEncoding::Utf16},
        WideCase{"Utf32LittleEndian", std::string("R\0\0\0S\0\0\0", 8), WideEncoding::Utf32},
        WideCase{"Utf32BigEndian", std::string("\0\0\0R\0\0\0S", 8), WideEncoding::Utf32},
        WideCase{"Utf8", "ROSSI;MARIO", WideEncoding::None},
        WideCase{"Utf8ByteOrderMark", "\xEF\xBB\xBFR", WideEncoding::None},
        WideCase{"QuotedCellWithANul", std::string("\"\0\";", 4), WideEncoding::None},
        WideCase{"Empty", "", WideEncoding::None}),
    [](const auto& info) { return std::string(info.param.what); });

struct CellCase {
    const char* what;
    std::string cell;
    char separator;
    std::string written;
};

void PrintTo(const CellCase& c, std::ostream* os) {
    *os << c.what;
}

class CellTest : public ::testing::TestWithParam<CellCase> {};

TEST_P(CellTest, IsQuotedOnlyWhereItNeedsAndReadsBackTheSame) {
    const CellCase& c = GetParam();
    std::string out = "X";
    AppendCell(out, c.cell, c.separator);
    EXPECT_EQ(out, "X" + c.written);
    EXPECT_EQ(NeedsQuotes(c.cell, c.separator), c.written != c.cell);
    // With a cell before it, so that a record of blanks stays a record.
    const std::vector<TextRecord> records =
        ReadTextWith("X" + std::string(1, c.separator) + c.written + "\n", c.separator);
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].cells, (Cells{"X", c.cell}));
}

INSTANTIATE_TEST_SUITE_P(
    Csv, CellTest,
    ::testing::Values(CellCase{"Plain", "ROSSI", ';', "ROSSI"}, CellCase{"Empty", "", ';', ""},
                      CellCase{"Blanks", "SAN MARCO", ';', "SAN MARCO"},
                      CellCase{"Separator", "A;B", ';', "\"A;B\""},
                      CellCase{"OtherSeparatorNeedsNoQuotes", "A;B", ',', "A;B"},
                      CellCase{"Comma", "cognome, nome", ',', "\"cognome, nome\""},
                      CellCase{"Tab", "A\tB", '\t', "\"A\tB\""},
                      CellCase{"Quote", "IL \"MORO\"", ';', "\"IL \"\"MORO\"\"\""},
                      CellCase{"QuoteFirst", "\"MORO", ';', "\"\"\"MORO\""},
                      CellCase{"LineFeed", "A\nB", ';', "\"A\nB\""},
                      CellCase{"CarriageReturn", "A\rB", ';', "\"A\rB\""},
                      CellCase{"CarriageReturnLineFeed", "A\r\nB", ';', "\"A\r\nB\""},
                      CellCase{"CarriageReturnInALongCell", "ABCDEFGHIJKLMNOP\rQ", ';',
                               "\"ABCDEFGHIJKLMNOP\rQ\""},
                      CellCase{"SeparatorInALongCell", "ABCDEFGHIJKLMNOPQRSTUVW;", ';',
                               "\"ABCDEFGHIJKLMNOPQRSTUVW;\""},
                      CellCase{"Nul", std::string("A\0B", 3), ';', std::string("\"A\0B\"", 5)},
                      CellCase{"Apostrophe", "D'ALBA", ';', "D'ALBA"},
                      CellCase{"BeginsAsAByteOrderMark",
                               "\xEF\xBB\xBF"
                               "A",
                               ';',
                               "\"\xEF\xBB\xBF"
                               "A\""},
                      CellCase{"BeginsAsAUtf16ByteOrderMark", "\xFF\xFEund", ';',
                               "\"\xFF\xFEund\""},
                      CellCase{"BeginsAsABigEndianByteOrderMark", "\xFE\xFF", ';', "\"\xFE\xFF\""},
                      CellCase{"ByteOrderMarkInside", "A\xEF\xBB\xBF", ';', "A\xEF\xBB\xBF"},
                      CellCase{"Utf8", "Agliè", ';', "Agliè"}),
    [](const auto& info) { return std::string(info.param.what); });

// Texts of every kind, read, written by the one writer and read again: the
// same records, as many and with the same cells. A record read without quotes
// is, byte for byte, what the writer writes for its cells.
// A text of records, named for what it holds.
struct TextCase {
    const char* what;
    std::string text;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.what;
}

class RoundTripTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(RoundTripTest, ReadsBackRecordForRecord) {
    char separator = '\0';
    const std::vector<TextRecord> records = ReadText(GetParam().text, &separator);
    ASSERT_FALSE(records.empty());
    for (const std::string lineEnd : {"\n", "\r\n", "\r"}) {
        std::string written;
        for (const TextRecord& record : records) {
            const std::vector<std::string_view> cells(record.cells.begin(), record.cells.end());
            std::string row;
            AppendCells(row, cells, separator);
            if (record.plain) {
                EXPECT_EQ(row, record.text);
            }
            written += row + lineEnd;
        }
        const std::vector<TextRecord> again = ReadTextWith(written, separator);
        ASSERT_EQ(again.size(), records.size()) << written;
        for (std::size_t i = 0; i < records.size(); ++i) {
            EXPECT_EQ(again[i].cells, records[i].cells) << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Csv, RoundTripTest,
    ::testing::Values(
        TextCase{"LoneCarriageReturnInQuotes",
                 "ROSSI;MARIO;01/01/1980;M;ROMA\n\"PRO\rVA\";ESEMPIO;01/01/1980;M;ROMA\n"},
        TextCase{"LoneCarriageReturn",
                 "ROSSI;MARIO;01/01/1980;M;ROMA\nPRO\rVA;ESEMPIO;01/01/1980;M;ROMA\n"},
        TextCase{"LineFeedsInQuotes", "\"A\nB\";\"\n\";C\n"},
        TextCase{"CarriageReturnLineFeedsInQuotes", "\"A\r\nB\";\"\r\n\";C\r\n"},
        TextCase{"MixedLineEnds", "Q\nQ\r\nQ\rQ\n"},
        TextCase{"Quotes", "O\"NEIL;\"\"\"\";\"A\"B;\"\"\n\"\"\"\n"},
        TextCase{"Separators", "\"A;B\";\"A,B\";\"A\tB\"\n,\t;\"\"\n"},
        TextCase{"CommaFile", "\"A,B\",C;D,\"E\nF\"\n"}, TextCase{"TabFile", "\"A\tB\"\tC,D\t\n"},
        TextCase{"BlankCellsInQuotes", "\" \";\"\"\n\"\t\"\n"},
        TextCase{"ByteOrderMark", "\xEF\xBB\xBF\"A\rB\";C\n"},
        TextCase{"Nul", std::string("\"\0\";A\0B\n", 8)},
        TextCase{"FirstCellBeginningAsAByteOrderMark", "\"\xEF\xBB\xBF\";A\n"},
        TextCase{"FirstCellBeginningAsAUtf16ByteOrderMark", "\"\"\xFF\xFEund;:a\"b\n"},
        TextCase{"UnclosedQuote", "A;\"B\nC"}),
    [](const auto& info) { return std::string(info.param.what); });

class CodeLineTest : public ::testing::TestWithParam<TextCase> {};

// A line read at once as a code's line is the record that Next gives: the
// same cell, then the same records after it, line numbers and line end, for
// input that arrives a few bytes at a time or whole.
TEST_P(CodeLineTest, IsTheRecordNextGives) {
    for (const std::size_t chunk :
         {std::size_t{1}, std::size_t{7}, std::size_t{17}, std::size_t{1} << 20}) {
        const std::string& text = GetParam().text;
        const auto sourceOf = [&text, chunk](std::size_t& at) {
            return [&text, &at, chunk](char* into, std::size_t room) {
                const std::size_t count = std::min({room, chunk, text.size() - at});
                text.copy(into, count, at);
                at += count;
                return count;
            };
        };
        std::size_t plainAt = 0;
        std::size_t fastAt = 0;
        Reader plain(sourceOf(plainAt));
        Reader fast(sourceOf(fastAt));
        Reader::Record expected;
        Reader::Record record;
        std::size_t fastLines = 0;
        std::size_t lines = 0;
        bool more = true;
        while (more) {
            more = plain.Next(expected);
            char upper[Reader::CodeLineLength];
            std::size_t lineNumber = 0;
            if (more && lines > 0 && fast.NextCodeLine(upper, lineNumber)) {
                ++fastLines;
                EXPECT_EQ(lineNumber, expected.line);
                ASSERT_EQ(expected.cells.size(), 1u) << expected.line;
                EXPECT_EQ(expected.text, expected.cells[0]);
                // Its letters in capitals, as UpperCase1252 raises them.
                std::string raised(expected.cells[0]);
                rules::RaiseToUpperCase1252(raised);
                EXPECT_EQ(std::string_view(upper, sizeof upper), raised) << expected.line;
                EXPECT_TRUE(expected.plain);
                EXPECT_FALSE(expected.tooLong);
            } else {
                ASSERT_EQ(fast.Next(record), more) << "after line " << expected.line;
                if (more) {
                    EXPECT_EQ(record.cells, expected.cells) << expected.line;
                    EXPECT_EQ(record.text, expected.text);
                    EXPECT_EQ(record.line, expected.line);
                    EXPECT_EQ(record.tooLong, expected.tooLong);
                    EXPECT_EQ(record.plain, expected.plain);
                }
            }
            ++lines;
            EXPECT_EQ(fast.LineEnd(), plain.LineEnd()) << "after line " << expected.line;
        }
        // A source of one byte a call never holds a whole line ahead.
        if (chunk > 17 && std::string_view(GetParam().what).starts_with("Codes")) {
            EXPECT_GT(fastLines, 0u);
        }
    }
}

// Lines read at once as a run of codes' lines are the records that Next
// gives: the same cells in capitals, line numbers and line end, then the
// same records after them, for runs of every length and input that arrives
// a few bytes at a time or whole.
TEST_P(CodeLineTest, RunsOfLinesAreTheRecordsNextGives) {
    const std::string& text = GetParam().text;
    const std::vector<TextRecord> expected = ReadText(text);
    for (const std::size_t chunk :
         {std::size_t{1}, std::size_t{7}, std::size_t{17}, std::size_t{1} << 20}) {
        for (const std::size_t most : {std::size_t{1}, std::size_t{2}, std::size_t{1000}}) {
            Reader runs([&text, chunk, at = std::size_t{0}](char* into, std::size_t room) mutable {
                const std::size_t count = std::min({room, chunk, text.size() - at});
                text.copy(into, count, at);
                at += count;
                return count;
            });
            std::size_t fastLines = 0;
            for (std::size_t i = 0; i < expected.size();) {
                const char* lines = nullptr;
                std::size_t first = 0;
                const std::size_t count = i > 0 ? runs.NextCodeLines(lines, most, first) : 0;
                if (count == 0) {
                    Reader::Record record;
                    ASSERT_TRUE(runs.Next(record)) << "line " << expected[i].line;
                    EXPECT_EQ(std::vector<std::string>(record.cells.begin(), record.cells.end()),
                              expected[i].cells)
                        << expected[i].line;
                    EXPECT_EQ(record.line, expected[i].line);
                    ++i;
                    continue;
                }
                ASSERT_LE(count, most);
                ASSERT_LE(i + count, expected.size());
                const std::string_view lineEnd = runs.LineEnd();
                for (std::size_t k = 0; k < count; ++k) {
                    const TextRecord& record = expected[i + k];
                    ASSERT_EQ(record.cells.size(), 1u) << record.line;
                    EXPECT_EQ(record.line, first + k);
                    EXPECT_TRUE(record.plain);
                    std::string raised(record.cells[0]);
                    rules::RaiseToUpperCase1252(raised);
                    const char* const line = lines + k * (Reader::CodeLineLength + lineEnd.size());
                    EXPECT_EQ(std::string_view(line, Reader::CodeLineLength), raised)
                        << record.line;
                    EXPECT_EQ(record.text.size(), Reader::CodeLineLength) << record.line;
                    EXPECT_EQ(std::string_view(line + Reader::CodeLineLength, lineEnd.size()),
                              lineEnd)
                        << record.line;
                }
                i += count;
                fastLines += count;
            }
            Reader::Record after;
            EXPECT_FALSE(runs.Next(after)) << "chunk " << chunk << ", runs of " << most;
            // A run takes only lines with the file's own line end.
            const std::string_view what = GetParam().what;
            if (chunk > 17 && what.starts_with("Codes") && what != "CodesWithMixedLineEnds") {
                EXPECT_GT(fastLines, 0u);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CodeLineTest,
    ::testing::Values(
        TextCase{"CodesWithLf", "RSSMRA80A01H501U\nrssmra80a01h501u\nPRVSMP80A01H501R\n"},
        TextCase{"CodesWithCrLf", "RSSMRA80A01H501U\r\nPRVSMP80A01H501R\r\nAAAAAAAAAAAAAAAA\r\n"},
        TextCase{"CodesWithCr", "RSSMRA80A01H501U\rPRVSMP80A01H501R\rAAAAAAAAAAAAAAAA\r"},
        TextCase{"CodesAfterAByteOrderMarkAndAHeader",
                 "\xEF\xBB\xBF"
                 "Codice fiscale\nRSSMRA80A01H501U\nPRVSMP80A01H501R\n"},
        TextCase{"CodesBesideOtherLines",
                 "RSSMRA80A01H501U\n\nRSSMRA80A01H501U \nRSSMRA80A01H501\n"
                 "RSSMRA80A01H501UX\nRSS;MRA80A01H501U\n\"RSSMRA80A01H501U\"\n"
                 "RSSMRA80A01H50\xC8U\nRSSMRA80A01H501U;\n   \nRSSMRA8-A01H501U\n"
                 "RSSMRA80A01H501U\nRSSMRA80A01H501U\tX\nPRVSMP80A01H501R\n"},
        TextCase{"CodesWithMixedLineEnds",
                 "RSSMRA80A01H501U\nPRVSMP80A01H501R\r\nRSSMRA80A01H501U\rPRVSMP80A01H501R"},
        TextCase{"CodesWithCrThenACrLf",
                 "RSSMRA80A01H501U\rPRVSMP80A01H501R\rRSSMRA80A01H501U\r\nPRVSMP80A01H501R\r"
                 "RSSMRA80A01H501U\r"},
        TextCase{"RowsOfCellsBeginningWithCodes", "RSSMRA80A01H501U;A\nPRVSMP80A01H501R;B\n"},
        TextCase{"CodesWithoutAnEndingLineEnd",
                 "RSSMRA80A01H501U\nPRVSMP80A01H501R\nRSSMRA80A01H501U"},
        TextCase{"CodesWithNul",
                 std::string("RSSMRA80A01H501U\nPRVSMP80A01H50\0R\nRSSMRA80A01H501U\nA\n", 53)},
        TextCase{"NothingButAHeader", "codice\n"}),
    [](const auto& info) { return std::string(info.param.what); });

// A verdict line is the cells of the reading each written as the one writer
// writes it, for codes of every kind and every separator byte but the small
// letters (the verdict's words are written as they are).
TEST(SummaryLineTest, IsEachCellAsTheWriterWritesIt) {
    const rules::Date today{std::chrono::year{2026}, std::chrono::month{12}, std::chrono::day{24}};
    for (const char* code : {"RSSMRA80A01H501U", "PRVSMPULALMHRLMA", "prvsmp80a41z118x",
                             "RSSMRA80AX5H501U", "RSS;RA80A-1H501U", "RSSMRA8\"A01H5 1U",
                             "RSSMRA80A01H501", "RSSMRA80A0\xC8H501U", "RSSMRA80Z01H501U"}) {
        const rules::CodeReading reading = rules::ReadCode(code, today);
        const std::string_view sex(&reading.sex, reading.sex == '\0' ? 0 : 1);
        const std::string_view verdict = reading.codeError || !reading.formal.Passes() ? "errato"
                                         : reading.omocodiaWarning                     ? "omocodia"
                                                                                       : "corretto";
        for (int b = 1; b < 256; ++b) {
            const char separator = static_cast<char>(b);
            if (separator >= 'a' && separator <= 'z') {
                continue;
            }
            const std::string placeCells = std::string("ROMA") + separator + "RM";
            std::string expected;
            for (const std::string_view cell :
                 {std::string_view(reading.code.data(), reading.code.size()), verdict, sex,
                  reading.DateText(), reading.PlaceCode()}) {
                AppendTextCell(expected, cell, separator);
                expected += separator;
            }
            expected += placeCells;
            std::string line = "before";
            AppendSummaryLine(line, reading, placeCells, separator);
            ASSERT_EQ(line, "before" + expected) << code << " separator " << b;
        }
    }
}

// The line of a code read by the one pass alone is the line AppendSummaryLine
// appends for the code's reading, for right and wrong codes, men and women,
// every month, place cells of every length from 1 to 80 bytes (read from a
// padded pool whose bytes beyond them are not the cells') and the
// separators that leave a code's cells plain.
TEST(PlainCodeLineTest, IsTheLineAppendSummaryLineAppends) {
    const rules::Date today{std::chrono::year{2026}, std::chrono::month{12}, std::chrono::day{24}};
    const rules::CodeReader reader(today);
    for (const char* code :
         {"RSSMRA80A01H501U", "RSSMRA80A01H501A", "PRVSMP99T71Z118Q", "BNCNNA85H15F205Z",
          "VRDLCU90C02L219J", "RSSMRA01B28H501X", "RSSMRA80E31H501K", "RSSMRA80S70H501L"}) {
        rules::PlainCode plain;
        ASSERT_TRUE(reader.ReadPlainCode(code, plain)) << code;
        const rules::CodeReading reading = rules::ReadCode(code, today);
        for (const char separator : {';', ',', '\t', '|'}) {
            for (std::size_t length = 1; length <= 80; ++length) {
                std::string pool(length, 'N');
                pool[length / 2] = separator;
                pool.append(PaddedCellsBytes, '#');
                const std::string_view cells(pool.data(), length);
                std::string expected;
                AppendSummaryLine(expected, reading, cells, separator);
                char line[PlainLineRoom + 128];
                const char* const end = WritePlainCodeLine(line, code, plain, cells, separator);
                ASSERT_EQ(std::string_view(line, static_cast<std::size_t>(end - line)), expected)
                    << code << " " << length;
            }
        }
    }
}

// The word-at-a-time test of the fixed cells of a code never passes a cell
// that the one decision would quote, or one that is not ASCII.
TEST(PrintablePlainTest, PassesOnlyCellsTheWriterLeavesAsTheyAre) {
    for (const char separator : {';', ',', '\t'}) {
        for (int b = 0; b < 256; ++b) {
            const char c = static_cast<char>(b);
            const std::string eight(8, c);
            const std::string one(1, c);
            if (PrintablePlain<1>(one.data(), separator)) {
                EXPECT_FALSE(NeedsQuotes(one, separator)) << b;
                EXPECT_LT(b, 0x80);
            }
            if (PrintablePlain<8>(eight.data(), separator)) {
                EXPECT_FALSE(NeedsQuotes(eight, separator)) << b;
            }
            // Printable ASCII other than the separator and the quote passes.
            EXPECT_EQ(PrintablePlain<1>(one.data(), separator),
                      b >= 0x20 && b < 0x7F && c != separator && c != '"')
                << b;
        }
    }
}

// The quick test of a text of any length passes exactly the texts of
// printable ASCII without the separator or a quote, whatever their length and
// wherever the one other byte lies, and so never a text that the one writer
// would quote or convert.
TEST(PrintablePlainTextTest, PassesExactlyThePrintableTextsWithoutSeparatorOrQuote) {
    for (const char separator : {';', ',', '\t', '|'}) {
        for (std::size_t length = 0; length <= 40; ++length) {
            const std::string plain(length, 'A');
            ASSERT_TRUE(PrintablePlainText(plain, separator)) << length;
            for (std::size_t at = 0; at < length; ++at) {
                for (int b = 0; b < 256; ++b) {
                    std::string text = plain;
                    text[at] = static_cast<char>(b);
                    const bool passes = PrintablePlainText(text, separator);
                    ASSERT_EQ(passes,
                              b >= 0x20 && b < 0x7F && text[at] != separator && text[at] != '"')
                        << length << " " << at << " " << b;
                    if (passes) {
                        ASSERT_TRUE(rules::IsAscii(text) && !NeedsQuotes(text, separator));
                    }
                }
            }
        }
    }
}

struct TextCellCase {
    const char* what;
    std::string text;  // in Windows-1252, as the program holds it
    char separator;
    std::string written;
};

void PrintTo(const TextCellCase& c, std::ostream* os) {
    *os << c.what;
}

class TextCellTest : public ::testing::TestWithParam<TextCellCase> {};

// A text of the program is written as the two decisions write it: plain when
// it is ASCII that NeedsQuotes leaves plain, else in UTF-8 as AppendCell
// writes it; a place's two cells are the two texts so written.
TEST_P(TextCellTest, IsWrittenAsTheTwoDecisionsWriteIt) {
    const TextCellCase& c = GetParam();
    std::string out = "X";
    AppendTextCell(out, c.text, c.separator);
    EXPECT_EQ(out, "X" + c.written);
    std::string byTheDecisions = "X";
    if (rules::IsAscii(c.text) && !NeedsQuotes(c.text, c.separator)) {
        byTheDecisions += c.text;
    } else {
        std::string utf8;
        AppendUtf8(utf8, c.text);
        AppendCell(byTheDecisions, utf8, c.separator);
    }
    EXPECT_EQ(out, byTheDecisions);
    std::string cells = "X";
    AppendPlaceCells(cells, c.text, c.text, c.separator);
    EXPECT_EQ(cells, "X" + c.written + c.separator + c.written);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, TextCellTest,
    ::testing::Values(
        TextCellCase{"Empty", "", ';', ""}, TextCellCase{"Province", "RM", ';', "RM"},
        TextCellCase{"ShortName", "BRA", ';', "BRA"},
        TextCellCase{"NameOfEightBytes", "SAN DONA", ';', "SAN DONA"},
        TextCellCase{"LongName", "SAN GIOVANNI IN PERSICETO", ';', "SAN GIOVANNI IN PERSICETO"},
        TextCellCase{"Apostrophe", "SANT'ANGELO LODIGIANO", ';', "SANT'ANGELO LODIGIANO"},
        TextCellCase{"Hyphen", "BOSIO-SCHIAVON", ',', "BOSIO-SCHIAVON"},
        TextCellCase{"SeparatorFirst", ";ROMA", ';', "\";ROMA\""},
        TextCellCase{"SeparatorInTheMiddleOfALongName", "REGGIO;NELL'EMILIA", ';',
                     "\"REGGIO;NELL'EMILIA\""},
        TextCellCase{"SeparatorLast", "ROMA,", ',', "\"ROMA,\""},
        TextCellCase{"OtherSeparatorsArePlain", "ROMA,TEVERE|TRASTEVERE", ';',
                     "ROMA,TEVERE|TRASTEVERE"},
        TextCellCase{"Tab", "ROMA\tNORD", '\t', "\"ROMA\tNORD\""},
        TextCellCase{"TabWithSemicolon", "ROMA\tNORD", ';', "ROMA\tNORD"},
        TextCellCase{"Quote", "IL \"BORGO\"", ';', "\"IL \"\"BORGO\"\"\""},
        TextCellCase{"QuoteInAShortText", "A\"", ';', "\"A\"\"\""},
        TextCellCase{"LineFeed", "ROMA\nNORD", ';', "\"ROMA\nNORD\""},
        TextCellCase{"CarriageReturn", "ROMA\r", ';', "\"ROMA\r\""},
        TextCellCase{"CarriageReturnAndLineFeed", "A\r\nB", ';', "\"A\r\nB\""},
        TextCellCase{"Nul", std::string("RO\0MA", 5), ';', std::string("\"RO\0MA\"", 7)},
        TextCellCase{"OtherControlIsPlain", "ROMA\x01", ';', "ROMA\x01"},
        TextCellCase{"Delete", "ROMA\x7F", ';', "ROMA\x7F"},
        TextCellCase{"AccentLast", "CANT\xD9", ';', "CANT\xC3\x99"},
        TextCellCase{"AccentInALongName", "SAN GIOVANNI LUPATOTO \xC8", ';',
                     "SAN GIOVANNI LUPATOTO \xC3\x88"},
        TextCellCase{"AccentAndSeparator", "FORL\xCC;CESENA", ';', "\"FORL\xC3\x8C;CESENA\""},
        TextCellCase{"MarkLikeStart", "\xEF\xBBX", ';', "\xC3\xAF\xC2\xBBX"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace velmoro::cli::csv
