// The municipality table read once into memory, for runs over many codes or persons.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "register/loading_copy.h"
#include "register/municipality_register.h"
#include "register/place_code.h"
#include "rules/birthplace.h"
#include "rules/period.h"
#include "rules/place_lookup.h"

namespace velmoro::registry {

// Opens the data file once, reads comuni1 in table order (from the copy of
// the file's writer, when it holds a sound one) and closes it again.
// Lookups choose the place for the birth date as the register does, by the
// rules of rules/birthplace.h. Failures throw RegisterError. One thread at a
// time: the first lookup by name builds the name index, the first of a code's
// successions their index.
class LoadedRegister : public rules::PlaceLookup, public rules::PlaceHistory {
  public:
    // Where the rows come from: the copy that the file's writer made of its
    // tables (register/loading_copy.h) when the file holds a sound one of the
    // tables as they stand, else the tables; or the tables always (for the
    // tests that hold the two side by side). Both give the same register.
    enum class ReadFrom { CopyWhenSound, Rows };
    explicit LoadedRegister(const std::filesystem::path& dataFile,
                            ReadFrom from = ReadFrom::CopyWhenSound);
    // Whether the rows came from the copy.
    bool ReadFromCopy() const { return fromCopy_; }

    // The largest database it reads, in bytes: some 100 times the shipped
    // comuni.db (2 MB), so that a file of another kind is refused before
    // it is read into memory.
    static constexpr std::uintmax_t LargestStoredBytes = 200'000'000;
    LoadedRegister(const LoadedRegister&) = delete;
    LoadedRegister& operator=(const LoadedRegister&) = delete;

    rules::NameMatch FindByName(const Text& name, rules::Date birthDate) override;
    void FindByNameInto(const Text& name, rules::Date birthDate, rules::NameMatch& match) override;
    rules::CodeMatch FindByCode(const Text& code, rules::Date birthDate) override;
    std::vector<rules::Succession> Successions(const Text& code) override;
    std::vector<MunicipalityRow> RowsOfCode(const Text& code) override;
    std::vector<MunicipalityRow> RowsOfCodesBegunOrEnded(const Text& begun,
                                                         const Text& ended) override;
    bool IsOpeningDay(const Text& day) override;
    Text LastOpeningDay() override;

    // The row FindByCode names for a code and a birth date, without copying
    // its texts: `index` is its place in table order, from 0 to RowCount() - 1,
    // `rowCount` the number of rows of the code; `row` is nullptr when there
    // is none.
    struct CodePlace {
        const MunicipalityRow* row = nullptr;
        std::size_t index = 0;
        std::size_t rowCount = 0;
        bool existed = false;  // as CodeMatch::existed
        // Its place among the rows in code order (each code's rows side by
        // side), from 0 to RowCount() - 1: a key for what a caller keeps
        // for each row.
        std::size_t order = 0;
    };
    CodePlace PlaceOfCode(std::string_view code, rules::Date birthDate) const {
        return PlaceOfCode(code, rules::DayNumber(birthDate));
    }
    // The same for the birth date as a day number (rules::DayNumber).
    CodePlace PlaceOfCode(std::string_view code, std::int32_t day) const {
        const CodeOrder found = OrderOfCode(code, day);
        if (found.rowCount == 0) {
            return {};
        }
        const std::size_t index = codeRows_[found.order];
        return {&Rows()[index], index, found.rowCount, found.existed, found.order};
    }

    // The same row by its place in code order alone, without reading it:
    // what a run keeps for each row needs no more. Inline, and small: batch
    // verification asks it for every code.
    struct CodeOrder {
        std::uint32_t order = 0;
        std::uint32_t rowCount = 0;  // 0 when the register lacks the code
        bool existed = false;
    };
    static_assert(sizeof(CodeOrder) <= 16);
    CodeOrder OrderOfCode(std::string_view code, std::int32_t day) const {
        return OrderOfSlot(SlotOfCode(code), day);
    }
    // The same by the code's slot: a run that asks for a code more than once
    // finds its slot once.
    static std::ptrdiff_t SlotOfCode(std::string_view code) { return PlaceCodeSlot(code); }
    CodeOrder OrderOfSlot(std::ptrdiff_t slot, std::int32_t day) const {
        CodeOrder found;
        OrderOfSlotInto(slot, day, found);
        return found;
    }
    // The same into `found`, field by field: a batch keeps what it finds for
    // a group of codes, and a small aggregate handed back is built through
    // memory in a way that stalls the processor.
    void OrderOfSlotInto(std::ptrdiff_t slot, std::int32_t day, CodeOrder& found) const {
        if (slot < 0) {
            found = {};
            return;
        }
        const DayChoice& choice = dayChoices_[slotChoices_[static_cast<std::size_t>(slot)]];
        // The row comes from the days the code's choice keeps, with no branch
        // on the data: a mispredicted branch costs more than the whole lookup.
        if (choice.lifeStart > choice.lifeEnd && choice.rowCount != 0) [[unlikely]] {
            found = OrderFromPeriods(static_cast<std::size_t>(slot), day);
            return;
        }
        const bool before = day < choice.lifeStart;
        const bool after = day > choice.lifeEnd;
        const unsigned stretch = static_cast<unsigned>(day >= choice.starts[0]) +
                                 static_cast<unsigned>(day >= choice.starts[1]) +
                                 static_cast<unsigned>(day >= choice.starts[2]);
        const unsigned offset = before  ? choice.beforeLife
                                : after ? choice.afterLife
                                        : choice.offsets[stretch];
        found.order = choice.first + offset;
        found.rowCount = choice.rowCount;
        found.existed = !before && !after;
    }
    // The row of a place in code order, from 0 to RowCount() - 1.
    const MunicipalityRow& RowOfOrder(std::size_t order) const { return Rows()[codeRows_[order]]; }
    // Its name and province alone, read where they lie (valid while the
    // register lives): a run that writes only them never makes the rows of
    // a register loaded from the copy.
    struct PlaceNames {
        std::string_view comune;
        std::string_view provincia;
    };
    PlaceNames NamesOfOrder(std::size_t order) const;

    // Asks the processor to fetch what OrderOfSlot will soon read of a code.
    // Changes nothing any lookup answers.
    void PrefetchSlot(std::ptrdiff_t slot) const {
        if (slot >= 0) {
            __builtin_prefetch(dayChoices_.data() + slotChoices_[static_cast<std::size_t>(slot)]);
        }
    }
    // The order of the code's first row (RowCount() when it has none): its
    // rows follow it.
    std::size_t FirstOrderOfSlot(std::ptrdiff_t slot) const {
        if (slot < 0) {
            return rowCount_;
        }
        const DayChoice& choice = dayChoices_[slotChoices_[static_cast<std::size_t>(slot)]];
        return choice.rowCount == 0 ? rowCount_ : choice.first;
    }

    std::size_t RowCount() const { return rowCount_; }

    // Asks the processor to fetch the bucket of a name that FindByName will
    // be asked for soon, so that the work done meanwhile hides the wait.
    // Changes nothing it answers.
    void PrefetchName(std::string_view name);

    // As MunicipalityRegister::NewestChange.
    Text NewestChange() const;

  private:
    // The rows of one code: a run of codeRows_, in table order.
    struct CodeRows {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    static constexpr std::size_t CodeSlots = 26 * 1000;

    // The row of a code for each day, chosen as the place rule chooses it,
    // kept so that it is read with no branch: the days from which another
    // row may hold within the code's life (up to three; INT32_MAX for none),
    // the row of each stretch of the life and the rows before and after it,
    // as offsets from the code's first row. A code whose rows take more
    // stretches keeps an empty life and is answered from its periods
    // (OrderFromPeriods).
    struct DayChoice {
        std::int32_t lifeStart = 0;  // empty (0 to -1) for a code without rows
        std::int32_t lifeEnd = -1;
        std::array<std::int32_t, 3> starts{INT32_MAX, INT32_MAX, INT32_MAX};
        std::uint32_t first = 0;
        std::array<std::uint8_t, 4> offsets{};
        std::uint16_t rowCount = 0;
        std::uint8_t beforeLife = 0;
        std::uint8_t afterLife = 0;
    };
    static_assert(sizeof(DayChoice) == 32);
    static_assert(CodeSlots <= 0xFFFF);
    // Fills in each choice of dayChoices_, whose firsts are set, from the
    // periods of its code's rows.
    void IndexDayChoices();
    // OrderOfSlot from the code's periods.
    CodeOrder OrderFromPeriods(std::size_t slot, std::int32_t day) const;
    // The rows of the code of a slot: a run of codeRows_, empty for a slot
    // without rows.
    CodeRows RowsOfSlot(std::size_t slot) const;
    // The same by the code's index in dayChoices_ (1 or more).
    CodeRows RowsOfChoice(std::size_t choice) const;
    // The periods of a run of codeRows_, into `periods` (replaced).
    void PeriodsOf(CodeRows run, std::vector<rules::DayPeriod>& periods) const;

    // A name's rows in table order, with the lives of their codes, and the
    // name's periods joined. Names compare as SQLite's NOCASE does: ASCII
    // letters without case.
    struct Name {
        Text name;  // ASCII letters in capitals
        std::vector<rules::NameCandidate> candidates;
        std::vector<rules::Period> periods;
        std::vector<rules::DayPeriod> rowPeriods;  // of each candidate's row, as day numbers
    };

    // Builds the name index on the first lookup by name: runs over codes
    // alone never need it.
    void IndexNames();
    // Builds successionsOfCode_ and successionIndexes_, on the first call of
    // Successions: runs over codes alone never need them.
    void IndexSuccessions();
    // The life of the code of each slot, from the start of its first period to
    // the end of its last; made on first use.
    const std::vector<rules::Period>& Lives() const;

    // Step 1 of the place rule for a name with one row holding the day, read
    // from the name's bucket (see `buckets_`): false when it cannot
    // decide, and `entry` is then the name's entry (nullptr when the table
    // lacks the name).
    bool AnswerFromRecord(std::string_view asked, std::int32_t day, rules::NameMatch& match,
                          const Name*& entry) const;
    // The name folded (in `folded` when it was not) and its hash.
    static std::string_view FoldedName(std::string_view asked, Text& folded);

    // The rows, made from the copy (`packed_`) when first needed; read from
    // the file's rows they are there from the start.
    const std::vector<MunicipalityRow>& Rows() const {
        if (!rowsMade_) {
            MakeRows();
        }
        return rows_;
    }
    void MakeRows() const;
    // The texts of row `index`, in table order, from the rows or the copy.
    RowTexts TextsOf(std::size_t index) const;

    bool fromCopy_ = false;
    PackedRows packed_;
    std::size_t rowCount_ = 0;
    mutable bool rowsMade_ = false;
    mutable std::vector<MunicipalityRow> rows_;
    std::vector<rules::DayPeriod> rowDays_;  // each row's period as day numbers, read with it
    // The table successori in file order; empty in a file without it.
    std::vector<rules::Succession> successions_;
    // The indexes in successions_ of each code's successions, in file order,
    // as predecessor or successor: a run of successionIndexes_ for each slot.
    std::vector<CodeRows> successionsOfCode_;  // CodeSlots slots, once there are successions
    std::vector<std::uint32_t> successionIndexes_;
    // Every code is a letter and three digits (the rows' cells are checked),
    // so a code's rows are found in a flat table indexed by them, with no
    // hashing; the periods are day numbers, compared as integers.
    // The index in rows_ of each row in code order: each code's rows side by
    // side, in table order, the codes in slot order.
    std::vector<std::uint32_t> codeRows_;
    // Each slot's code: its index in dayChoices_, whose first is the choice
    // of a code without rows; the codes with rows follow in slot order, so
    // that a code's rows run from its choice's first to the next one's.
    std::vector<std::uint16_t> slotChoices_;
    std::vector<DayChoice> dayChoices_;

    mutable std::vector<rules::Period> lives_;
    mutable std::optional<std::vector<Text>> openingDays_;

    bool namesIndexed_ = false;
    std::vector<Name> names_;
    // The names by the hash of the name, open addressing over buckets of a
    // cache line each, so that a lookup by name reads one line, rarely two:
    // a head word (the high half of the name's hash and the index in names_
    // + 1, 0 for an empty bucket), a word of counts (the name's rows and its
    // length), then the name, the period of each row and each row's code
    // and province; when these do not fit, the bucket's third word gives
    // where they lie in overflow_. (Each word is a DayPeriod; the others are
    // copied in and out as bytes.)
    static constexpr std::size_t LineBytes = 64;
    static constexpr std::size_t BucketWords = LineBytes / sizeof(rules::DayPeriod);
    template <class T>
    struct LineAligned {
        using value_type = T;
        LineAligned() = default;
        template <class U>
        explicit LineAligned(const LineAligned<U>&) {}
        T* allocate(std::size_t count) {
            return static_cast<T*>(::operator new (count * sizeof(T), std::align_val_t{LineBytes}));
        }
        void deallocate(T* words, std::size_t) {
            ::operator delete (words, std::align_val_t{LineBytes});
        }
        bool operator==(const LineAligned&) const = default;
    };
    std::vector<rules::DayPeriod, LineAligned<rules::DayPeriod>> buckets_;
    std::vector<rules::DayPeriod> overflow_;
    // Whether a name's words fit in its bucket.
    static bool Inline(std::size_t rowCount, std::size_t nameSize);
};

}  // namespace velmoro::registry
