// velmoro-cli: runs one request of the command line.
#include "cli/tool.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <string>

#include "cli/arguments.h"
#include "cli/output.h"
#include "register/file_uri.h"
#include "register/loaded_register.h"
#include "register/municipality_register.h"
#include "rules/compute.h"
#include "rules/name_text.h"
#include "rules/omocodia.h"
#include "rules/text.h"
#include "rules/vat_number.h"
#include "rules/verify.h"

namespace velmoro::cli {

namespace {

constexpr std::size_t CodeLength = 16;
constexpr std::size_t BodyLength = 15;
constexpr std::size_t VatNumberLength = 11;
constexpr std::size_t CsvFieldCount = 5;

// Buffered writing of results; nothing is flushed line by line.
class Output {
  public:
    explicit Output(std::FILE* file) : file_(file) { buffer_.reserve(Capacity + 512); }
    ~Output() { Flush(); }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    std::string& Buffer() { return buffer_; }

    // Call after appending to Buffer().
    void Written() {
        if (buffer_.size() >= Capacity) {
            Flush();
        }
    }

    // One line of the program's text, in UTF-8.
    void Line(std::string_view text) {
        AppendUtf8(buffer_, text);
        buffer_ += '\n';
        Written();
    }

    bool Flush() {
        if (!buffer_.empty()) {
            if (std::fwrite(buffer_.data(), 1, buffer_.size(), file_) != buffer_.size()) {
                failed_ = true;
            }
            buffer_.clear();
        }
        if (std::fflush(file_) != 0) {
            failed_ = true;
        }
        return !failed_;
    }

  private:
    static constexpr std::size_t Capacity = 1 << 16;
    std::FILE* file_;
    std::string buffer_;
    bool failed_ = false;
};

// Reads a stream line by line into one reused buffer; a line end is "\n",
// and a "\r" before it is dropped. A line longer than MaxLineLength is not
// kept: it comes back empty with `tooLong` set, so memory stays bounded.
class LineReader {
  public:
    static constexpr std::size_t MaxLineLength = 1 << 20;

    explicit LineReader(std::FILE* file) : file_(file), buffer_(1 << 16) {}

    bool Next(std::string_view& line, bool& tooLong) {
        tooLong = false;
        for (;;) {
            const char* begin = buffer_.data() + start_;
            const auto* newline = static_cast<const char*>(std::memchr(begin, '\n', end_ - start_));
            if (skipping_) {
                // The rest of a line too long to keep.
                start_ = newline != nullptr ? start_ + (newline - begin) + 1 : end_;
                if (newline != nullptr) {
                    skipping_ = false;
                    line = {};
                    tooLong = true;
                    return true;
                }
            } else if (newline != nullptr) {
                line = Trimmed(begin, newline);
                start_ += newline - begin + 1;
                return true;
            } else if (end_ - start_ >= MaxLineLength) {
                skipping_ = true;
                start_ = end_;
                continue;
            } else if (eof_ && start_ < end_) {
                line = Trimmed(begin, buffer_.data() + end_);
                start_ = end_;
                return true;
            }
            if (eof_) {
                if (skipping_) {
                    skipping_ = false;
                    line = {};
                    tooLong = true;
                    return true;
                }
                return false;
            }
            Fill();
        }
    }

    bool Failed() const { return failed_; }

  private:
    static std::string_view Trimmed(const char* begin, const char* end) {
        if (end > begin && end[-1] == '\r') {
            --end;
        }
        return {begin, static_cast<std::size_t>(end - begin)};
    }

    void Fill() {
        if (start_ > 0) {
            std::memmove(buffer_.data(), buffer_.data() + start_, end_ - start_);
            end_ -= start_;
            start_ = 0;
        }
        if (end_ == buffer_.size()) {
            buffer_.resize(buffer_.size() * 2);
        }
        const std::size_t read = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, file_);
        end_ += read;
        if (read == 0) {
            eof_ = true;
            failed_ = std::ferror(file_) != 0;
        }
    }

    std::FILE* file_;
    std::vector<char> buffer_;
    std::size_t start_ = 0;
    std::size_t end_ = 0;
    bool eof_ = false;
    bool skipping_ = false;
    bool failed_ = false;
};

// Into the program's text; plain ASCII is copied into the reused buffer.
void ToText(std::string_view utf8, rules::Text& text) {
    bool ascii = true;
    for (const char c : utf8) {
        ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    }
    if (ascii) {
        text.assign(utf8);
    } else {
        text = rules::Utf8ToText(utf8);
    }
}

// How the texts of the input are written.
enum class Encoding { Utf8, Windows1252 };

rules::Text InputText(std::string_view bytes, Encoding encoding) {
    return encoding == Encoding::Utf8 ? rules::Utf8ToText(bytes) : rules::Text(bytes);
}

// A name field as the window's field takes it pasted: trimmed, upper case,
// accented vowels as the vowel and an apostrophe, other diacritics dropped.
rules::Text NameField(std::string_view bytes, Encoding encoding) {
    return rules::CodePointsToText(rules::PastedNameText(encoding == Encoding::Utf8
                                                             ? rules::Utf8ToCodePoints(bytes)
                                                             : rules::TextToCodePoints(bytes)));
}

// The code as the code entry field gives it: letters in upper case, padded
// with blanks to 16. Blanks past the 16th character (pasted lists carry them)
// are dropped, since padding gives them back. False when it is longer.
bool CodeField(std::string_view utf8, rules::Text& code) {
    ToText(utf8, code);
    while (code.size() > CodeLength && (code.back() == ' ' || code.back() == '\t')) {
        code.pop_back();
    }
    if (code.size() > CodeLength) {
        return false;
    }
    for (char& c : code) {
        c = rules::UpperCase1252(c);
    }
    code.resize(CodeLength, ' ');
    return true;
}

rules::PersonalData PersonFromFields(std::string_view cognome, std::string_view nome,
                                     std::string_view data, std::string_view sesso,
                                     std::string_view comune, Encoding encoding = Encoding::Utf8) {
    return {NameField(cognome, encoding), NameField(nome, encoding), InputText(data, encoding),
            rules::UpperCase1252(InputText(sesso, encoding)), NameField(comune, encoding)};
}

class Tool {
  public:
    Tool(const Request& request, const Environment& environment)
        : request_(request), environment_(environment), out_(environment.out) {}

    int Run() {
        int code = Dispatch();
        if (!out_.Flush()) {
            Error("impossibile scrivere i risultati: " + std::string(std::strerror(errno)));
            code = OutputFailed;
        }
        return code;
    }

    int RunUsageProblem(std::string_view message) { return Usage(message); }

    int RegisterProblem(std::string_view message) {
        Error(message);
        return RegisterFailed;
    }

  private:
    int Dispatch() {
        switch (request_.command) {
            case Command::Help:
                out_.Buffer() += UsageText();
                return Success;
            case Command::Version:
                out_.Line("velmoro-cli " VELMORO_VERSION);
                return Success;
            case Command::Calcola:
                return request_.csvFile ? ComputeBatch() : ComputeOne();
            case Command::Verifica:
                return request_.argument == "-" ? VerifyBatch() : VerifyOne();
            case Command::Varianti:
                return Variants();
            case Command::Iva:
                return VatNumber();
            case Command::None:
                break;
        }
        return Usage("manca il comando");
    }

    void Error(std::string_view message) {
        out_.Flush();
        std::fwrite(message.data(), 1, message.size(), environment_.err);
        std::fputc('\n', environment_.err);
        std::fflush(environment_.err);
    }

    int Usage(std::string_view message) {
        Error(std::string("velmoro-cli: ") + std::string(message) +
              "\nUso: velmoro-cli [--dati FILE] calcola|verifica|varianti|iva ... "
              "(velmoro-cli --help per l'aiuto)");
        return UsageError;
    }

    std::filesystem::path DataFile() const {
        if (request_.dataFile) {
            return registry::PathFromText(*request_.dataFile);
        }
        return registry::LocateDataFile(environment_.executableDir);
    }

    int ComputeOne() {
        const rules::PersonalData person =
            PersonFromFields(request_.cognome.value_or(""), request_.nome.value_or(""),
                             request_.data.value_or(std::string(rules::EmptyDateText)),
                             request_.sesso.value_or(""), request_.comune.value_or(""));
        registry::MunicipalityRegister places(DataFile());
        const rules::ComputeOutcome outcome =
            rules::ComputeCode(person, places, environment_.today);
        switch (outcome.status) {
            case rules::ComputeStatus::Computed:
                if (request_.varianti) {
                    for (const rules::Text& variant : rules::BuildVariants(outcome.body)) {
                        out_.Line(variant);
                    }
                } else {
                    out_.Line(outcome.code);
                }
                return Success;
            case rules::ComputeStatus::InvalidInput:
                Error(InvalidFieldsMessage(outcome.invalidInputs));
                return Failed;
            case rules::ComputeStatus::PlaceNotFound:
                Error(PlaceNotFoundMessage(person.comune));
                return PlaceNotFound;
            case rules::ComputeStatus::PlaceAmbiguous:
                Error(PlaceAmbiguousMessage);
                return PlaceAmbiguous;
        }
        return Failed;
    }

    // Opens the batch input: a file, or the standard input for "-".
    std::FILE* OpenInput(const std::string& name) {
        if (name == "-") {
            return environment_.in;
        }
#ifdef _WIN32
        std::FILE* file = _wfopen(registry::PathFromText(name).c_str(), L"rb");
#else
        std::FILE* file = std::fopen(name.c_str(), "rb");
#endif
        if (file == nullptr) {
            Error("impossibile leggere il file " + name + ": " + std::strerror(errno));
        }
        return file;
    }

    int ComputeBatch() {
        registry::LoadedRegister places(DataFile());
        std::FILE* input = OpenInput(*request_.csvFile);
        if (input == nullptr) {
            return InputUnreadable;
        }
        const std::unique_ptr<std::FILE, int (*)(std::FILE*)> closer(
            input == environment_.in ? nullptr : input, &std::fclose);

        LineReader reader(input);
        std::string_view line;
        bool first = true;
        bool anyFailed = false;
        bool tooLong = false;
        std::string_view fields[CsvFieldCount];
        while (reader.Next(line, tooLong)) {
            if (first && line.starts_with("\xEF\xBB\xBF")) {
                line.remove_prefix(3);
            }
            // Spreadsheets end a row with empty cells where other rows are
            // longer; separators past the fifth field carry nothing.
            while (line.ends_with(';') &&
                   std::count(line.begin(), line.end(), ';') >= static_cast<long>(CsvFieldCount)) {
                line.remove_suffix(1);
            }
            std::string& out = out_.Buffer();
            out += line;
            out += ';';
            if (tooLong) {
                out += "riga non leggibile: troppo lunga\n";
                out_.Written();
                first = false;
                anyFailed = true;
                continue;
            }

            std::size_t count = 0;
            std::size_t start = 0;
            for (;;) {
                const std::size_t end = line.find(';', start);
                if (count < CsvFieldCount) {
                    fields[count] =
                        line.substr(start, end == std::string_view::npos ? std::string_view::npos
                                                                         : end - start);
                }
                ++count;
                if (end == std::string_view::npos) {
                    break;
                }
                start = end + 1;
            }

            if (first && rules::UpperCase1252(rules::Utf8ToText(fields[0])) == "COGNOME") {
                out += "codice\n";
                first = false;
                out_.Written();
                continue;
            }
            first = false;
            if (count != CsvFieldCount) {
                out += "riga non leggibile: servono 5 campi separati da \";\", ce ne sono ";
                out += std::to_string(count);
                anyFailed = true;
            } else {
                // A line that is no UTF-8 comes from a program writing the
                // Windows code page, as a spreadsheet's plain CSV does on an
                // Italian Windows: its bytes are the program's text already.
                const Encoding encoding =
                    rules::IsUtf8(line) ? Encoding::Utf8 : Encoding::Windows1252;
                const rules::ComputeOutcome outcome =
                    rules::ComputeCode(PersonFromFields(fields[0], fields[1], fields[2], fields[3],
                                                        fields[4], encoding),
                                       places, environment_.today);
                switch (outcome.status) {
                    case rules::ComputeStatus::Computed:
                        AppendUtf8(out, outcome.code);
                        break;
                    case rules::ComputeStatus::InvalidInput:
                        out += InvalidFieldsMessage(outcome.invalidInputs);
                        break;
                    case rules::ComputeStatus::PlaceNotFound:
                        out += "comune non trovato nell'archivio";
                        break;
                    case rules::ComputeStatus::PlaceAmbiguous:
                        out += PlaceAmbiguousMessage;
                        break;
                }
                anyFailed = anyFailed || outcome.status != rules::ComputeStatus::Computed;
            }
            out += '\n';
            out_.Written();
        }
        if (reader.Failed()) {
            Error("impossibile leggere il file " + *request_.csvFile + ": " + std::strerror(errno));
            return InputUnreadable;
        }
        return anyFailed ? Failed : Success;
    }

    int VerifyOne() {
        rules::Text code;
        if (!CodeField(request_.argument, code)) {
            return Usage("il codice fiscale ha più di 16 caratteri");
        }
        registry::MunicipalityRegister places(DataFile());
        const rules::VerifyOutcome outcome = rules::VerifyCode(code, places, environment_.today);
        if (request_.json) {
            AppendJson(out_.Buffer(), outcome);
            out_.Buffer() += '\n';
        } else {
            out_.Buffer() += Summary(code, outcome);
        }
        return outcome.codeError ? Failed : Success;
    }

    int VerifyBatch() {
        registry::LoadedRegister places(DataFile());
        LineReader reader(environment_.in);
        std::string_view line;
        rules::Text code;
        code.reserve(64);
        bool anyFailed = false;
        bool tooLong = false;
        bool first = true;
        while (reader.Next(line, tooLong)) {
            if (first && line.starts_with("\xEF\xBB\xBF")) {
                line.remove_prefix(3);
            }
            first = false;
            std::string& out = out_.Buffer();
            if (tooLong || !CodeField(line, code)) {
                constexpr std::string_view problem = "riga non leggibile: più di 16 caratteri";
                if (request_.json) {
                    out += "{\"input\":";
                    AppendJsonString(out, rules::Utf8ToText(line));
                    out += ",\"error\":";
                    AppendJsonString(out, rules::Utf8ToText(problem));
                    out += '}';
                } else {
                    out += line;
                    out += ';';
                    out += problem;
                }
                anyFailed = true;
            } else {
                const rules::VerifyOutcome outcome =
                    rules::VerifyCode(code, places, environment_.today);
                if (request_.json) {
                    AppendJson(out, outcome);
                } else {
                    AppendSummaryLine(out, code, outcome);
                }
                anyFailed = anyFailed || outcome.codeError;
            }
            out += '\n';
            out_.Written();
        }
        if (reader.Failed()) {
            Error("impossibile leggere lo standard input: " + std::string(std::strerror(errno)));
            return InputUnreadable;
        }
        return anyFailed ? Failed : Success;
    }

    int Variants() {
        rules::Text code = rules::UpperCase1252(rules::Utf8ToText(request_.argument));
        if (code.size() < BodyLength) {
            return Usage("servono almeno 15 caratteri del codice fiscale");
        }
        if (code.size() > CodeLength) {
            return Usage("il codice fiscale ha più di 16 caratteri");
        }
        for (const rules::Text& variant : rules::BuildVariants(code.substr(0, BodyLength))) {
            out_.Line(variant);
        }
        return Success;
    }

    int VatNumber() {
        rules::Text number = rules::Utf8ToText(request_.argument);
        if (number.size() > VatNumberLength) {
            return Usage("la partita IVA ha più di 11 caratteri");
        }
        number.resize(VatNumberLength, ' ');
        const bool right = rules::CheckVatNumber(number);
        out_.Line(right ? "Corretta!" : "Errata!");
        return right ? Success : Failed;
    }

    const Request& request_;
    const Environment& environment_;
    Output out_;
};

}  // namespace

int RunTool(const std::vector<std::string_view>& arguments, const Environment& environment) {
    const ParseResult parsed = ParseArguments(arguments);
    Tool tool(parsed.request, environment);
    if (parsed.problem) {
        return tool.RunUsageProblem(parsed.problem->message);
    }
    try {
        return tool.Run();
    } catch (const registry::RegisterError& error) {
        return tool.RegisterProblem(error.what());
    }
}

}  // namespace velmoro::cli
