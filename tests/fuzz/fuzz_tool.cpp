// Fuzz targets of the tool's readers: lists of codes and CSVs of persons on
// the standard input, over a small data file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/csv.h"
#include "cli/tool.h"
#include "register/sample_database.h"

// Each executable calls one of these, named by VELMORO_FUZZ_TARGET.
namespace {

using namespace std::chrono;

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

void Run(const std::vector<std::string_view>& arguments, const std::uint8_t* data,
         std::size_t size) {
    // fmemopen refuses a buffer of no bytes.
    std::string input(reinterpret_cast<const char*>(data), size);
    std::FILE* in =
        input.empty() ? std::fopen("/dev/null", "rb") : fmemopen(input.data(), input.size(), "rb");
    std::FILE* out = std::fopen("/dev/null", "wb");
    if (in == nullptr || out == nullptr) {
        std::abort();
    }
    velmoro::cli::Environment environment;
    environment.in = in;
    environment.out = out;
    environment.err = out;
    environment.today = year{2026} / month{12} / day{24};
    const int code = velmoro::cli::RunTool(arguments, environment);
    std::fclose(in);
    std::fclose(out);
    // A batch ends in success or in a failed line, never in another failure.
    if (code != velmoro::cli::Success && code != velmoro::cli::Failed) {
        std::abort();
    }
}

[[maybe_unused]] void FuzzCodeList(const std::string& file, const std::uint8_t* data,
                                   std::size_t size) {
    Run({"--dati", file, "verifica", "-"}, data, size);
}

[[maybe_unused]] void FuzzCsvRows(const std::string& file, const std::uint8_t* data,
                                  std::size_t size) {
    Run({"--dati", file, "calcola", "--csv", "-"}, data, size);
}

[[maybe_unused]] void FuzzCompareRows(const std::string& file, const std::uint8_t* data,
                                      std::size_t size) {
    Run({"--dati", file, "confronta", "--csv", "-"}, data, size);
}

[[maybe_unused]] void FuzzVatList(const std::string& file, const std::uint8_t* data,
                                  std::size_t size) {
    Run({"--dati", file, "iva", "-"}, data, size);
}

[[maybe_unused]] void FuzzVariantsList(const std::string& file, const std::uint8_t* data,
                                       std::size_t size) {
    Run({"--dati", file, "varianti", "-"}, data, size);
}

// Cells split from any record and written back give the same cells again.
[[maybe_unused]] void FuzzCsvCells(const std::string&, const std::uint8_t* data, std::size_t size) {
    const std::string_view record(reinterpret_cast<const char*>(data), size);
    const char separator = velmoro::cli::csv::DetectSeparator(record.substr(0, record.find('\n')));
    std::vector<std::string_view> views;
    std::string unquoted;
    velmoro::cli::csv::SplitRecord(record, separator, views, unquoted);
    const std::vector<std::string> cells(views.begin(), views.end());
    std::string written;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        if (i > 0) {
            written += separator;
        }
        velmoro::cli::csv::AppendCell(written, cells[i], separator);
    }
    std::string unquotedAgain;
    velmoro::cli::csv::SplitRecord(written, separator, views, unquotedAgain);
    const std::vector<std::string> again(views.begin(), views.end());
    if (again != cells || velmoro::cli::csv::EndsInsideQuotes(written, separator)) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string& file = DataFile();
    VELMORO_FUZZ_TARGET(file, data, size);
    return 0;
}
