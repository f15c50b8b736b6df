// Writes the benchmarks' batch inputs into a folder, so that whole runs of the
// tool (and of the bare loop) can be timed from outside:
//   velmoro-bench-files FOLDER  ->  codici.txt, persone.csv, dipendenti.csv, varianti.txt
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "sample_codes.h"

namespace {

bool Write(const std::filesystem::path& file, const std::vector<std::string>& lines) {
    std::ofstream out(file, std::ios::binary);
    for (const std::string& line : lines) {
        out << line << '\n';
    }
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: velmoro-bench-files FOLDER\n", stderr);
        return 64;
    }
    namespace bench = velmoro::bench;
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const std::vector<std::string> codes = bench::PlaceCodes(VELMORO_COMUNI_DB);
    const auto places = bench::ReadPlaces(VELMORO_COMUNI_DB);
    const bool written =
        Write(folder / "codici.txt", bench::SampleCodes(codes, 1'000'000)) &&
        Write(folder / "persone.csv", bench::SamplePersons(places, 1'000'000, false)) &&
        Write(folder / "dipendenti.csv", bench::SamplePersons(places, 1'000'000, true)) &&
        Write(folder / "varianti.txt", bench::SampleCodes(codes, 200'000));
    if (!written) {
        std::fprintf(stderr, "velmoro-bench-files: cannot write into %s\n", folder.c_str());
        return 74;
    }
    return 0;
}
