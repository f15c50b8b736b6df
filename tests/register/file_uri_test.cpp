// The file URIs of POSIX and Windows paths: drive letters, backslashes, UNC shares.
#include "register/file_uri.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

namespace velmoro::registry {
namespace {

struct UriCase {
    const char* name;
    PathStyle style;
    std::string path;
    std::string uri;
};

void PrintTo(const UriCase& uriCase, std::ostream* out) {
    *out << '"' << uriCase.path << '"';
}

class FileUriTest : public ::testing::TestWithParam<UriCase> {};

TEST_P(FileUriTest, GivesTheUriSqliteOpens) {
    EXPECT_EQ(FileUri(GetParam().path, GetParam().style), GetParam().uri);
}

constexpr auto Posix = PathStyle::Posix;
constexpr auto Windows = PathStyle::Windows;

INSTANTIATE_TEST_SUITE_P(
    Paths, FileUriTest,
    ::testing::Values(
        UriCase{"PosixAbsolute", Posix, "/usr/share/velmoro/comuni.db",
                "file:///usr/share/velmoro/comuni.db"},
        UriCase{"PosixRelative", Posix, "comuni.db", "file:comuni.db"},
        UriCase{"PosixRelativeFolder", Posix, "dati/comuni.db", "file:dati/comuni.db"},
        UriCase{"PosixReservedCharacters", Posix, "/tmp/a b?#%&=/c.db",
                "file:///tmp/a%20b%3F%23%25%26%3D/c.db"},
        UriCase{"PosixBackslashIsPartOfTheName", Posix, "/tmp/a\\b.db", "file:///tmp/a%5Cb.db"},
        UriCase{"PosixDriveLetterIsARelativeName", Posix, "C:/dati.db", "file:C%3A/dati.db"},
        UriCase{"PosixUtf8Name", Posix, "/home/nicol\xC3\xB2/comuni.db",
                "file:///home/nicol%C3%B2/comuni.db"},
        UriCase{"WindowsDriveBackslashes", Windows, "C:\\Dati\\comuni.db",
                "file:///C:/Dati/comuni.db"},
        UriCase{"WindowsDriveSlashes", Windows, "C:/Dati/comuni.db", "file:///C:/Dati/comuni.db"},
        UriCase{"WindowsLowerCaseDriveRoot", Windows, "d:\\", "file:///d:/"},
        UriCase{"WindowsDriveMixedSeparators", Windows, "E:\\Dati/2024\\comuni.db",
                "file:///E:/Dati/2024/comuni.db"},
        UriCase{"WindowsDriveRelative", Windows, "C:comuni.db", "file:C:comuni.db"},
        UriCase{"WindowsRooted", Windows, "\\Dati\\comuni.db", "file:///Dati/comuni.db"},
        UriCase{"WindowsRelative", Windows, "dati\\comuni.db", "file:dati/comuni.db"},
        UriCase{"WindowsUncBackslashes", Windows, "\\\\server\\dati\\comuni.db",
                "file:////server/dati/comuni.db"},
        UriCase{"WindowsUncSlashes", Windows, "//server/dati/comuni.db",
                "file:////server/dati/comuni.db"},
        UriCase{"WindowsLongPathDrive", Windows, "\\\\?\\C:\\Dati\\comuni.db",
                "file:///C:/Dati/comuni.db"},
        UriCase{"WindowsLongPathUnc", Windows, "\\\\?\\UNC\\server\\dati\\comuni.db",
                "file:////server/dati/comuni.db"},
        UriCase{"WindowsReservedCharacters", Windows, "C:\\Programmi (x86)\\a#b%c\\comuni.db",
                "file:///C:/Programmi%20%28x86%29/a%23b%25c/comuni.db"},
        UriCase{"WindowsColonAfterTheDriveIsEncoded", Windows, "C:\\a:b\\comuni.db",
                "file:///C:/a%3Ab/comuni.db"},
        UriCase{"WindowsUtf8Name", Windows, "C:\\Users\\Nicol\xC3\xB2\\comuni.db",
                "file:///C:/Users/Nicol%C3%B2/comuni.db"}),
    [](const ::testing::TestParamInfo<UriCase>& info) { return std::string(info.param.name); });

// A UTF-8 argument names the file it spells, and the file's name comes back
// as the same UTF-8, on Windows too, whose paths are UTF-16.
struct NameCase {
    const char* name;
    std::string utf8;
    std::wstring wide;
};

void PrintTo(const NameCase& nameCase, std::ostream* out) {
    *out << '"' << nameCase.utf8 << '"';
}

class PathTextTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(PathTextTest, RoundTripsThroughThePath) {
    const std::filesystem::path path = PathFromText(GetParam().utf8);
    EXPECT_EQ(PathText(path), GetParam().utf8);
#ifdef _WIN32
    EXPECT_EQ(path.wstring(), GetParam().wide);
#endif
}

INSTANTIATE_TEST_SUITE_P(
    Names, PathTextTest,
    ::testing::Values(NameCase{"Plain", "comuni.db", L"comuni.db"},
                      NameCase{"AccentedLetter", "citt\xC3\xA0.db", L"citt\u00E0.db"},
                      NameCase{"OutsideTheWindowsCodePage", "\xD0\x9C\xD0\xB8\xD1\x80.db",
                               L"\u041C\u0438\u0440.db"},
                      NameCase{"OutsideTheBasicPlane", "\xF0\x9F\x93\x81.db", L"\U0001F4C1.db"}),
    [](const ::testing::TestParamInfo<NameCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace velmoro::registry
