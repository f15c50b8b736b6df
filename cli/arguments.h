// The command line of velmoro-cli, read into one request.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmoro::cli {

enum class Command {
    None,
    Help,
    Version,
    Calcola,
    Confronta,
    Verifica,
    Varianti,
    Iva,
    Aggiorna,
    Info
};

// What the user asked for; texts are the arguments' bytes as given (UTF-8, or
// else the Windows code page).
struct Request {
    Command command = Command::None;
    std::optional<std::string> dataFile;  // --dati

    // calcola: an option left out reads as an empty field (the date as the
    // untouched date field).
    std::optional<std::string> cognome;
    std::optional<std::string> nome;
    std::optional<std::string> data;
    std::optional<std::string> sesso;
    std::optional<std::string> comune;
    bool varianti = false;
    std::optional<std::string> csvFile;  // calcola, confronta; "-" for the standard input

    // verifica, varianti, iva: the one argument; "-" for verifica and
    // varianti reads codes from the standard input.
    std::string argument;
    bool json = false;

    // aggiorna: the archive is `argument`; the supplement files that replace
    // the shipped ones of the same name.
    std::vector<std::string> files;
};

// A command line that cannot be read; the message says why, in Italian.
struct UsageProblem {
    std::string message;
};

struct ParseResult {
    Request request;
    std::optional<UsageProblem> problem;
};

// Reads the arguments after the program name. Global options (--dati, --help,
// --version) may stand anywhere; "--" ends the options. An option given twice,
// and --help or --version given with a command or with each other, are usage
// problems.
ParseResult ParseArguments(const std::vector<std::string_view>& arguments);

// The text of --help.
std::string UsageText();

}  // namespace velmoro::cli
