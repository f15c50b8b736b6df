// The register built from the national archive of municipalities (ANPR) and the
// project's supplement files: every name of every place and state with its periods,
// and the successions between places.
#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace velmoro::registry {

// A fault of an input file, naming the file and the line (or record).
class ArchiveError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The supplement files that complete the archive. Each row names its source.
//   variazioni: codice;dal;al;comune;altro_nome;provincia;fonte
//     with a name, a period of the code from dal (to al, empty while it
//     lasts) that replaces what the code had from that day on; without a name,
//     the end of the code's period that holds al.
//   stati: codice;dal;al;comune;fonte, the periods of the foreign states.
//   nomi: comune;codice;ambito;fonte, further names of a place over all its
//     periods (ambito "tutti") or over its last one ("attuale"), never on the
//     days another place carries the name.
//   successioni: codice;al;successore;fonte, successions the archive does not show.
struct Supplements {
    std::filesystem::path variazioni;
    std::filesystem::path stati;
    std::filesystem::path nomi;
    std::filesystem::path successioni;
};

// The supplement files under their names in a folder (data/ or share/velmoro).
Supplements SupplementsIn(const std::filesystem::path& folder);

// One row of comuni.csv: dal/al are YYYY-MM-DD, empty for an open start or end.
struct TableRow {
    std::string comune;
    std::string provincia;
    std::string codice;
    std::string dal;
    std::string al;
};

// One row of successori.csv.
struct SuccessionRow {
    std::string codice;
    std::string al;
    std::string successore;
};

struct BuiltRegister {
    std::vector<TableRow> rows;  // in the table's order
    std::vector<SuccessionRow> successions;
    std::size_t archiveRecords = 0;
    std::size_t skippedRecords = 0;  // ND records of no known place
    std::string newestChange;        // the latest first or last day of any period
};

// Reads the archive (UTF-8 CSV as ANPR publishes it) and the supplements,
// checks them and builds the register. Throws ArchiveError, naming the first
// bad row, for a file that is not the archive or a supplement that breaks its
// form, and for a result that breaks the table's rules.
BuiltRegister BuildRegister(const std::filesystem::path& archive, const Supplements& supplements);

// comuni.csv and successori.csv as text, with their headers, lines ending in "\n".
std::string TableText(const std::vector<TableRow>& rows);
std::string SuccessionText(const std::vector<SuccessionRow>& successions);

}  // namespace velmoro::registry
