// The municipality register: read access to the table comuni1 of the data file comuni.db.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "register/register_error.h"
#include "rules/birthplace.h"
#include "rules/place_lookup.h"
#include "rules/text.h"

namespace velmoro::registry {

using rules::Text;

// One row of comuni1, in the program's single-byte text.
using rules::MunicipalityRow;

// Where the programs find comuni.db: the working directory, then the folder of
// the executable, then the installed data folder as seen from the executable's
// folder (an install moved elsewhere), then the installed data folder where it
// was configured. When none holds it, the plain name, so that the failure
// names it. The user's register (`velmoro-cli aggiorna`) is taken instead
// when it is there and newer than the file found.
std::filesystem::path LocateDataFile(const std::filesystem::path& executableDir);

// The same search with the installed data folder given, relative to the
// executable's folder and absolute.
std::filesystem::path LocateDataFile(const std::filesystem::path& executableDir,
                                     const std::filesystem::path& dataDirFromExecutable,
                                     const std::filesystem::path& installedDataDir);

// Whether the file is the user's own register (written by `aggiorna`).
bool IsUserRegister(const std::filesystem::path& file);

class MunicipalityRegister : public rules::PlaceLookup, public rules::PlaceHistory {
  public:
    explicit MunicipalityRegister(std::filesystem::path dataFile);
    ~MunicipalityRegister() override;
    MunicipalityRegister(const MunicipalityRegister&) = delete;
    MunicipalityRegister& operator=(const MunicipalityRegister&) = delete;

    const std::filesystem::path& DataFile() const;

    // Lookups open the connection, read the rows they need and close it
    // again, also when the list is open. The place for the birth date is
    // chosen by the rules of rules/birthplace.h; a table without the columns
    // dal and al gives every row as valid on every date.
    rules::NameMatch FindByName(const Text& name, rules::Date birthDate) override;
    rules::CodeMatch FindByCode(const Text& code, rules::Date birthDate) override;
    // From the table successori; none in a file without it.
    std::vector<rules::Succession> Successions(const Text& code) override;

    // What the place rule reads beyond a name's rows, each by its own query.
    std::vector<MunicipalityRow> RowsOfCode(const Text& code) override;
    std::vector<MunicipalityRow> RowsOfCodesBegunOrEnded(const Text& begun,
                                                         const Text& ended) override;
    bool IsOpeningDay(const Text& day) override;
    Text LastOpeningDay() override;

    // The day of the table's newest change (NewestChange of rules/birthplace.h),
    // YYYY-MM-DD; empty for a table without periods.
    Text NewestChange();

    // The suggestion list: every name when the text is empty, otherwise the
    // names that are LIKE the text followed by "%", ascending by name. A table
    // with periods gives one row per name and code, with the province of that
    // code's latest period under the name; one without, every row. Its rows
    // are read into memory; it stands on its first row.
    void OpenList(const Text& fieldText);
    void RequeryList(const Text& fieldText);
    void CloseList();
    void CloseRegister();

    bool IsConnectionOpen() const;
    bool IsListOpen() const;

    // Reader of the open list; with no rows (or no list) the texts read empty.
    int ListRowCount() const;
    const std::vector<MunicipalityRow>& ListRows() const;
    int CurrentRow() const;  // index from 0; -1 with no rows
    void MoveTo(int row);
    void First();
    Text CurrentComune() const;
    Text CurrentProvincia() const;

  private:
    // The lookups read once; the public ones read again when a program
    // writing the file disturbed the reading.
    rules::NameMatch FindByNameOnce(const Text& name, rules::Date birthDate);
    rules::CodeMatch FindByCodeOnce(const Text& code, rules::Date birthDate);
    std::vector<rules::Succession> SuccessionsOnce(const Text& code);
    std::vector<MunicipalityRow> RowsOfCodeOnce(const Text& code);
    std::vector<MunicipalityRow> AllRowsOnce();
    std::vector<MunicipalityRow> RowsOfCodesBegunOrEndedOnce(const Text& begun, const Text& ended);

    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace velmoro::registry
