// The municipality table read once into memory, for runs over many codes or persons.
#include "register/loaded_register.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "register/loading_copy.h"
#include "register/sqlite_handles.h"
#include "register/stored_row.h"
#include "rules/letter_case.h"
#include "rules/omocodia.h"

namespace velmoro::registry {

LoadedRegister::LoadedRegister(const std::filesystem::path& dataFile, ReadFrom from) {
    StoredTable table;
    RetryWhileWritten([&] {
        Connection connection(dataFile);
        // Refused before a row is read, so that a huge file costs nothing.
        if (const std::uintmax_t bytes = connection.StoredBytes(); bytes > LargestStoredBytes) {
            throw RegisterError(FailureMessage(dataFile,
                                               "è troppo grande per un archivio dei comuni (" +
                                                   std::to_string(bytes) + " byte; al massimo " +
                                                   std::to_string(LargestStoredBytes) + ")",
                                               ""));
        }
        // Each page is read once, so a few pages of cache do: the memory that
        // the pages pass through stays small.
        connection.Execute("pragma cache_size = 16");
        fromCopy_ = from == ReadFrom::CopyWhenSound && ReadLoadingCopy(connection, packed_);
        if (!fromCopy_) {
            packed_ = {};
            ReadStoredTable(connection, table);
        }
        connection.ConfirmUnchanged();
    });
    if (fromCopy_) {
        rowCount_ = packed_.rowAt.size();
        rowDays_ = std::move(packed_.days);
        successions_ = std::move(packed_.successions);
    } else {
        rowCount_ = table.rows.size();
        rows_ = std::move(table.rows);
        rowsMade_ = true;
        rowDays_ = std::move(table.days);
        successions_ = std::move(table.successions);
    }
    // The slot of each row's code (found by the copy's checks).
    std::vector<std::int32_t> slotOfRow = std::move(packed_.slots);
    if (slotOfRow.size() != rowCount_) {
        slotOfRow.resize(rowCount_);
        for (std::size_t i = 0; i < rowCount_; ++i) {
            slotOfRow[i] = static_cast<std::int32_t>(PlaceCodeSlot(TextsOf(i).codice));
        }
    }
    // The rows of each slot, counted; then each code with rows numbered in
    // slot order (its index in dayChoices_, 0 for a slot without rows) with
    // the place in code order of its first row, and its rows put there.
    std::vector<std::uint32_t> rowsOfSlot(CodeSlots);
    for (std::size_t i = 0; i < rowCount_; ++i) {
        if (slotOfRow[i] < 0) {
            // ReadStoredRow lets no other code through.
            throw RegisterError(FailureMessage(
                dataFile, "la riga " + std::to_string(i + 1) + " ha un codice non valido", ""));
        }
        ++rowsOfSlot[static_cast<std::size_t>(slotOfRow[i])];
    }
    slotChoices_.assign(CodeSlots, 0);
    dayChoices_.assign(1, DayChoice{});
    dayChoices_.reserve(1 + std::min(rowCount_, CodeSlots));
    std::uint32_t first = 0;
    for (std::size_t slot = 0; slot < CodeSlots; ++slot) {
        if (const std::uint32_t count = rowsOfSlot[slot]; count != 0) {
            slotChoices_[slot] = static_cast<std::uint16_t>(dayChoices_.size());
            dayChoices_.emplace_back().first = first;
            // From here on, the place of the slot's next row.
            rowsOfSlot[slot] = first;
            first += count;
        }
    }
    codeRows_.resize(rowCount_);
    for (std::size_t i = 0; i < rowCount_; ++i) {
        codeRows_[rowsOfSlot[static_cast<std::size_t>(slotOfRow[i])]++] =
            static_cast<std::uint32_t>(i);
    }
    IndexDayChoices();
}

void LoadedRegister::IndexDayChoices() {
    std::vector<std::int32_t> days;
    std::vector<rules::DayPeriod> periods;
    for (std::size_t index = 1; index < dayChoices_.size(); ++index) {
        const CodeRows run = RowsOfChoice(index);
        DayChoice choice;
        choice.first = run.first;
        if (run.count == 1) {
            // One row, as most codes have: the row of every day.
            const rules::DayPeriod& period = rowDays_[codeRows_[run.first]];
            choice.rowCount = 1;
            choice.lifeStart = rules::FirstDay({&period, 1});
            choice.lifeEnd = rules::LastDay({&period, 1});
            dayChoices_[index] = choice;
            continue;
        }
        PeriodsOf(run, periods);
        // The code's life as day numbers: from the first day of its first
        // period to the last of its last.
        const std::int32_t lifeStart = rules::FirstDay(periods);
        const std::int32_t lifeEnd = rules::LastDay(periods);
        // The row chosen changes only on a period's first day and on the day
        // after its last: the days on which what a period holds changes.
        // Before the life and after it, no period holds, and none has begun
        // or every one has.
        days.clear();
        for (const rules::DayPeriod& period : periods) {
            if (period.dal > lifeStart && period.dal <= lifeEnd) {
                days.push_back(period.dal);
            }
            if (period.al < lifeEnd && period.al >= lifeStart) {
                days.push_back(period.al + 1);
            }
        }
        // A few days, as most codes have, are sorted in place.
        if (days.size() <= 32) {
            for (std::size_t i = 1; i < days.size(); ++i) {
                const std::int32_t day = days[i];
                std::size_t at = i;
                for (; at > 0 && days[at - 1] > day; --at) {
                    days[at] = days[at - 1];
                }
                days[at] = day;
            }
        } else {
            std::sort(days.begin(), days.end());
        }
        days.erase(std::unique(days.begin(), days.end()), days.end());
        // Each stretch of the life: its first day and its row, as an offset
        // from the code's first; a code of more stretches than the choice
        // keeps is answered from its periods.
        std::array<std::pair<std::int32_t, std::size_t>,
                   std::tuple_size_v<decltype(choice.offsets)>>
            stretches;
        stretches[0] = {lifeStart, rules::ChooseRowByCode(periods, lifeStart)};
        std::size_t stretchCount = 1;
        bool kept = run.count <= 0xFFFF;
        for (const std::int32_t day : days) {
            if (const std::size_t row = rules::ChooseRowByCode(periods, day);
                row != stretches[stretchCount - 1].second) {
                if (stretchCount == stretches.size()) {
                    kept = false;
                    break;
                }
                stretches[stretchCount++] = {day, row};
            }
        }
        // A life open at an end has no day beyond it.
        const std::size_t before = !kept || lifeStart == rules::DayPeriod::OpenStart
                                       ? 0
                                       : rules::ChooseRowByCode(periods, lifeStart - 1);
        const std::size_t after = !kept || lifeEnd == rules::DayPeriod::OpenEnd
                                      ? 0
                                      : rules::ChooseRowByCode(periods, lifeEnd + 1);
        kept = kept && before <= 0xFF && after <= 0xFF &&
               std::all_of(stretches.begin(), stretches.begin() + stretchCount,
                           [](const auto& stretch) { return stretch.second <= 0xFF; });
        choice.rowCount = static_cast<std::uint16_t>(std::min<std::size_t>(run.count, 0xFFFF));
        if (kept) {
            choice.lifeStart = lifeStart;
            choice.lifeEnd = lifeEnd;
            choice.beforeLife = static_cast<std::uint8_t>(before);
            choice.afterLife = static_cast<std::uint8_t>(after);
            for (std::size_t i = 0; i < stretchCount; ++i) {
                choice.offsets[i] = static_cast<std::uint8_t>(stretches[i].second);
                if (i > 0) {
                    choice.starts[i - 1] = stretches[i].first;
                }
            }
        } else {
            // An empty life: OrderFromPeriods answers every day.
            choice.lifeStart = INT32_MAX;
            choice.lifeEnd = INT32_MIN;
        }
        dayChoices_[index] = choice;
    }
}

LoadedRegister::CodeOrder LoadedRegister::OrderFromPeriods(std::size_t slot,
                                                           std::int32_t day) const {
    const CodeRows rows = RowsOfSlot(slot);
    thread_local std::vector<rules::DayPeriod> periods;
    PeriodsOf(rows, periods);
    // The one row of a code is the row for every day; its life is CodeExisted's.
    const std::size_t order =
        rows.first + (rows.count == 1 ? 0 : rules::ChooseRowByCode(periods, day));
    return {static_cast<std::uint32_t>(order), rows.count,
            rules::FirstDay(periods) <= day && day <= rules::LastDay(periods)};
}

LoadedRegister::CodeRows LoadedRegister::RowsOfSlot(std::size_t slot) const {
    const std::size_t choice = slotChoices_[slot];
    return choice == 0 ? CodeRows{} : RowsOfChoice(choice);
}

LoadedRegister::CodeRows LoadedRegister::RowsOfChoice(std::size_t choice) const {
    const std::uint32_t first = dayChoices_[choice].first;
    const std::size_t end =
        choice + 1 < dayChoices_.size() ? dayChoices_[choice + 1].first : rowCount_;
    return {first, static_cast<std::uint32_t>(end - first)};
}

void LoadedRegister::PeriodsOf(CodeRows run, std::vector<rules::DayPeriod>& periods) const {
    periods.resize(run.count);
    for (std::uint32_t i = 0; i < run.count; ++i) {
        periods[i] = rowDays_[codeRows_[run.first + i]];
    }
}

void LoadedRegister::MakeRows() const {
    registry::MakeRows(packed_, rows_);
    rowsMade_ = true;
}

RowTexts LoadedRegister::TextsOf(std::size_t index) const {
    if (rowsMade_) {
        const MunicipalityRow& row = rows_[index];
        return {row.comune, row.provincia, row.codice, row.dal, row.al};
    }
    return TextsOfRow(packed_, index);
}

LoadedRegister::PlaceNames LoadedRegister::NamesOfOrder(std::size_t order) const {
    const RowTexts texts = TextsOf(codeRows_[order]);
    return {texts.comune, texts.provincia};
}

void LoadedRegister::IndexSuccessions() {
    if (successions_.empty()) {
        return;
    }
    // The slots of a succession's two codes, the second -1 when it is the first's.
    const auto slotsOf = [](const rules::Succession& succession) {
        const std::ptrdiff_t first = PlaceCodeSlot(succession.codice);
        const std::ptrdiff_t second = PlaceCodeSlot(succession.successore);
        return std::array<std::ptrdiff_t, 2>{first, second == first ? -1 : second};
    };
    successionsOfCode_.resize(CodeSlots);
    for (const rules::Succession& succession : successions_) {
        for (const std::ptrdiff_t slot : slotsOf(succession)) {
            if (slot >= 0) {
                ++successionsOfCode_[static_cast<std::size_t>(slot)].count;
            }
        }
    }
    std::uint32_t first = 0;
    for (CodeRows& code : successionsOfCode_) {
        code.first = first;
        first += code.count;
        code.count = 0;
    }
    successionIndexes_.resize(first);
    for (std::size_t i = 0; i < successions_.size(); ++i) {
        for (const std::ptrdiff_t slot : slotsOf(successions_[i])) {
            if (slot >= 0) {
                CodeRows& code = successionsOfCode_[static_cast<std::size_t>(slot)];
                successionIndexes_[code.first + code.count++] = static_cast<std::uint32_t>(i);
            }
        }
    }
}

namespace {

template <typename Word>
std::uint64_t Load(const char* bytes) {
    Word word = 0;
    std::memcpy(&word, bytes, sizeof word);
    return word;
}

// The bytes after a name's whole words as one word, by whole loads (a load
// that only partly covers a byte-wise store waits for it): the last eight,
// overlapping the word before, or two overlapping halves of a short name.
// With the length, they give the name's bytes.
std::uint64_t TailWord(std::string_view name) {
    const char* const bytes = name.data();
    const std::size_t size = name.size();
    if (size >= 8) {
        return size % 8 == 0 ? 0 : Load<std::uint64_t>(bytes + size - 8);
    }
    if (size >= 4) {
        return Load<std::uint32_t>(bytes) | Load<std::uint32_t>(bytes + size - 4) << 32;
    }
    if (size >= 2) {
        return Load<std::uint16_t>(bytes) | Load<std::uint16_t>(bytes + size - 2) << 16;
    }
    return size == 1 ? static_cast<unsigned char>(bytes[0]) : 0;
}

// A hash of a folded name, eight bytes at a time.
std::uint64_t NameHash(std::string_view name) {
    std::uint64_t hash = 0x9E3779B97F4A7C15ULL ^ name.size();
    for (std::size_t i = 0; i + 8 <= name.size(); i += 8) {
        hash = (hash ^ Load<std::uint64_t>(name.data() + i)) * 0xFF51AFD7ED558CCDULL;
        hash ^= hash >> 32;
    }
    hash = (hash ^ TailWord(name)) * 0xC4CEB9FE1A85EC53ULL;
    return hash ^ (hash >> 29);
}

}  // namespace

namespace {

// The words of a name's bucket: the head, the counts, then the name, the
// period of each row and each row's code and province when they fit in the
// bucket, else where they lie in the overflow.
struct PackedHead {
    std::uint32_t tag = 0;    // the high half of the name's hash
    std::uint32_t entry = 0;  // the index in names_ + 1; 0 for an empty bucket
};
struct PackedCounts {
    std::uint32_t rowCount = 0;
    std::uint32_t nameSize = 0;
};
struct PackedOverflow {
    std::uint32_t offset = 0;  // in overflow_
    std::uint32_t unused = 0;
};
struct PackedPlace {
    char codice[4] = {};
    char provincia[3] = {};
    std::uint8_t provinciaSize = 0;  // NoProvince when the row's does not fit
};
constexpr std::uint8_t NoProvince = 0xFF;
constexpr std::size_t WordBytes = sizeof(rules::DayPeriod);
static_assert(sizeof(PackedHead) == WordBytes && sizeof(PackedCounts) == WordBytes &&
              sizeof(PackedOverflow) == WordBytes && sizeof(PackedPlace) == WordBytes);

template <class Word>
Word WordAt(const rules::DayPeriod& stored) {
    Word word;
    std::memcpy(static_cast<void*>(&word), &stored, sizeof word);
    return word;
}

template <class Word>
rules::DayPeriod Stored(const Word& word) {
    rules::DayPeriod stored;
    std::memcpy(static_cast<void*>(&stored), &word, sizeof word);
    return stored;
}

std::size_t NameWords(std::size_t nameSize) {
    return (nameSize + WordBytes - 1) / WordBytes;
}

}  // namespace

bool LoadedRegister::Inline(std::size_t rowCount, std::size_t nameSize) {
    return 2 + NameWords(nameSize) + 2 * rowCount <= BucketWords;
}

void LoadedRegister::IndexNames() {
    namesIndexed_ = true;
    const std::vector<rules::Period>& lives = Lives();
    std::unordered_map<Text, std::size_t> nameIndex;
    nameIndex.reserve(rowCount_);
    Text folded;
    for (const MunicipalityRow& row : Rows()) {
        rules::FoldName(row.comune, folded);
        const auto [entry, added] = nameIndex.try_emplace(folded, names_.size());
        if (added) {
            names_.push_back({folded, {}, {}, {}});
        }
        names_[entry->second].candidates.push_back(
            {&row, lives[static_cast<std::size_t>(PlaceCodeSlot(row.codice))]});
    }
    // Some two buckets in three hold a name.
    std::size_t buckets = 16;
    while (buckets < names_.size() + names_.size() / 2) {
        buckets *= 2;
    }
    // Zero words: empty buckets.
    const rules::DayPeriod zero = Stored(PackedOverflow{});
    buckets_.assign(buckets * BucketWords, zero);
    std::vector<rules::DayPeriod> words;
    std::vector<rules::Period> periods;
    for (std::size_t index = 0; index < names_.size(); ++index) {
        Name& name = names_[index];
        periods.clear();
        for (const rules::NameCandidate& candidate : name.candidates) {
            periods.push_back({candidate.row->dal, candidate.row->al});
        }
        name.periods = rules::JoinedPeriods(periods);
        for (const rules::NameCandidate& candidate : name.candidates) {
            name.rowPeriods.push_back(
                rowDays_[static_cast<std::size_t>(candidate.row - rows_.data())]);
        }
        // The name, the periods and the places.
        words.assign(NameWords(name.name.size()), zero);
        std::memcpy(static_cast<void*>(words.data()), name.name.data(), name.name.size());
        words.insert(words.end(), name.rowPeriods.begin(), name.rowPeriods.end());
        for (const rules::NameCandidate& candidate : name.candidates) {
            PackedPlace place;
            // Every code is four characters (PlaceCodeSlot).
            std::memcpy(place.codice, candidate.row->codice.data(), sizeof place.codice);
            const Text& provincia = candidate.row->provincia;
            if (provincia.size() <= sizeof place.provincia) {
                std::memcpy(place.provincia, provincia.data(), provincia.size());
                place.provinciaSize = static_cast<std::uint8_t>(provincia.size());
            } else {
                place.provinciaSize = NoProvince;
            }
            words.push_back(Stored(place));
        }
        const std::uint64_t hash = NameHash(name.name);
        std::size_t bucket = hash & (buckets - 1);
        while (WordAt<PackedHead>(buckets_[bucket * BucketWords]).entry != 0) {
            bucket = (bucket + 1) & (buckets - 1);
        }
        rules::DayPeriod* const at = buckets_.data() + bucket * BucketWords;
        at[0] = Stored(PackedHead{static_cast<std::uint32_t>(hash >> 32),
                                  static_cast<std::uint32_t>(index + 1)});
        at[1] = Stored(PackedCounts{static_cast<std::uint32_t>(name.candidates.size()),
                                    static_cast<std::uint32_t>(name.name.size())});
        if (Inline(name.candidates.size(), name.name.size())) {
            std::copy(words.begin(), words.end(), at + 2);
        } else {
            at[2] = Stored(PackedOverflow{static_cast<std::uint32_t>(overflow_.size()), 0});
            overflow_.insert(overflow_.end(), words.begin(), words.end());
            if (overflow_.size() >= std::numeric_limits<std::uint32_t>::max()) {
                throw RegisterError("l'archivio dei comuni ha troppi nomi da tenere in memoria");
            }
        }
    }
}

std::string_view LoadedRegister::FoldedName(std::string_view asked, Text& folded) {
    // Names read from a batch's cells come folded already.
    if (rules::IsFolded(asked)) {
        return asked;
    }
    rules::FoldName(asked, folded);
    return folded;
}

void LoadedRegister::PrefetchName(std::string_view name) {
    if (!namesIndexed_) {
        IndexNames();
    }
    thread_local Text folded;
    const std::uint64_t hash = NameHash(FoldedName(name, folded));
    const std::size_t mask = buckets_.size() / BucketWords - 1;
    const std::size_t bucket = hash & mask;
    __builtin_prefetch(buckets_.data() + bucket * BucketWords);
    // One name in five or six lies in the bucket after its own.
    __builtin_prefetch(buckets_.data() + ((bucket + 1) & mask) * BucketWords);
}

bool LoadedRegister::AnswerFromRecord(std::string_view asked, std::int32_t day,
                                      rules::NameMatch& match, const Name*& entry) const {
    thread_local Text folded;
    const std::string_view name = FoldedName(asked, folded);
    const std::uint64_t hash = NameHash(name);
    const std::size_t mask = buckets_.size() / BucketWords - 1;
    const auto tag = static_cast<std::uint32_t>(hash >> 32);
    entry = nullptr;
    const rules::DayPeriod* words = nullptr;
    std::size_t rowCount = 0;
    for (std::size_t bucket = hash & mask;; bucket = (bucket + 1) & mask) {
        const rules::DayPeriod* const at = buckets_.data() + bucket * BucketWords;
        const PackedHead head = WordAt<PackedHead>(at[0]);
        if (head.entry == 0) {
            return false;
        }
        if (head.tag != tag) {
            continue;
        }
        const PackedCounts counts = WordAt<PackedCounts>(at[1]);
        if (counts.nameSize != name.size()) {
            continue;
        }
        const rules::DayPeriod* const found =
            Inline(counts.rowCount, counts.nameSize)
                ? at + 2
                : overflow_.data() + WordAt<PackedOverflow>(at[2]).offset;
        if (std::memcmp(static_cast<const void*>(found), name.data(), name.size()) == 0) {
            entry = &names_[head.entry - 1];
            words = found;
            rowCount = counts.rowCount;
            break;
        }
    }
    const rules::DayPeriod* const periods = words + NameWords(name.size());
    const std::optional<std::size_t> only =
        rules::OnlyRowHolding(std::span<const rules::DayPeriod>(periods, rowCount), day);
    if (!only) {
        return false;
    }
    const PackedPlace place = WordAt<PackedPlace>(periods[rowCount + *only]);
    if (place.provinciaSize == NoProvince) {
        return false;
    }
    // Step 1 with one row, as rules::ChooseByName decides it.
    match.rowCount = 1;
    match.codice.assign(place.codice, sizeof place.codice);
    match.provincia.assign(place.provincia, place.provinciaSize);
    return true;
}

rules::NameMatch LoadedRegister::FindByName(const Text& name, rules::Date birthDate) {
    // One object returned, built in the caller's place: the match is large.
    rules::NameMatch match;
    FindByNameInto(name, birthDate, match);
    return match;
}

void LoadedRegister::FindByNameInto(const Text& name, rules::Date birthDate,
                                    rules::NameMatch& match) {
    if (!namesIndexed_) {
        IndexNames();
    }
    rules::Clear(match);
    const Name* entry = nullptr;
    if (!AnswerFromRecord(name, rules::DayNumber(birthDate), match, entry) && entry != nullptr) {
        match = rules::ChooseByName(entry->candidates, entry->periods, entry->rowPeriods, birthDate,
                                    *this);
    }
}

rules::CodeMatch LoadedRegister::FindByCode(const Text& code, rules::Date birthDate) {
    const CodePlace place = PlaceOfCode(code, birthDate);
    rules::CodeMatch match;
    match.rowCount = static_cast<int>(place.rowCount);
    if (place.row != nullptr) {
        match.comune = place.row->comune;
        match.provincia = place.row->provincia;
        match.existed = place.existed;
    }
    return match;
}

std::vector<rules::Succession> LoadedRegister::Successions(const Text& code) {
    std::vector<rules::Succession> found;
    const std::ptrdiff_t slot = PlaceCodeSlot(code);
    if (successionsOfCode_.empty()) {
        IndexSuccessions();
    }
    if (slot < 0 || successionsOfCode_.empty()) {
        // No succession names a code of another form.
        return found;
    }
    const CodeRows& run = successionsOfCode_[static_cast<std::size_t>(slot)];
    for (std::uint32_t i = 0; i < run.count; ++i) {
        found.push_back(successions_[successionIndexes_[run.first + i]]);
    }
    return found;
}

const std::vector<rules::Period>& LoadedRegister::Lives() const {
    if (lives_.empty()) {
        lives_.resize(CodeSlots);
        for (std::size_t slot = 0; slot < CodeSlots; ++slot) {
            const CodeRows code = RowsOfSlot(slot);
            if (code.count == 0) {
                continue;
            }
            // The rows of the earliest start and of the latest end, by their
            // day numbers: texts YYYY-MM-DD sort as their days, and an open
            // end (an empty text) is the earliest start or the latest end.
            std::size_t start = code.first;
            std::size_t end = code.first;
            for (std::size_t order = code.first + 1; order < code.first + code.count; ++order) {
                const rules::DayPeriod& days = rowDays_[codeRows_[order]];
                start = days.dal < rowDays_[codeRows_[start]].dal ? order : start;
                end = days.al > rowDays_[codeRows_[end]].al ? order : end;
            }
            lives_[slot] = {Text(TextsOf(codeRows_[start]).dal), Text(TextsOf(codeRows_[end]).al)};
        }
    }
    return lives_;
}

Text LoadedRegister::NewestChange() const {
    // Read from the rows' day numbers, open ends left out: texts YYYY-MM-DD
    // sort as their days, so the row of the latest day holds the latest text.
    // The first row of the latest day, with no branch on the rows: an open
    // start is below every day, and an open end counts as one.
    constexpr std::size_t None = std::numeric_limits<std::size_t>::max();
    std::size_t latestStart = None;
    std::size_t latestEnd = None;
    std::int32_t latestStartDay = rules::DayPeriod::OpenStart;
    std::int32_t latestEndDay = rules::DayPeriod::OpenStart;
    for (std::size_t i = 0; i < rowDays_.size(); ++i) {
        const rules::DayPeriod& days = rowDays_[i];
        const bool laterStart = days.dal > latestStartDay;
        latestStartDay = laterStart ? days.dal : latestStartDay;
        latestStart = laterStart ? i : latestStart;
        const std::int32_t endDay =
            days.al == rules::DayPeriod::OpenEnd ? rules::DayPeriod::OpenStart : days.al;
        const bool laterEnd = endDay > latestEndDay;
        latestEndDay = laterEnd ? endDay : latestEndDay;
        latestEnd = laterEnd ? i : latestEnd;
    }
    return rules::NewestChange(latestStart == None ? Text() : Text(TextsOf(latestStart).dal),
                               latestEnd == None ? Text() : Text(TextsOf(latestEnd).al));
}

bool LoadedRegister::IsOpeningDay(const Text& day) {
    if (!openingDays_) {
        openingDays_ = rules::OpeningDays(Rows());
    }
    return std::binary_search(openingDays_->begin(), openingDays_->end(), day);
}

Text LoadedRegister::LastOpeningDay() {
    if (!openingDays_) {
        openingDays_ = rules::OpeningDays(Rows());
    }
    return openingDays_->empty() ? Text() : openingDays_->back();
}

std::vector<MunicipalityRow> LoadedRegister::RowsOfCode(const Text& code) {
    std::vector<MunicipalityRow> found;
    const std::ptrdiff_t slot = PlaceCodeSlot(code);
    if (slot < 0) {
        return found;
    }
    const CodeRows rows = RowsOfSlot(static_cast<std::size_t>(slot));
    for (std::uint32_t i = 0; i < rows.count; ++i) {
        found.push_back(Rows()[codeRows_[rows.first + i]]);
    }
    return found;
}

std::vector<MunicipalityRow> LoadedRegister::RowsOfCodesBegunOrEnded(const Text& begun,
                                                                     const Text& ended) {
    const std::vector<rules::Period>& lives = Lives();
    std::vector<std::uint32_t> indexes;
    for (std::size_t slot = 0; slot < CodeSlots; ++slot) {
        const CodeRows code = RowsOfSlot(slot);
        const rules::Period& life = lives[slot];
        if (code.count == 0 ||
            !((!life.dal.empty() && life.dal == begun) || (!life.al.empty() && life.al == ended))) {
            continue;
        }
        indexes.insert(indexes.end(), codeRows_.begin() + code.first,
                       codeRows_.begin() + code.first + code.count);
    }
    std::sort(indexes.begin(), indexes.end());
    std::vector<MunicipalityRow> found;
    for (const std::uint32_t index : indexes) {
        found.push_back(Rows()[index]);
    }
    return found;
}

}  // namespace velmoro::registry
