// The copy of comuni1 and successori that a register held in memory loads at once.
#include "register/loading_copy.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>
#include <vector>

#include "register/place_code.h"
#include "rules/dates.h"
#include "rules/period.h"

namespace velmoro::registry {

namespace {

// The bytes of a day: YYYY-MM-DD.
constexpr std::size_t DayBytes = 10;
constexpr std::size_t CodeBytes = 4;
constexpr std::size_t LongestText = 255;
// Day index 0 is an open start or end; the days are 1 to 65,534.
constexpr std::size_t MostDays = 65534;
constexpr std::size_t ChecksumBytes = 8;
// The fewest bytes of a row (two empty texts, a code, two days) and of a
// succession (two codes and a day).
constexpr std::size_t FewestRowBytes = 1 + 1 + CodeBytes + 2 + 2;
constexpr std::size_t SuccessionBytes = CodeBytes + 2 + CodeBytes;

std::uint64_t LittleEndian64(const unsigned char* bytes) {
    std::uint64_t word = 0;
    if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&word, bytes, sizeof word);
    } else {
        for (int i = 7; i >= 0; --i) {
            word = word << 8 | bytes[i];
        }
    }
    return word;
}

// A checksum of the bytes, eight at a time (read as little-endian words, so
// that the copy means the same on every machine).
std::uint64_t Checksum(std::string_view bytes) {
    const auto* const data = reinterpret_cast<const unsigned char*>(bytes.data());
    std::uint64_t sum = 0x9E3779B97F4A7C15ULL ^ bytes.size();
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        sum = (sum ^ LittleEndian64(data + i)) * 0xFF51AFD7ED558CCDULL;
        sum ^= sum >> 32;
    }
    std::array<unsigned char, 8> tail{};
    std::memcpy(tail.data(), data + i, bytes.size() - i);
    sum = (sum ^ LittleEndian64(tail.data())) * 0xC4CEB9FE1A85EC53ULL;
    return sum ^ (sum >> 29);
}

void PutByte(std::string& out, std::size_t value) {
    out.push_back(static_cast<char>(static_cast<unsigned char>(value)));
}

void PutU16(std::string& out, std::size_t value) {
    PutByte(out, value & 0xFF);
    PutByte(out, value >> 8 & 0xFF);
}

// Reads the copy's bytes from the front, never past the end.
class ByteReader {
  public:
    explicit ByteReader(std::string_view bytes)
        : at_(reinterpret_cast<const unsigned char*>(bytes.data())), end_(at_ + bytes.size()) {}

    // The next `count` bytes, or nullptr when fewer are left.
    const char* Take(std::size_t count) {
        if (static_cast<std::size_t>(end_ - at_) < count) {
            return nullptr;
        }
        const auto* const taken = reinterpret_cast<const char*>(at_);
        at_ += count;
        return taken;
    }
    bool Byte(std::size_t& value) {
        if (at_ == end_) {
            return false;
        }
        value = *at_++;
        return true;
    }
    bool U16(std::size_t& value) {
        if (end_ - at_ < 2) {
            return false;
        }
        value = static_cast<std::size_t>(at_[0]) | static_cast<std::size_t>(at_[1]) << 8;
        at_ += 2;
        return true;
    }
    // A text given by its length byte and its bytes.
    bool Text(std::string_view& text) {
        std::size_t size = 0;
        const char* bytes = nullptr;
        if (!Byte(size) || (bytes = Take(size)) == nullptr) {
            return false;
        }
        text = {bytes, size};
        return true;
    }
    // A place's code: four bytes, a capital letter and three digits.
    bool Code(std::string_view& code) {
        const char* const bytes = Take(CodeBytes);
        if (bytes == nullptr || !IsPlaceCode({bytes, CodeBytes})) {
            return false;
        }
        code = {bytes, CodeBytes};
        return true;
    }
    bool AtEnd() const { return at_ == end_; }
    const unsigned char* At() const { return at_; }

  private:
    const unsigned char* at_;
    const unsigned char* end_;
};

// Where the texts of the days start: after their count.
constexpr std::size_t DaysAt = 2;

std::size_t U16At(const char* bytes) {
    return static_cast<std::size_t>(static_cast<unsigned char>(bytes[0])) |
           static_cast<std::size_t>(static_cast<unsigned char>(bytes[1])) << 8;
}

// The text of day index `index` of a checked copy: empty for 0, an open end.
std::string_view DayText(const std::string& bytes, std::size_t index) {
    return index == 0 ? std::string_view()
                      : std::string_view(bytes.data() + DaysAt + (index - 1) * DayBytes, DayBytes);
}

}  // namespace

std::optional<std::string> PackStoredTable(const StoredTable& table) {
    std::vector<std::string_view> days;
    for (const rules::MunicipalityRow& row : table.rows) {
        for (const rules::Text* day : {&row.dal, &row.al}) {
            if (!day->empty()) {
                days.push_back(*day);
            }
        }
    }
    for (const rules::Succession& succession : table.successions) {
        days.push_back(succession.al);
    }
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    if (days.size() > MostDays || std::any_of(days.begin(), days.end(), [](std::string_view day) {
            return day.size() != DayBytes;
        })) {
        return std::nullopt;
    }
    const auto indexOf = [&days](std::string_view day) {
        return day.empty() ? 0
                           : static_cast<std::size_t>(
                                 std::lower_bound(days.begin(), days.end(), day) - days.begin()) +
                                 1;
    };
    std::string out;
    PutU16(out, days.size());
    for (const std::string_view day : days) {
        out += day;
    }
    for (const rules::MunicipalityRow& row : table.rows) {
        if (row.comune.size() > LongestText || row.provincia.size() > LongestText ||
            row.codice.size() != CodeBytes) {
            return std::nullopt;
        }
        PutByte(out, row.comune.size());
        out += row.comune;
        PutByte(out, row.provincia.size());
        out += row.provincia;
        out += row.codice;
        PutU16(out, indexOf(row.dal));
        PutU16(out, indexOf(row.al));
    }
    for (const rules::Succession& succession : table.successions) {
        if (succession.codice.size() != CodeBytes || succession.successore.size() != CodeBytes) {
            return std::nullopt;
        }
        out += succession.codice;
        PutU16(out, indexOf(succession.al));
        out += succession.successore;
    }
    out = SealedLoadingCopy(std::move(out));
    if (out.size() > LongestLoadingCopy) {
        return std::nullopt;
    }
    return out;
}

std::string SealedLoadingCopy(std::string body) {
    const std::uint64_t sum = Checksum(body);
    for (std::size_t i = 0; i < ChecksumBytes; ++i) {
        PutByte(body, sum >> (8 * i) & 0xFF);
    }
    return body;
}

bool UnpackStoredTable(std::string bytes, std::size_t rows, std::size_t successions,
                       PackedRows& packed) {
    packed.bytes = std::move(bytes);
    const std::string_view all = packed.bytes;
    if (all.size() < DaysAt + ChecksumBytes) {
        return false;
    }
    const std::string_view body = all.substr(0, all.size() - ChecksumBytes);
    if (Checksum(body) !=
        LittleEndian64(reinterpret_cast<const unsigned char*>(all.data() + body.size()))) {
        return false;
    }
    // Counts that the bytes cannot hold make no room.
    if (rows > body.size() / FewestRowBytes || successions > body.size() / SuccessionBytes) {
        return false;
    }
    const auto* const start = reinterpret_cast<const unsigned char*>(body.data());
    ByteReader reader(body);
    std::size_t dayCount = 0;
    const char* dayTexts = nullptr;
    if (!reader.U16(dayCount) || dayCount > MostDays ||
        (dayTexts = reader.Take(dayCount * DayBytes)) == nullptr) {
        return false;
    }
    // The day number of each day index: the checks of ReadStoredRow, once
    // for each distinct day. Index 0 is an open start or end.
    std::vector<std::int32_t> starts(dayCount + 1, rules::DayPeriod::OpenStart);
    std::vector<std::int32_t> ends(dayCount + 1, rules::DayPeriod::OpenEnd);
    for (std::size_t i = 0; i < dayCount; ++i) {
        const std::optional<rules::Date> date =
            rules::ParseIsoDate({dayTexts + i * DayBytes, DayBytes});
        if (!date) {
            return false;
        }
        starts[i + 1] = ends[i + 1] = rules::DayNumber(*date);
    }
    packed.rowAt.resize(rows);
    packed.slots.resize(rows);
    packed.days.resize(rows);
    // Each row's record read in place, with its lengths checked against the
    // bytes left once for the two texts and once for the whole record.
    const unsigned char* at = reader.At();
    const unsigned char* const end = start + body.size();
    for (std::size_t i = 0; i < rows; ++i) {
        packed.rowAt[i] = static_cast<std::uint32_t>(at - start);
        const auto left = static_cast<std::size_t>(end - at);
        if (left < FewestRowBytes || left < FewestRowBytes + at[0]) {
            return false;
        }
        const std::size_t texts = 2 + at[0] + at[1 + at[0]];
        if (left < texts + FewestRowBytes - 2) {
            return false;
        }
        const unsigned char* const code = at + texts;
        const std::ptrdiff_t slot = PlaceCodeSlot({reinterpret_cast<const char*>(code), CodeBytes});
        const std::size_t dal = code[4] | static_cast<std::size_t>(code[5]) << 8;
        const std::size_t al = code[6] | static_cast<std::size_t>(code[7]) << 8;
        if (slot < 0 || dal > dayCount || al > dayCount) {
            return false;
        }
        packed.slots[i] = static_cast<std::int32_t>(slot);
        packed.days[i] = {starts[dal], ends[al]};
        at = code + CodeBytes + 4;
    }
    reader = ByteReader(body.substr(static_cast<std::size_t>(at - start)));
    packed.successions.clear();
    packed.successions.resize(successions);
    for (rules::Succession& succession : packed.successions) {
        std::string_view codice;
        std::string_view successore;
        std::size_t al = 0;
        if (!reader.Code(codice) || !reader.U16(al) || al == 0 || al > dayCount ||
            !reader.Code(successore)) {
            return false;
        }
        succession.codice.assign(codice);
        succession.al.assign(dayTexts + (al - 1) * DayBytes, DayBytes);
        succession.successore.assign(successore);
    }
    return reader.AtEnd();
}

RowTexts TextsOfRow(const PackedRows& packed, std::size_t index) {
    // The record was checked whole: its lengths lie within the bytes.
    const char* at = packed.bytes.data() + packed.rowAt[index];
    RowTexts texts;
    const auto text = [&at] {
        const std::size_t size = static_cast<unsigned char>(*at);
        const std::string_view read(at + 1, size);
        at += 1 + size;
        return read;
    };
    texts.comune = text();
    texts.provincia = text();
    texts.codice = {at, CodeBytes};
    at += CodeBytes;
    texts.dal = DayText(packed.bytes, U16At(at));
    texts.al = DayText(packed.bytes, U16At(at + 2));
    return texts;
}

void MakeRows(const PackedRows& packed, std::vector<rules::MunicipalityRow>& rows) {
    rows.clear();
    rows.resize(packed.rowAt.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const RowTexts texts = TextsOfRow(packed, i);
        rules::MunicipalityRow& row = rows[i];
        row.comune.assign(texts.comune);
        row.provincia.assign(texts.provincia);
        row.codice.assign(texts.codice);
        row.dal.assign(texts.dal);
        row.al.assign(texts.al);
    }
}

void WriteLoadingCopy(Connection& connection) {
    connection.Execute(
        "create table indice_caricamento (versione integer, righe integer, successioni integer, "
        "versione_schema integer, dati blob);");
    // Whatever program changes a row of either table deletes the copy with it.
    for (const char* table : {"comuni1", "successori"}) {
        for (const auto& [event, name] :
             {std::pair{"insert", "inserimento"}, std::pair{"update", "modifica"},
              std::pair{"delete", "cancellazione"}}) {
            connection.Execute(std::string("create trigger ") + table + "_" + name + " after " +
                               event + " on " + table +
                               " begin delete from indice_caricamento; end;");
        }
    }
    StoredTable table;
    ReadStoredTable(connection, table);
    const std::optional<std::string> bytes = PackStoredTable(table);
    if (!bytes) {
        return;
    }
    // Read after the last change of the schema: what the file keeps.
    long long schemaVersion = 0;
    {
        Statement version(connection, "pragma schema_version;");
        if (!version.Step()) {
            return;
        }
        schemaVersion = version.ColumnInt64(0);
    }
    Statement insert(connection, "insert into indice_caricamento values (?, ?, ?, ?, ?);");
    insert.BindInt64(1, LoadingCopyVersion);
    insert.BindInt64(2, static_cast<long long>(table.rows.size()));
    insert.BindInt64(3, static_cast<long long>(table.successions.size()));
    insert.BindInt64(4, schemaVersion);
    insert.BindBlob(5, *bytes);
    insert.Run();
}

bool ReadLoadingCopy(const Connection& connection, PackedRows& packed) {
    if (!connection.HasColumns("indice_caricamento",
                               {"versione", "righe", "successioni", "versione_schema", "dati"}) ||
        !HasSuccessions(connection)) {
        return false;
    }
    // One reading of the file: the copy's row, and the counts and the schema
    // version it must agree with; its bytes are read while the statement
    // stands on the row, straight into their place.
    Statement copy(connection,
                   "select versione, righe, successioni, versione_schema, typeof(dati) = 'blob', "
                   "length(dati), rowid, "
                   "(select count(*) from comuni1), (select count(*) from successori), "
                   "(select schema_version from pragma_schema_version) "
                   "from indice_caricamento limit 2");
    if (!copy.Step()) {
        return false;
    }
    for (const int column : {0, 1, 2, 3, 5, 6}) {
        if (copy.ColumnType(column) != SQLITE_INTEGER) {
            return false;
        }
    }
    const long long rows = copy.ColumnInt64(1);
    const long long successions = copy.ColumnInt64(2);
    const long long length = copy.ColumnInt64(5);
    if (copy.ColumnInt64(0) != LoadingCopyVersion || copy.ColumnInt64(4) != 1 || rows < 0 ||
        successions < 0 || rows != copy.ColumnInt64(7) || successions != copy.ColumnInt64(8) ||
        copy.ColumnInt64(3) != copy.ColumnInt64(9) || length <= 0 ||
        static_cast<unsigned long long>(length) > LongestLoadingCopy) {
        return false;
    }
    std::string bytes(static_cast<std::size_t>(length), '\0');
    sqlite3_blob* blob = nullptr;
    const bool read =
        sqlite3_blob_open(connection.Handle(), "main", "indice_caricamento", "dati",
                          copy.ColumnInt64(6), 0, &blob) == SQLITE_OK &&
        sqlite3_blob_bytes(blob) == static_cast<int>(length) &&
        sqlite3_blob_read(blob, bytes.data(), static_cast<int>(length), 0) == SQLITE_OK;
    sqlite3_blob_close(blob);
    // A second row is none that this program wrote.
    return read && !copy.Step() &&
           UnpackStoredTable(std::move(bytes), static_cast<std::size_t>(rows),
                             static_cast<std::size_t>(successions), packed);
}

}  // namespace velmoro::registry
