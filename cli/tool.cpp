// velmoro-cli: runs one request of the command line.
#include "cli/tool.h"

#include <cerrno>
#include <cstring>
#include <string>

#include "cli/command.h"
#include "register/file_uri.h"
#include "register/municipality_register.h"
#include "rules/text.h"

namespace velmoro::cli {

namespace {

// Why a file or stream could not be read or written, in words for the user;
// the system's own (English) text only for the rare causes not named here.
std::string SystemReason(int error) {
    switch (error) {
        case ENOENT:
            return "il file non esiste";
        case EISDIR:
            return "è una cartella, non un file";
        case EACCES:
        case EPERM:
            return "permesso negato";
        case EBADF:
            return "non è aperto";
        case ENOSPC:
            return "il disco è pieno";
        case EIO:
            return "errore di lettura o scrittura del dispositivo";
        case EPIPE:
            return "chi riceve i risultati ha chiuso il canale";
        case ENAMETOOLONG:
            return "il nome è troppo lungo";
        case EILSEQ:
            return "è in UTF-16 (testo Unicode): salvatelo come CSV, in UTF-8 o nella codifica "
                   "di Windows";
        case ENOTDIR:
            return "una parte del percorso non è una cartella";
        default:
            return "errore di sistema " + std::to_string(error) + " (" + std::strerror(error) + ")";
    }
}

}  // namespace

void Context::Error(std::string_view text) {
    // Messages may quote the input or the data file: nothing in them acts on
    // the terminal.
    const std::string message = rules::ShownText(text);
    out.Flush();
    std::fwrite(message.data(), 1, message.size(), environment.err);
    std::fputc('\n', environment.err);
    std::fflush(environment.err);
}

int Context::Usage(std::string_view message) {
    Error(std::string("velmoro-cli: ") + std::string(message) +
          "\nUso: velmoro-cli [--dati FILE] calcola|confronta|verifica|varianti|iva|aggiorna ... "
          "(velmoro-cli --help per l'aiuto)");
    return UsageError;
}

std::filesystem::path Context::DataFile() const {
    if (request.dataFile) {
        return registry::PathFromText(*request.dataFile);
    }
    return registry::LocateDataFile(environment.executableDir);
}

std::FILE* Context::OpenInput(const std::string& name) {
    if (name == "-") {
        // A standard input that is not open at all reads as an error, not as
        // an empty input.
        if (!environment.inputOpen) {
            InputFailed(name, EBADF);
            return nullptr;
        }
        return environment.in;
    }
#ifdef _WIN32
    std::FILE* file = _wfopen(registry::PathFromText(name).c_str(), L"rb");
#else
    std::FILE* file = std::fopen(name.c_str(), "rb");
#endif
    if (file == nullptr) {
        InputFailed(name, errno);
    }
    return file;
}

int Context::InputFailed(const std::string& name, int error) {
    const std::string what = name == "-" ? "lo standard input" : "il file " + name;
    Error("impossibile leggere " + what + ": " + SystemReason(error));
    return InputUnreadable;
}

namespace {

int Dispatch(Context& context) {
    switch (context.request.command) {
        case Command::Help:
            context.out.Buffer() += UsageText();
            return Success;
        case Command::Version:
            context.out.Line("velmoro-cli " VELMORO_VERSION);
            try {
                context.out.Buffer() += RegisterDescription(context);
            } catch (const registry::RegisterError& error) {
                // The version is told whatever the state of the register.
                context.out.Buffer() += "Archivio dei comuni: " + std::string(error.what()) + "\n";
            }
            return Success;
        case Command::Info:
            return RunInfo(context);
        case Command::Calcola:
            return RunCalcola(context);
        case Command::Confronta:
            return RunConfronta(context);
        case Command::Verifica:
            return RunVerifica(context);
        case Command::Varianti:
            return RunVarianti(context);
        case Command::Iva:
            return RunIva(context);
        case Command::Aggiorna:
            return RunAggiorna(context);
        case Command::None:
            break;
    }
    return context.Usage("manca il comando");
}

}  // namespace

int RunTool(const std::vector<std::string_view>& arguments, const Environment& environment) {
    const ParseResult parsed = ParseArguments(arguments);
    Context context(parsed.request, environment);
    if (parsed.problem) {
        return context.Usage(parsed.problem->message);
    }
    int code = Unexpected;
    try {
        code = Dispatch(context);
    } catch (const registry::RegisterError& error) {
        context.Error(error.what());
        code = RegisterFailed;
    }
    if (!context.out.Flush()) {
        const int error = errno;
        context.Error("impossibile scrivere i risultati: " + SystemReason(error));
        code = OutputFailed;
    }
    return code;
}

}  // namespace velmoro::cli
