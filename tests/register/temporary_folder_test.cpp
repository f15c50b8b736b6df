// The tests' temporary folders go with everything in them, also folders a
// test made read-only and left so.
#include <gtest/gtest.h>
#ifndef _WIN32
#include <unistd.h>
#endif

#include <filesystem>
#include <string>

#include "register/sample_database.h"

namespace velmoro::testing {
namespace {

namespace fs = std::filesystem;

// Who may not write in a folder may not remove what it holds.
struct LockedCase {
    const char* what;
    fs::perms folderRights;
};

void PrintTo(const LockedCase& c, std::ostream* os) {
    *os << c.what;
}

class TemporaryFolderTest : public ::testing::TestWithParam<LockedCase> {};

TEST_P(TemporaryFolderTest, GoesWithFoldersLeftLocked) {
#ifndef _WIN32
    if (geteuid() == 0) {
        // The superuser removes anything: the test means something as nobody.
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const UnprivilegedRun run =
            RerunTestAsNobody(std::string(test->test_suite_name()) + "." + test->name());
        if (!run.ran) {
            GTEST_SKIP() << "the superuser removes any folder, and " << run.reason;
        }
        EXPECT_TRUE(run.passed) << "the same test run as nobody failed";
        return;
    }
#endif
    fs::path made;
    {
        const TemporaryFolder folder;
        made = folder.Path();
        fs::create_directories(folder / "esterna" / "interna");
        WriteBytes(folder / "esterna" / "interna" / "comuni.db", "x");
        WriteBytes(folder / "esterna" / "comuni.db", "x");
        fs::permissions(folder / "esterna" / "interna", GetParam().folderRights);
        fs::permissions(folder / "esterna", GetParam().folderRights);
    }
    std::error_code error;
    EXPECT_FALSE(fs::exists(made, error)) << made;
}

INSTANTIATE_TEST_SUITE_P(Rights, TemporaryFolderTest,
                         ::testing::Values(LockedCase{"ReadOnly", fs::perms::owner_read |
                                                                      fs::perms::owner_exec},
                                           LockedCase{"NoRights", fs::perms::none},
                                           LockedCase{"WriteOnly", fs::perms::owner_write}),
                         [](const auto& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace velmoro::testing
