// The shipped register cut short by less than a page: every command exits 4
// saying the file is damaged, instead of answering from what is left.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "register/sample_database.h"
#include "run_tool.h"

namespace velmoro::testing {
namespace {

struct CutCase {
    const char* what;
    std::uintmax_t bytes;
};

void PrintTo(const CutCase& c, std::ostream* os) {
    *os << c.what;
}

class CutRegisterTest : public ::testing::TestWithParam<CutCase> {};

TEST_P(CutRegisterTest, EveryCommandSaysItIsDamaged) {
    TemporaryFolder folder;
    const auto dataFile = folder / "comuni.db";
    std::filesystem::copy_file(VELMORO_COMUNI_DB, dataFile);
    // The intact file answers: ARUBA is in its last rows.
    const ToolRun intact = RunTool({"--dati", dataFile.string(), "verifica", "RSSMRA80A01Z501M"});
    ASSERT_EQ(intact.exitCode, 0) << intact.err;
    ASSERT_NE(intact.out.find("ARUBA"), std::string::npos) << intact.out;
    std::filesystem::resize_file(dataFile, std::filesystem::file_size(dataFile) - GetParam().bytes);
    const FolderState before = ReadFolderState(folder.Path());
    const std::vector<std::pair<std::vector<std::string>, std::string>> commands = {
        {{"verifica", "RSSMRA80A01Z501M"}, ""},
        {{"verifica", "-"}, "RSSMRA80A01Z501M\n"},
        {{"calcola", "--csv", "-"}, "ROSSI;MARIO;01/01/1980;M;ARUBA\n"},
    };
    for (const auto& [command, input] : commands) {
        std::vector<std::string> arguments = {"--dati", dataFile.string()};
        arguments.insert(arguments.end(), command.begin(), command.end());
        const ToolRun run = RunTool(arguments, input);
        EXPECT_EQ(run.exitCode, 4) << command[0] << ": " << run.out << run.err;
        EXPECT_EQ(run.out, "") << command[0];
        EXPECT_NE(run.err.find(dataFile.string()), std::string::npos) << run.err;
        EXPECT_NE(run.err.find("il file è danneggiato"), std::string::npos) << run.err;
    }
    EXPECT_EQ(ReadFolderState(folder.Path()), before);
}

INSTANTIATE_TEST_SUITE_P(Cuts, CutRegisterTest,
                         ::testing::Values(CutCase{"OneByte", 1}, CutCase{"AHundredBytes", 100},
                                           CutCase{"APageLessOneByte", 4095}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace velmoro::testing
