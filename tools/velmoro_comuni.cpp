// velmoro-comuni: writes the readable register, comuni.csv and successori.csv,
// from the national archive of municipalities and the supplement files.
//
//   velmoro-comuni ARCHIVIO.csv SUPPLEMENTI_DIR OUTPUT_DIR
//
// ARCHIVIO.csv is ANPR's archive of municipalities as published; the folder
// SUPPLEMENTI_DIR holds variazioni.csv, stati_esteri.csv, altri_nomi.csv and
// successioni.csv. Every fault is reported and nothing is written.
#include <fstream>
#include <iostream>
#include <string>

#include "register/place_archive.h"

namespace {

namespace fs = std::filesystem;

void WriteFile(const fs::path& file, const std::string& text) {
    const fs::path partial = file.string() + ".part";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out << text;
        if (!out.flush()) {
            throw std::runtime_error(partial.string() + ": cannot be written");
        }
    }
    fs::rename(partial, file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: velmoro-comuni ARCHIVIO.csv SUPPLEMENTI_DIR OUTPUT_DIR\n";
        return 2;
    }
    try {
        const velmoro::registry::BuiltRegister built =
            velmoro::registry::BuildRegister(argv[1], velmoro::registry::SupplementsIn(argv[2]));
        WriteFile(fs::path(argv[3]) / "comuni.csv", velmoro::registry::TableText(built.rows));
        WriteFile(fs::path(argv[3]) / "successori.csv",
                  velmoro::registry::SuccessionText(built.successions));
        std::cout << built.rows.size() << " rows, " << built.successions.size()
                  << " successions from " << built.archiveRecords << " archive records ("
                  << built.skippedRecords << " without a code of their own left out)\n";
    } catch (const std::exception& e) {
        std::cerr << "velmoro-comuni: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
