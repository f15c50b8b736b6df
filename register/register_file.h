// Writing a register file (comuni.db): the tables comuni1 and successori, and
// the copy of both that a register held in memory loads.
#pragma once

#include <chrono>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "register/place_archive.h"

namespace velmoro::registry {

// Writes `rows` as the table comuni1 (with the columns dal and al when
// `dated`; the plain three columns otherwise) and `successions` as the table
// successori of a new file `file`, which must not exist, and with them, in the
// same transaction, the copy of both that a register held in memory loads
// (the table indice_caricamento and its triggers, register/loading_copy.h).
// An open period's end is NULL. Throws RegisterError, also for a row that a
// reader would refuse.
void WriteRegisterDatabase(const std::filesystem::path& file, const std::vector<TableRow>& rows,
                           bool dated, const std::vector<SuccessionRow>& successions);

// Writes the register under `target` so that the file there is either the old
// one or the complete new one, whatever happens meanwhile: it is written beside
// under a name of its own, flushed to the disk, then moved over `target`
// (MoveIntoPlace), and the folder is flushed too. The partial file goes when
// anything fails.
void ReplaceRegisterFile(const std::filesystem::path& target, const std::vector<TableRow>& rows,
                         bool dated, const std::vector<SuccessionRow>& successions);

// Puts the file `written` in the place of `target` in one step: `target` is
// the old file or the new one, never missing or half of either. Readers that
// opened the old file go on reading it. On Windows a file that another program
// holds open (SQLite opens its files so that they cannot be deleted) cannot be
// replaced: the move is tried again for `patience`, since the window and the
// tool hold the register only while they read; then it throws a RegisterError
// that says to close the program and try again, both files as they were.
inline constexpr std::chrono::milliseconds MovePatience{3000};
void MoveIntoPlace(const std::filesystem::path& written, const std::filesystem::path& target,
                   std::chrono::milliseconds patience = MovePatience);

// The codes of the table comuni1 of a register file. Throws RegisterError.
std::set<std::string> RegisterCodes(const std::filesystem::path& file);

}  // namespace velmoro::registry
