// The CSV reader and writer of the tool's batch commands.
#include "cli/csv.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace velmoro::cli::csv {
namespace {

struct SeparatorCase {
    const char* what;
    std::string firstLine;
    char separator;
};

void PrintTo(const SeparatorCase& c, std::ostream* os) {
    *os << c.what;
}

class SeparatorTest : public ::testing::TestWithParam<SeparatorCase> {};

TEST_P(SeparatorTest, IsTheOneFoundOutsideQuotesInTheFirstLine) {
    EXPECT_EQ(DetectSeparator(GetParam().firstLine), GetParam().separator);
}

INSTANTIATE_TEST_SUITE_P(
    Csv, SeparatorTest,
    ::testing::Values(SeparatorCase{"Semicolon", "ROSSI;MARIO;01/01/1980;M;ROMA", ';'},
                      SeparatorCase{"Comma", "ROSSI,MARIO,01/01/1980,M,ROMA", ','},
                      SeparatorCase{"Tab", "ROSSI\tMARIO\t01/01/1980\tM\tROMA", '\t'},
                      SeparatorCase{"NoneIsSemicolon", "PRVSMP80A01H501R", ';'},
                      SeparatorCase{"EmptyLineIsSemicolon", "", ';'},
                      SeparatorCase{"SeveralIsSemicolon", "ROSSI,MARIO;01/01/1980", ';'},
                      SeparatorCase{"CommaAndTabIsSemicolon", "A,B\tC", ';'},
                      SeparatorCase{"SemicolonInsideQuotesDoesNotCount",
                                    "\"ROSSI; DETTO MARIO\",MARIO,01/01/1980", ','},
                      SeparatorCase{"CommaInsideQuotesDoesNotCount", "\"ROSSI, MARIO\";M", ';'},
                      SeparatorCase{"DoubledQuoteStaysInside", "\"A \"\"B;\"\"\",C", ','}),
    [](const auto& info) { return std::string(info.param.what); });

struct SplitCase {
    const char* what;
    std::string record;
    char separator;
    std::vector<std::string> cells;
    bool insideQuotes = false;  // the record ends inside a quoted cell
};

void PrintTo(const SplitCase& c, std::ostream* os) {
    *os << c.what;
}

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

// The cells of a record, as texts of their own.
std::vector<std::string> Cells(std::string_view record, char separator) {
    std::vector<std::string_view> cells = {"left", "over", "from", "before", "a", "b", "c"};
    std::string unquoted = "left over";
    SplitRecord(record, separator, cells, unquoted);
    return {cells.begin(), cells.end()};
}

TEST_P(SplitTest, GivesTheCellsWithTheirQuotesUndone) {
    EXPECT_EQ(Cells(GetParam().record, GetParam().separator), GetParam().cells);
    EXPECT_EQ(EndsInsideQuotes(GetParam().record, GetParam().separator), GetParam().insideQuotes);
}

INSTANTIATE_TEST_SUITE_P(
    Csv, SplitTest,
    ::testing::Values(
        SplitCase{"PlainCells", "ROSSI;MARIO;M", ';', {"ROSSI", "MARIO", "M"}},
        SplitCase{"EmptyRecordIsOneEmptyCell", "", ';', {""}},
        SplitCase{"EmptyCells", ";;X;", ';', {"", "", "X", ""}},
        SplitCase{"QuotedCell", "\"ROSSI\";MARIO", ';', {"ROSSI", "MARIO"}},
        SplitCase{"QuotedEmptyCell", "\"\";X", ';', {"", "X"}},
        SplitCase{"SeparatorInsideQuotes", "\"D'ALBA; DETTA\";M", ';', {"D'ALBA; DETTA", "M"}},
        SplitCase{"DoubledQuoteIsOneQuote", "\"IL \"\"MORO\"\"\";X", ';', {"IL \"MORO\"", "X"}},
        SplitCase{"LineBreakInsideQuotes",
                  "\"VIA ROMA\r\nSCALA B\";X",
                  ';',
                  {"VIA ROMA\r\nSCALA B", "X"}},
        SplitCase{"QuoteInsideAnUnquotedCellIsKept", "ROS\"SI;X", ';', {"ROS\"SI", "X"}},
        SplitCase{"TextAfterTheClosingQuoteIsKept", "\"ROS\"SI;X", ';', {"ROSSI", "X"}},
        SplitCase{"OtherSeparatorsAreText", "A;B,C\tD", ',', {"A;B", "C\tD"}},
        SplitCase{"TabSeparated", "A\t\"B\tC\"\tD", '\t', {"A", "B\tC", "D"}},
        SplitCase{"UnclosedQuoteRunsToTheEnd", "A;\"B;C", ';', {"A", "B;C"}, true},
        SplitCase{"QuotedCellOpenAtTheEnd", "A;\"VIA ROMA", ';', {"A", "VIA ROMA"}, true},
        SplitCase{"DoubledQuoteAtTheEndKeepsItOpen", "A;\"X\"\"", ';', {"A", "X\""}, true},
        SplitCase{"QuotesOfAnUnquotedCellOpenNothing", "A;B\"C", ';', {"A", "B\"C"}},
        SplitCase{"Windows1252BytesPassUnchanged", "D\xC8;NICOL\xD2", ';', {"D\xC8", "NICOL\xD2"}},
        SplitCase{"Utf8BytesPassUnchanged", "DÈ;NICOLÒ", ';', {"DÈ", "NICOLÒ"}}),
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
    std::string out = "X";
    AppendCell(out, GetParam().cell, GetParam().separator);
    EXPECT_EQ(out, "X" + GetParam().written);
    EXPECT_EQ(Cells(GetParam().written, GetParam().separator),
              std::vector<std::string>{GetParam().cell});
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
                      CellCase{"LineFeed", "A\nB", ';', "\"A\nB\""},
                      CellCase{"CarriageReturn", "A\rB", ';', "\"A\rB\""},
                      CellCase{"Apostrophe", "D'ALBA", ';', "D'ALBA"},
                      CellCase{"Utf8", "Agliè", ';', "Agliè"}),
    [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace velmoro::cli::csv
