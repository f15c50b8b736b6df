#include "rules/code_layout.h"

#include <gtest/gtest.h>

#include <string>

#include "rules/code_body.h"
#include "rules/omocodia.h"

namespace velmoro::rules {
namespace {

struct FieldCase {
    const char* label;
    CodeField field;
    const char* text;
};

inline void PrintTo(const FieldCase& c, std::ostream* os) {
    *os << c.label;
}

class CodeLayoutTest : public ::testing::TestWithParam<FieldCase> {};

// A composed code holds each of its parts where the layout puts it.
TEST_P(CodeLayoutTest, ComposedCodeHoldsEachField) {
    const Text body = ComposeCodeBody("PROVA", "ESEMPIO", "80", 1, 7, "F", "H501");
    const Text code = body + CheckCharacter(body);
    ASSERT_EQ(code.size(), CodeLength);
    EXPECT_EQ(GetParam().field.Of(code), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Fields, CodeLayoutTest,
                         ::testing::Values(FieldCase{"Surname", CodeLayout::Surname, "PRV"},
                                           FieldCase{"Name", CodeLayout::Name, "SMP"},
                                           FieldCase{"Year", CodeLayout::Year, "80"},
                                           FieldCase{"Month", CodeLayout::Month, "A"},
                                           FieldCase{"DayOfAWoman", CodeLayout::Day, "47"},
                                           FieldCase{"Place", CodeLayout::Place, "H501"},
                                           FieldCase{"Check", CodeLayout::Check, "M"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(CodeLayoutFieldsTest, FollowOneAnotherOverTheWholeCode) {
    const CodeField fields[] = {CodeLayout::Surname, CodeLayout::Name, CodeLayout::Year,
                                CodeLayout::Month,   CodeLayout::Day,  CodeLayout::Place,
                                CodeLayout::Check};
    std::size_t next = 0;
    for (const CodeField& field : fields) {
        EXPECT_EQ(field.offset, next);
        next = field.End();
    }
    EXPECT_EQ(next, CodeLength);
    EXPECT_EQ(CodeLayout::Check.offset, BodyLength);
}

// The omocodia positions are the digits of the year, the day and the place.
TEST(CodeLayoutFieldsTest, OmocodiaPositionsAreTheDigitFields) {
    std::string marks(CodeLength, '.');
    for (const CodeField field : {CodeLayout::Year, CodeLayout::Day}) {
        marks.replace(field.offset, field.length, field.length, 'd');
    }
    marks.replace(CodeLayout::Place.offset + 1, CodeLayout::Place.length - 1,
                  CodeLayout::Place.length - 1, 'd');
    std::string positions(CodeLength, '.');
    for (const int position : OmocodiaPositions) {
        positions[position - 1] = 'd';
    }
    EXPECT_EQ(positions, marks);
    for (std::size_t k = 1; k < OmocodiaPositions.size(); ++k) {
        EXPECT_GT(OmocodiaPositions[k - 1], OmocodiaPositions[k]) << "rightmost first";
    }
}

struct PaddingCase {
    const char* label;
    const char* text;
    const char* code;
    const char* body;
};

inline void PrintTo(const PaddingCase& c, std::ostream* os) {
    *os << c.label;
}

class PaddingTest : public ::testing::TestWithParam<PaddingCase> {};

TEST_P(PaddingTest, KeepsSixteenOrFifteenCharacters) {
    EXPECT_EQ(CodeView(PaddedCode(GetParam().text)), GetParam().code);
    EXPECT_EQ(CodeView(PaddedBody(GetParam().text)), GetParam().body);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, PaddingTest,
    ::testing::Values(
        PaddingCase{"WholeCode", "PRVSMP80A01H501R", "PRVSMP80A01H501R", "PRVSMP80A01H501 "},
        PaddingCase{"ShortTextPaddedWithBlanks", "PRV", "PRV             ", "PRV             "},
        PaddingCase{"LongerTextCut", "PRVSMP80A01H501RXY", "PRVSMP80A01H501R", "PRVSMP80A01H501 "},
        PaddingCase{"Body", "PRVSMP80A01H501", "PRVSMP80A01H501 ", "PRVSMP80A01H501 "},
        PaddingCase{"Empty", "", "                ", "                "}),
    [](const auto& info) { return std::string(info.param.label); });

}  // namespace
}  // namespace velmoro::rules
