// The register built from the national archive and the supplement files.
#include "register/place_archive.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "register/stored_row.h"
#include "rules/birth_date.h"
#include "rules/dates.h"
#include "rules/name_text.h"
#include "rules/period.h"
#include "rules/text.h"

namespace velmoro::registry {

namespace {

namespace fs = std::filesystem;

// Days as day numbers; an open start lies before every day, an open end after.
using Day = int;
constexpr Day OpenStart = -10'000'000;
constexpr Day OpenEnd = 10'000'000;
constexpr std::string_view ArchiveOpenEnd = "9999-12-31";
constexpr std::string_view ForeignProvince = "EE";

std::optional<Day> ParseDay(std::string_view text) {
    const auto date = rules::ParseIsoDate(text);
    if (!date) {
        return std::nullopt;
    }
    return static_cast<Day>(rules::DayNumber(*date));
}

std::string DayText(Day day) {
    if (day == OpenStart || day == OpenEnd) {
        return {};
    }
    return rules::IsoDate(rules::Date{std::chrono::sys_days(std::chrono::days(day))});
}

Day Next(Day day) {
    return day == OpenEnd || day == OpenStart ? day : day + 1;
}

// ---- Names ----------------------------------------------------------------

bool IsAsciiLetter(char32_t c) {
    return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
}

bool IsLetter(char32_t c) {
    return IsAsciiLetter(c) || (c >= 0xC0 && c != 0xD7 && c != 0xF7);
}

// Letters that no diacritic rule turns into plain letters.
std::string_view LetterWithoutDecomposition(char32_t c) {
    switch (c) {
        case U'ß':
        case U'ẞ':
            return "SS";
        case U'Æ':
        case U'æ':
            return "A";
        case U'Œ':
        case U'œ':
            return "OE";
        case U'Þ':
        case U'þ':
            return "TH";
        case U'Ø':
        case U'ø':
            return "O";
        case U'Đ':
        case U'đ':
        case U'Ð':
        case U'ð':
            return "D";
        case U'Ł':
        case U'ł':
            return "L";
        default:
            return {};
    }
}

// The plain vowel of a vowel with a grave or acute accent, 0 for any other character.
char AccentedVowel(char32_t c) {
    static constexpr std::u32string_view Accented = U"ÀÁÈÉÌÍÒÓÙÚàáèéìíòóùú";
    static constexpr std::string_view Plain = "AAEEIIOOUUAAEEIIOOUU";
    const std::size_t at = Accented.find(c);
    return at == std::u32string_view::npos ? 0 : Plain[at];
}

char UpperAscii(char32_t c) {
    return static_cast<char>(c >= U'a' && c <= U'z' ? c - U'a' + U'A' : c);
}

// The stored forms of a name: upper case, a vowel with a grave or acute accent
// as the vowel and an apostrophe (AGLIE'), every other diacritic dropped
// (CHATILLON, GOFLAN), ß as SS, blanks as single spaces; plain ASCII. The
// first form is the name; where an accent stands inside a word (FE'NIS) the
// second is the name without it (FENIS). Empty for a text that gives no plain
// name. (How a typed name is written, GOEFLAN for Göflan, is the name fields'
// rule; ANPR's transliterations give the register those forms.)
std::vector<std::string> StoredNames(std::string_view raw) {
    const std::u32string text = rules::Utf8ToCodePoints(raw);
    std::string accented;
    std::string plain;
    bool innerAccent = false;
    bool blank = true;  // leading blanks and runs of blanks
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c == 0xA0 || c == U'\t' || (c >= 0x2000 && c <= 0x200B) || c == 0x202F) {
            c = U' ';
        } else if (c == 0x2018 || c == 0x2019 || c == 0x02BC || c == U'`' || c == 0xB4) {
            c = U'\'';
        }
        if (c == U' ') {
            if (!blank) {
                accented += ' ';
                plain += ' ';
            }
            blank = true;
            continue;
        }
        blank = false;
        if (const std::string_view letters = LetterWithoutDecomposition(c); !letters.empty()) {
            accented += letters;
            plain += letters;
            continue;
        }
        if (const char vowel = AccentedVowel(c); vowel != 0) {
            accented += vowel;
            accented += '\'';
            plain += vowel;
            innerAccent = innerAccent || (i + 1 < text.size() && IsLetter(text[i + 1]));
            continue;
        }
        const char32_t letter = c < 0x80 ? c : rules::PlainLetter(c);
        if (letter >= 0x80) {
            return {};
        }
        accented += UpperAscii(letter);
        plain += UpperAscii(letter);
    }
    while (!accented.empty() && accented.back() == ' ') {
        accented.pop_back();
        plain.pop_back();
    }
    for (const std::string& form : {accented, plain}) {
        if (form.empty() || form.find_first_of(";\"") != std::string::npos ||
            std::any_of(form.begin(), form.end(), [](char c) { return c < 0x20 || c > 0x7e; })) {
            return {};
        }
    }
    if (innerAccent) {
        return {accented, plain};
    }
    return {accented};
}

// ---- Reading --------------------------------------------------------------

std::string ReadWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        throw ArchiveError(file.string() + ": il file non si può leggere");
    }
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.erase(0, 3);
    }
    return text;
}

// Records of a comma-separated file with quoted fields (which may hold commas,
// quotes written twice and line breaks), each with the line it starts on.
struct Record {
    std::vector<std::string> fields;
    int line = 0;
};

std::vector<Record> ParseQuoted(const std::string& text, const fs::path& file) {
    std::vector<Record> records;
    Record record;
    std::string field;
    bool quoted = false;
    bool any = false;
    int line = 1;
    record.line = 1;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (quoted) {
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                if (c == '\n') {
                    ++line;
                }
                field += c;
            }
            continue;
        }
        if (c == '"') {
            quoted = true;
            any = true;
        } else if (c == ',') {
            record.fields.push_back(std::move(field));
            field.clear();
            any = true;
        } else if (c == '\n') {
            if (!field.empty() && field.back() == '\r') {
                field.pop_back();
            }
            if (any || !field.empty()) {
                record.fields.push_back(std::move(field));
                records.push_back(std::move(record));
            }
            record = Record{};
            field.clear();
            any = false;
            ++line;
            record.line = line;
        } else {
            field += c;
        }
    }
    if (quoted) {
        throw ArchiveError(file.string() + ":" + std::to_string(record.line) +
                           ": virgolette aperte e mai chiuse");
    }
    if (any || !field.empty()) {
        record.fields.push_back(std::move(field));
        records.push_back(std::move(record));
    }
    return records;
}

std::vector<std::string> SplitSemicolons(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = line.find(';', start);
        fields.emplace_back(line.substr(start, end - start));
        if (end == std::string_view::npos) {
            return fields;
        }
        start = end + 1;
    }
}

// A ';'-separated supplement file with exactly the given header; every row
// must name its source in the last column.
std::vector<Record> ReadSupplement(const fs::path& file, const std::vector<std::string>& header) {
    std::vector<Record> rows;
    const std::string text = ReadWhole(file);
    std::size_t start = 0;
    int line = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string_view content(text.data() + start, end - start);
        start = end + 1;
        ++line;
        if (content.ends_with('\r')) {
            content.remove_suffix(1);
        }
        std::vector<std::string> fields = SplitSemicolons(content);
        const std::string where = file.string() + ":" + std::to_string(line) + ": ";
        if (line == 1) {
            if (fields != header) {
                std::string wanted;
                for (const std::string& h : header) {
                    wanted += (wanted.empty() ? "" : ";") + h;
                }
                throw ArchiveError(where + "l'intestazione deve essere " + wanted);
            }
            continue;
        }
        if (content.empty()) {
            continue;
        }
        if (fields.size() != header.size()) {
            throw ArchiveError(where + std::to_string(fields.size()) +
                               " campi, l'intestazione ne ha " + std::to_string(header.size()));
        }
        if (fields.back().empty()) {
            throw ArchiveError(where + "manca la fonte");
        }
        rows.push_back(Record{std::move(fields), line});
    }
    if (line == 0) {
        throw ArchiveError(file.string() + ":1: il file è vuoto");
    }
    return rows;
}

std::string Where(const fs::path& file, int line) {
    return file.string() + ":" + std::to_string(line) + ": ";
}

Day DayOrFault(const std::string& text, Day open, const std::string& where) {
    if (text.empty()) {
        return open;
    }
    const auto day = ParseDay(text);
    if (!day) {
        throw ArchiveError(where + "data \"" + text + "\" non valida: va scritta AAAA-MM-GG");
    }
    return *day;
}

bool IsProvince(std::string_view text) {
    return text.size() == 2 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// ---- The archive ----------------------------------------------------------

struct ArchiveRecord {
    Day from = 0;
    Day to = 0;
    std::string code;
    std::string istat;
    std::string name;
    std::string nameAscii;
    std::string other;
    std::string otherAscii;
    std::string province;
};

const std::vector<std::string_view> ArchiveColumns = {
    "DATAISTITUZIONE",    "DATACESSAZIONE",          "CODISTAT",
    "CODCATASTALE",       "DENOMINAZIONE_IT",        "DENOMTRASLITTERATA",
    "ALTRADENOMINAZIONE", "ALTRADENOMTRASLITTERATA", "SIGLAPROVINCIA"};

std::vector<ArchiveRecord> ReadArchive(const fs::path& file) {
    const std::string text = ReadWhole(file);
    if (!rules::IsUtf8(text)) {
        throw ArchiveError(file.string() + ": non è in UTF-8, non è l'archivio dei comuni");
    }
    const std::vector<Record> records = ParseQuoted(text, file);
    if (records.empty()) {
        throw ArchiveError(file.string() + ":1: il file è vuoto, non è l'archivio dei comuni");
    }
    const std::vector<std::string>& header = records.front().fields;
    std::vector<std::size_t> at;
    for (const std::string_view column : ArchiveColumns) {
        const auto found = std::find(header.begin(), header.end(), column);
        if (found == header.end()) {
            throw ArchiveError(file.string() + ":1: manca la colonna " + std::string(column) +
                               ", non è l'archivio dei comuni");
        }
        at.push_back(static_cast<std::size_t>(found - header.begin()));
    }
    std::vector<ArchiveRecord> out;
    for (std::size_t n = 1; n < records.size(); ++n) {
        const Record& r = records[n];
        const std::string where = Where(file, r.line);
        if (r.fields.size() != header.size()) {
            throw ArchiveError(where + std::to_string(r.fields.size()) +
                               " campi, l'intestazione ne ha " + std::to_string(header.size()));
        }
        ArchiveRecord a;
        const std::string& from = r.fields[at[0]];
        const std::string& to = r.fields[at[1]];
        a.from = DayOrFault(from.empty() ? "-" : from, OpenStart, where);
        a.to = to == ArchiveOpenEnd ? OpenEnd : DayOrFault(to.empty() ? "-" : to, OpenEnd, where);
        a.istat = r.fields[at[2]];
        a.code = r.fields[at[3]];
        a.name = r.fields[at[4]];
        a.nameAscii = r.fields[at[5]];
        a.other = r.fields[at[6]];
        a.otherAscii = r.fields[at[7]];
        a.province = r.fields[at[8]];
        if (a.code != "ND" && !IsPlaceCode(a.code)) {
            throw ArchiveError(where + "codice catastale \"" + a.code +
                               "\": non è una lettera maiuscola e tre cifre");
        }
        if (a.from > a.to) {
            throw ArchiveError(where + "il periodo di " + a.code + " inizia il " + from +
                               ", dopo la sua fine il " + to);
        }
        if (!IsProvince(a.province)) {
            throw ArchiveError(where + "sigla di provincia \"" + a.province + "\" di " + a.code);
        }
        if (StoredNames(a.name).empty()) {
            throw ArchiveError(where + "denominazione \"" + a.name + "\" di " + a.code +
                               " senza lettere latine");
        }
        out.push_back(std::move(a));
    }
    if (out.empty()) {
        throw ArchiveError(file.string() + ":2: nessun comune, non è l'archivio dei comuni");
    }
    return out;
}

// ---- Periods --------------------------------------------------------------

struct Period {
    std::string code;
    Day from = 0;
    Day to = 0;
    std::string province;
    std::vector<std::string> names;   // Italian names, as written in the source
    std::vector<std::string> others;  // further names
    std::string istat;
    bool withoutCode = false;  // an ND record's period
};

// The periods of every code, codes in the order of their first record.
struct Periods {
    std::vector<std::string> order;
    std::map<std::string, std::vector<Period>> byCode;

    std::vector<Period>& Of(const std::string& code) {
        auto [it, added] = byCode.try_emplace(code);
        if (added) {
            order.push_back(code);
        }
        return it->second;
    }
    const std::vector<Period>* Find(const std::string& code) const {
        const auto it = byCode.find(code);
        return it == byCode.end() ? nullptr : &it->second;
    }
};

void SortPeriods(std::vector<Period>& periods) {
    std::stable_sort(periods.begin(), periods.end(),
                     [](const Period& a, const Period& b) { return a.from < b.from; });
}

// A record without a cadastral code (ND) counts for the code that the same
// place carries next: the same ISTAT code, else the same name and province,
// else the same name, else the same second-language name; else the code of
// the ND record of the same name that follows it the next day.
std::optional<std::string> CodeCarriedNext(const std::vector<ArchiveRecord>& records,
                                           const ArchiveRecord& nd, int depth = 0) {
    // A code that had a period of its own on the record's days was another place.
    auto livedThen = [&](const std::string& code) {
        return std::any_of(records.begin(), records.end(), [&](const ArchiveRecord& r) {
            return r.code == code && r.from <= nd.to && nd.from <= r.to;
        });
    };
    auto earliestAfter = [&](auto&& same) -> std::optional<std::string> {
        const ArchiveRecord* best = nullptr;
        for (const ArchiveRecord& r : records) {
            if (r.code != "ND" && r.from > nd.from && same(r) && (!best || r.from < best->from) &&
                !livedThen(r.code)) {
                best = &r;
            }
        }
        return best ? std::optional<std::string>(best->code) : std::nullopt;
    };
    if (auto code = earliestAfter([&](const ArchiveRecord& r) { return r.istat == nd.istat; })) {
        return code;
    }
    if (auto code = earliestAfter([&](const ArchiveRecord& r) {
            return r.name == nd.name && r.province == nd.province;
        })) {
        return code;
    }
    if (auto code = earliestAfter([&](const ArchiveRecord& r) { return r.name == nd.name; })) {
        return code;
    }
    if (!nd.other.empty()) {
        if (auto code =
                earliestAfter([&](const ArchiveRecord& r) { return r.other == nd.other; })) {
            return code;
        }
    }
    if (depth < 8) {
        for (const ArchiveRecord& r : records) {
            if (r.code == "ND" && r.name == nd.name && r.from == Next(nd.to)) {
                return CodeCarriedNext(records, r, depth + 1);
            }
        }
    }
    return std::nullopt;
}

Periods PeriodsOfArchive(const std::vector<ArchiveRecord>& records, std::size_t& skipped) {
    Periods periods;
    for (const ArchiveRecord& r : records) {
        std::string code = r.code;
        if (code == "ND") {
            const auto next = CodeCarriedNext(records, r);
            if (!next) {
                ++skipped;
                continue;
            }
            code = *next;
        }
        Period p{code, r.from, r.to, r.province, {r.name}, {}, r.istat, r.code == "ND"};
        if (!r.other.empty()) {
            p.others.push_back(r.other);
        }
        // ANPR's own transliterations (GOEFLAN for GÖFLAN) are further names.
        for (const std::string* ascii : {&r.nameAscii, &r.otherAscii}) {
            if (!ascii->empty()) {
                p.others.push_back(*ascii);
            }
        }
        periods.Of(code).push_back(std::move(p));
    }
    for (auto& [code, list] : periods.byCode) {
        SortPeriods(list);
        // An ND record may end on the day the code's own record begins.
        for (std::size_t i = 0; i + 1 < list.size(); ++i) {
            if (list[i].withoutCode && list[i].to >= list[i + 1].from) {
                list[i].to = list[i + 1].from - 1;
            }
        }
    }
    return periods;
}

// The changes after the archive's date and its corrections.
void ApplyChanges(Periods& periods, const fs::path& file) {
    for (const Record& r : ReadSupplement(
             file, {"codice", "dal", "al", "comune", "altro_nome", "provincia", "fonte"})) {
        const std::string where = Where(file, r.line);
        const std::string& code = r.fields[0];
        if (!IsPlaceCode(code) || code.front() == 'Z') {
            throw ArchiveError(where + "codice \"" + code + "\" non è quello di un comune");
        }
        const Day from = DayOrFault(r.fields[1], OpenStart, where);
        const Day to = DayOrFault(r.fields[2], OpenEnd, where);
        const std::string& name = r.fields[3];
        std::vector<Period>& list = periods.Of(code);
        if (name.empty()) {
            // The end of the period that holds `al`.
            auto holding = std::find_if(list.begin(), list.end(), [&](const Period& p) {
                return p.from <= to && to <= p.to;
            });
            if (list.empty()) {
                throw ArchiveError(where + "l'archivio non ha il comune " + code +
                                   " che questa riga chiude: è incompleto o troncato");
            }
            if (to == OpenEnd || holding == list.end()) {
                throw ArchiveError(where + "nessun periodo di " + code + " comprende il " +
                                   r.fields[2]);
            }
            holding->to = to;
            list.erase(std::remove_if(list.begin(), list.end(),
                                      [&](const Period& p) { return p.from > to; }),
                       list.end());
            continue;
        }
        if (from == OpenStart || from > to || !IsProvince(r.fields[5]) ||
            StoredNames(name).empty()) {
            throw ArchiveError(where + "periodo, nome o provincia non validi per " + code);
        }
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const Period& p) { return p.from >= from; }),
                   list.end());
        for (Period& p : list) {
            if (p.to >= from) {
                p.to = from - 1;
            }
        }
        Period p{code, from, to, r.fields[5], {name}, {}, {}};
        if (!r.fields[4].empty()) {
            p.others.push_back(r.fields[4]);
        }
        list.push_back(std::move(p));
        SortPeriods(list);
    }
}

void AddStates(Periods& periods, const fs::path& file) {
    for (const Record& r : ReadSupplement(file, {"codice", "dal", "al", "comune", "fonte"})) {
        const std::string where = Where(file, r.line);
        const std::string& code = r.fields[0];
        if (!IsPlaceCode(code) || code.front() != 'Z') {
            throw ArchiveError(where + "codice \"" + code + "\" non è quello di uno stato estero");
        }
        const Day from = DayOrFault(r.fields[1], OpenStart, where);
        const Day to = DayOrFault(r.fields[2], OpenEnd, where);
        if (from > to || StoredNames(r.fields[3]).empty()) {
            throw ArchiveError(where + "periodo o nome non validi per " + code);
        }
        std::vector<Period>& list = periods.Of(code);
        for (const Period& p : list) {
            if (p.from <= to && from <= p.to) {
                throw ArchiveError(where + "due periodi di " + code + " hanno giorni in comune");
            }
        }
        list.push_back(Period{code, from, to, std::string(ForeignProvince), {r.fields[3]}, {}, {}});
        SortPeriods(list);
    }
}

// ---- Rows -----------------------------------------------------------------

struct Row {
    std::string name;
    std::string code;
    std::string province;
    Day from = 0;
    Day to = 0;
    bool primary = false;   // an Italian name of its period
    bool further = false;   // a further name
    bool suffixed = false;  // a name with " (PROV)" or " (PROV, CODE)"
};

bool Overlaps(const Row& a, const Row& b) {
    return a.from <= b.to && b.from <= a.to;
}

// Groups in the order of their first member.
template <typename Key>
std::vector<std::vector<Row>> GroupBy(const std::vector<Row>& rows, Key key) {
    std::map<std::string, std::size_t> index;
    std::vector<std::vector<Row>> groups;
    for (const Row& r : rows) {
        const auto [it, added] = index.try_emplace(key(r), groups.size());
        if (added) {
            groups.emplace_back();
        }
        groups[it->second].push_back(r);
    }
    return groups;
}

std::string NameCode(const Row& r) {
    return r.name + '\0' + r.code;
}

// Joins the periods of one name and code that overlap or follow day to day
// with the same province; a change of province keeps two rows.
std::vector<Row> MergeRows(const std::vector<Row>& rows) {
    std::vector<Row> out;
    for (std::vector<Row>& group : GroupBy(rows, NameCode)) {
        std::stable_sort(group.begin(), group.end(),
                         [](const Row& a, const Row& b) { return a.from < b.from; });
        std::size_t current = out.size();
        bool any = false;
        for (const Row& r : group) {
            if (any) {
                Row& c = out[current];
                // An Italian name's period that follows a further name's period
                // of the same text stays its own row: its first day is what
                // names the place after its last period.
                const bool touchingOnly = !c.primary && r.primary && r.from > c.to;
                if (!touchingOnly && c.province == r.province && r.from <= Next(c.to)) {
                    c.to = std::max(c.to, r.to);
                    c.primary = c.primary || r.primary;
                    c.further = c.further || r.further;
                    continue;
                }
                if (r.from <= c.to) {
                    throw ArchiveError(r.name + " " + r.code + ": " + c.province + " fino al " +
                                       DayText(c.to) + " e " + r.province + " dal " +
                                       DayText(r.from) + " hanno giorni in comune");
                }
            }
            out.push_back(r);
            current = out.size() - 1;
            any = true;
        }
    }
    return out;
}

// The days of `row` on which none of `blocks` falls, as rows.
std::vector<Row> Subtract(const Row& row, const std::vector<Row>& blocks) {
    std::vector<Row> pieces{row};
    for (const Row& b : blocks) {
        std::vector<Row> next;
        for (const Row& p : pieces) {
            if (!Overlaps(p, b)) {
                next.push_back(p);
                continue;
            }
            if (p.from < b.from) {
                Row before = p;
                before.to = b.from - 1;
                next.push_back(before);
            }
            if (b.to < p.to) {
                Row after = p;
                after.from = b.to + 1;
                next.push_back(after);
            }
        }
        pieces = std::move(next);
    }
    return pieces;
}

// The codes that carry one name on a common day.
std::set<std::string> ClashingCodes(const std::vector<Row>& rows) {
    std::set<std::string> codes;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t j = i + 1; j < rows.size(); ++j) {
            if (rows[i].code != rows[j].code && Overlaps(rows[i], rows[j])) {
                codes.insert(rows[i].code);
                codes.insert(rows[j].code);
            }
        }
    }
    return codes;
}

// A shared name: where two codes carry it on one day, each of them also gets
// the name with the province of each period, and where the province does not
// tell them apart either, with province and code. `suffixedOnly` adds codes
// whose further name gave way, with the rows that gave way in `excluded`.
std::vector<Row> SharedNameSuffixes(
    const std::vector<Row>& rows, const std::map<std::string, std::set<std::string>>& suffixedOnly,
    const std::map<std::string, std::vector<Row>>& excluded) {
    std::vector<Row> added;
    for (const std::vector<Row>& group : GroupBy(rows, [](const Row& r) { return r.name; })) {
        const std::string& base = group.front().name;
        std::set<std::string> codes = ClashingCodes(group);
        if (const auto it = suffixedOnly.find(base); it != suffixedOnly.end()) {
            codes.insert(it->second.begin(), it->second.end());
        }
        if (codes.empty()) {
            continue;
        }
        std::vector<Row> sources = group;
        if (const auto it = excluded.find(base); it != excluded.end()) {
            sources.insert(sources.end(), it->second.begin(), it->second.end());
        }
        std::vector<Row> withProvince;
        for (const Row& r : sources) {
            if (codes.count(r.code) > 0) {
                Row s = r;
                s.name = base + " (" + r.province + ")";
                s.primary = false;
                s.further = true;
                s.suffixed = true;
                withProvince.push_back(std::move(s));
            }
        }
        const std::vector<Row> merged = MergeRows(withProvince);
        added.insert(added.end(), merged.begin(), merged.end());
        for (const std::vector<Row>& sub : GroupBy(merged, [](const Row& r) { return r.name; })) {
            const std::set<std::string> again = ClashingCodes(sub);
            for (const Row& r : sub) {
                if (again.count(r.code) > 0) {
                    Row s = r;
                    s.name = base + " (" + r.province + ", " + r.code + ")";
                    added.push_back(std::move(s));
                }
            }
        }
    }
    return added;
}

std::map<std::string, std::vector<Row>> ByName(const std::vector<Row>& rows) {
    std::map<std::string, std::vector<Row>> out;
    for (const Row& r : rows) {
        out[r.name].push_back(r);
    }
    return out;
}

struct FurtherName {
    std::string name;
    std::string code;
    bool presentOnly = false;
};

std::vector<FurtherName> ReadFurtherNames(const fs::path& file, const Periods& periods) {
    std::vector<FurtherName> names;
    for (const Record& r : ReadSupplement(file, {"comune", "codice", "ambito", "fonte"})) {
        const std::string where = Where(file, r.line);
        const std::vector<std::string> stored = StoredNames(r.fields[0]);
        if (stored.empty() || stored.front() != r.fields[0]) {
            throw ArchiveError(where + "il nome \"" + r.fields[0] +
                               "\" va scritto come la tabella lo tiene (maiuscolo, ASCII)");
        }
        if (periods.Find(r.fields[1]) == nullptr) {
            throw ArchiveError(where + "il codice " + r.fields[1] + " non è di alcun luogo");
        }
        if (r.fields[2] != "tutti" && r.fields[2] != "attuale") {
            throw ArchiveError(where + "ambito \"" + r.fields[2] +
                               "\": va scritto tutti o attuale");
        }
        names.push_back({r.fields[0], r.fields[1], r.fields[2] == "attuale"});
    }
    return names;
}

std::vector<Row> BuildRows(const Periods& periods, const std::vector<FurtherName>& furtherNames) {
    std::vector<Row> rows;
    for (const std::string& code : periods.order) {
        for (const Period& p : periods.byCode.at(code)) {
            const Row base{{}, p.code, p.province, p.from, p.to};
            for (const std::string& raw : p.names) {
                const std::vector<std::string> stored = StoredNames(raw);
                for (std::size_t i = 0; i < stored.size(); ++i) {
                    Row r = base;
                    r.name = stored[i];
                    r.primary = i == 0;
                    r.further = i > 0;
                    rows.push_back(std::move(r));
                }
            }
            for (const std::string& raw : p.others) {
                for (const std::string& name : StoredNames(raw)) {
                    Row r = base;
                    r.name = name;
                    r.further = true;
                    rows.push_back(std::move(r));
                }
            }
        }
    }

    // A further name (second language, without its inner accent, transliterated)
    // gives way on the days another place carries it as its Italian name;
    // there it is given only with its province.
    std::vector<Row> primaries;
    std::vector<Row> others;
    for (const Row& r : rows) {
        (r.primary ? primaries : others).push_back(r);
    }
    std::vector<Row> kept = MergeRows(primaries);
    const std::map<std::string, std::vector<Row>> primaryByName = ByName(kept);
    auto primaryRowsOf = [&](const std::string& name) {
        const auto it = primaryByName.find(name);
        return it == primaryByName.end() ? std::vector<Row>{} : it->second;
    };
    std::map<std::string, std::set<std::string>> suffixedOnly;
    std::map<std::string, std::vector<Row>> excluded;
    std::vector<Row> further;
    for (const Row& r : MergeRows(others)) {
        // Not repeated on the days its own place carries it as its Italian name.
        std::vector<Row> own;
        for (const Row& b : primaryRowsOf(r.name)) {
            if (b.code == r.code) {
                own.push_back(b);
            }
        }
        const std::vector<Row> pieces = Subtract(r, own);
        further.insert(further.end(), pieces.begin(), pieces.end());
    }
    for (const Row& r : further) {
        std::vector<Row> blocks;
        for (const Row& b : primaryRowsOf(r.name)) {
            if (b.code != r.code && Overlaps(r, b)) {
                blocks.push_back(b);
            }
        }
        if (blocks.empty()) {
            kept.push_back(r);
            continue;
        }
        const std::vector<Row> pieces = Subtract(r, blocks);
        kept.insert(kept.end(), pieces.begin(), pieces.end());
        std::set<std::string>& codes = suffixedOnly[r.name];
        codes.insert(r.code);
        for (const Row& b : blocks) {
            codes.insert(b.code);
        }
        excluded[r.name].push_back(r);
    }
    rows = MergeRows(kept);
    std::vector<Row> suffixes = SharedNameSuffixes(rows, suffixedOnly, excluded);
    rows.insert(rows.end(), suffixes.begin(), suffixes.end());
    rows = MergeRows(rows);

    // The further names of the supplement: over the place's periods (or its
    // last one), never on the days another place, or the place itself, already
    // carries the name.
    const std::map<std::string, std::vector<Row>> byName = ByName(rows);
    std::set<std::string> namesAdded;
    for (const FurtherName& f : furtherNames) {
        const std::vector<Period>& list = periods.byCode.at(f.code);
        const auto it = byName.find(f.name);
        const std::vector<Row> carried = it == byName.end() ? std::vector<Row>{} : it->second;
        std::vector<const Period*> over;
        if (f.presentOnly) {
            over.push_back(&list.back());
        } else {
            for (const Period& p : list) {
                over.push_back(&p);
            }
        }
        for (const Period* p : over) {
            Row r{f.name,      f.code,
                  p->province, p->from,
                  p->to,       false,
                  true,        f.name.ends_with(")") && f.name.find(" (") != std::string::npos};
            std::vector<Row> blocks;
            for (const Row& c : carried) {
                if (Overlaps(c, r)) {
                    blocks.push_back(c);
                }
            }
            const std::vector<Row> pieces = Subtract(r, blocks);
            if (!pieces.empty()) {
                namesAdded.insert(f.name);
            }
            rows.insert(rows.end(), pieces.begin(), pieces.end());
        }
    }
    rows = MergeRows(rows);
    // Two places given one further name on the same day share it.
    std::vector<Row> addedRows;
    for (const Row& r : rows) {
        if (namesAdded.count(r.name) > 0) {
            addedRows.push_back(r);
        }
    }
    const std::vector<Row> shared = SharedNameSuffixes(addedRows, {}, {});
    rows.insert(rows.end(), shared.begin(), shared.end());
    return MergeRows(rows);
}

// ---- Checks ---------------------------------------------------------------

// Rows by code; within a code its Italian names first, then the further names,
// then the names with a suffix, each by date. So the first row of a code
// holding a date is the place's Italian name of that day, the name that
// verifying a code shows.
int Rank(const Row& r) {
    return r.primary ? (r.further ? 1 : 0) : r.suffixed ? 3 : 2;
}

bool TableOrder(const Row& a, const Row& b) {
    if (a.code != b.code) {
        return a.code < b.code;
    }
    if (Rank(a) != Rank(b)) {
        return Rank(a) < Rank(b);
    }
    if (a.from != b.from) {
        return a.from < b.from;
    }
    return a.name < b.name;
}

void CheckRows(const std::vector<Row>& rows) {
    for (const Row& r : rows) {
        if (r.name.empty() || r.name.front() == ' ' || r.name.back() == ' ' ||
            r.name.find_first_of(";\"") != std::string::npos ||
            std::any_of(r.name.begin(), r.name.end(),
                        [](char c) { return c < 0x20 || c > 0x7e; }) ||
            !IsProvince(r.province) || !IsPlaceCode(r.code) || r.from > r.to) {
            throw ArchiveError("la tabella non rispetta le sue regole alla riga " + r.name + ";" +
                               r.province + ";" + r.code + ";" + DayText(r.from) + ";" +
                               DayText(r.to));
        }
    }
    for (std::vector<Row>& group : GroupBy(rows, NameCode)) {
        std::sort(group.begin(), group.end(),
                  [](const Row& a, const Row& b) { return a.from < b.from; });
        for (std::size_t i = 1; i < group.size(); ++i) {
            if (group[i].from <= group[i - 1].to) {
                throw ArchiveError("periodi sovrapposti di " + group[i].name + " " + group[i].code +
                                   " dal " + DayText(group[i].from));
            }
        }
    }
}

// On every day of a code's periods the first of its rows holding the day
// carries an Italian name of that day, with that day's province.
void CheckItalianNameFirst(const std::vector<Row>& sorted, const Periods& periods) {
    std::map<std::string, std::vector<const Row*>> byCode;
    for (const Row& r : sorted) {
        byCode[r.code].push_back(&r);
    }
    for (const auto& [code, list] : periods.byCode) {
        const std::vector<const Row*>& own = byCode[code];
        std::set<Day> days;
        for (const Period& p : list) {
            days.insert(p.from);
            days.insert(Next(p.to));
        }
        for (const Row* r : own) {
            days.insert(r->from);
            days.insert(Next(r->to));
        }
        for (const Day day : days) {
            std::set<std::string> names;
            const Period* holding = nullptr;
            for (const Period& p : list) {
                if (p.from <= day && day <= p.to) {
                    holding = holding ? holding : &p;
                    for (const std::string& n : p.names) {
                        names.insert(StoredNames(n).front());
                    }
                }
            }
            if (!holding) {
                continue;
            }
            const auto first = std::find_if(own.begin(), own.end(), [&](const Row* r) {
                return r->from <= day && day <= r->to;
            });
            if (first == own.end() || names.count((*first)->name) == 0 ||
                (*first)->province != holding->province) {
                throw ArchiveError("la prima riga di " + code + " il " + DayText(day) +
                                   " non è il suo nome italiano");
            }
        }
    }
}

// ---- Successions ----------------------------------------------------------

struct SuccessionKey {
    std::string codice;
    Day al;
    std::string successore;
    auto operator<=>(const SuccessionKey&) const = default;
};

// What the archive shows: a place whose last period ends on a day, in a
// province where exactly one place begins on the next day with its first
// period, was followed by it; the places ceded by treaty, by the state that
// took them.
void DerivedSuccessions(const Periods& periods, std::set<SuccessionKey>& out) {
    std::map<std::pair<Day, std::string>, std::vector<std::string>> begins;
    for (const auto& [code, list] : periods.byCode) {
        if (code.front() != 'Z') {
            begins[{list.front().from, list.front().province}].push_back(code);
        }
    }
    const Day paris = *ParseDay("1947-09-15");  // Treaty of Paris, in force 16/09/1947
    const Day osimo = *ParseDay("1977-04-03");  // Treaty of Osimo, in force 04/04/1977
    for (const auto& [code, list] : periods.byCode) {
        const Period& last = list.back();
        if (code.front() == 'Z' || last.to == OpenEnd) {
            continue;
        }
        const bool eastern = last.province == "FU" || last.province == "PL" ||
                             last.province == "ZA" || last.province == "GO" ||
                             last.province == "TS";
        if ((last.to == paris || last.to == osimo) && eastern) {
            out.insert({code, last.to, "Z118"});
            continue;
        }
        if (last.to == paris && last.province == "CN") {
            out.insert({code, last.to, "Z110"});
            continue;
        }
        const auto it = begins.find({Next(last.to), last.province});
        if (it != begins.end() && it->second.size() == 1) {
            out.insert({code, last.to, it->second.front()});
        }
    }
}

void ReadSuccessions(const fs::path& file, const Periods& periods, std::set<SuccessionKey>& out) {
    for (const Record& r : ReadSupplement(file, {"codice", "al", "successore", "fonte"})) {
        const std::string where = Where(file, r.line);
        const std::vector<Period>* before = periods.Find(r.fields[0]);
        const std::vector<Period>* after = periods.Find(r.fields[2]);
        const Day al = DayOrFault(r.fields[1], OpenEnd, where);
        if (!before || !after || al == OpenEnd) {
            throw ArchiveError(where + "successione tra luoghi sconosciuti o senza data");
        }
        out.insert({r.fields[0], al, r.fields[2]});
    }
}

}  // namespace

Supplements SupplementsIn(const fs::path& folder) {
    return {folder / "variazioni.csv", folder / "stati_esteri.csv", folder / "altri_nomi.csv",
            folder / "successioni.csv"};
}

BuiltRegister BuildRegister(const fs::path& archive, const Supplements& supplements) {
    BuiltRegister built;
    const std::vector<ArchiveRecord> records = ReadArchive(archive);
    built.archiveRecords = records.size();
    Periods periods = PeriodsOfArchive(records, built.skippedRecords);
    ApplyChanges(periods, supplements.variazioni);
    AddStates(periods, supplements.stati);
    const std::vector<FurtherName> furtherNames = ReadFurtherNames(supplements.nomi, periods);

    std::vector<Row> rows = BuildRows(periods, furtherNames);
    CheckRows(rows);
    std::sort(rows.begin(), rows.end(), TableOrder);
    CheckItalianNameFirst(rows, periods);

    Day newest = OpenStart;
    for (const Row& r : rows) {
        built.rows.push_back({r.name, r.province, r.code, DayText(r.from), DayText(r.to)});
        for (const Day d : {r.from, r.to}) {
            if (d != OpenStart && d != OpenEnd) {
                newest = std::max(newest, d);
            }
        }
    }
    built.newestChange = DayText(newest);

    std::set<SuccessionKey> successions;
    DerivedSuccessions(periods, successions);
    ReadSuccessions(supplements.successioni, periods, successions);
    for (const SuccessionKey& s : successions) {
        built.successions.push_back({s.codice, DayText(s.al), s.successore});
    }
    return built;
}

std::string TableText(const std::vector<TableRow>& rows) {
    std::string text = "comune;provincia;codice;dal;al\n";
    for (const TableRow& r : rows) {
        text += r.comune + ';' + r.provincia + ';' + r.codice + ';' + r.dal + ';' + r.al + '\n';
    }
    return text;
}

std::string SuccessionText(const std::vector<SuccessionRow>& successions) {
    std::string text = "codice;al;successore\n";
    for (const SuccessionRow& s : successions) {
        text += s.codice + ';' + s.al + ';' + s.successore + '\n';
    }
    return text;
}

}  // namespace velmoro::registry
