// velmoro-cli: runs one request of the command line.
#include "cli/tool.h"

#include <cerrno>
#include <cstring>

#include "cli/command.h"
#include "register/file_uri.h"
#include "register/municipality_register.h"

namespace velmoro::cli {

void Context::Error(std::string_view message) {
    out.Flush();
    std::fwrite(message.data(), 1, message.size(), environment.err);
    std::fputc('\n', environment.err);
    std::fflush(environment.err);
}

int Context::Usage(std::string_view message) {
    Error(std::string("velmoro-cli: ") + std::string(message) +
          "\nUso: velmoro-cli [--dati FILE] calcola|confronta|verifica|varianti|iva ... "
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
            Error("impossibile leggere lo standard input: " + std::string(std::strerror(EBADF)));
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
        Error("impossibile leggere il file " + name + ": " + std::strerror(errno));
    }
    return file;
}

int Context::InputFailed(const std::string& name, int error) {
    const std::string what = name == "-" ? "lo standard input" : "il file " + name;
    Error("impossibile leggere " + what + ": " + std::strerror(error));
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
            return Success;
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
        context.Error("impossibile scrivere i risultati: " + std::string(std::strerror(errno)));
        code = OutputFailed;
    }
    return code;
}

}  // namespace velmoro::cli
