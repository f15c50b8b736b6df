// What every command of the tool works with, and the commands themselves.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "cli/arguments.h"
#include "cli/streams.h"
#include "cli/tool.h"
#include "rules/dates.h"
#include "rules/text.h"

namespace velmoro::cli {

class Context {
  public:
    Context(const Request& request, const Environment& environment)
        : request(request), environment(environment), out(environment.out) {}

    // A message on the standard error, after the results written so far.
    void Error(std::string_view message);

    // A usage error: the message, a short usage line, and the exit code.
    int Usage(std::string_view message);

    // The data file: --dati, or where it is looked for.
    std::filesystem::path DataFile() const;

    // The batch input: a file, or the standard input for "-"; nullptr, the
    // failure reported, when it cannot be opened.
    std::FILE* OpenInput(const std::string& name);

    // Reports that the batch input cannot be opened or read.
    int InputFailed(const std::string& name, int error);

    const Request& request;
    const Environment& environment;
    OutputBuffer out;
};

// Closes a batch input that is not the standard input.
class InputCloser {
  public:
    InputCloser(std::FILE* file, std::FILE* standardInput)
        : file_(file == standardInput ? nullptr : file) {}
    ~InputCloser() {
        if (file_ != nullptr) {
            std::fclose(file_);
        }
    }
    InputCloser(const InputCloser&) = delete;
    InputCloser& operator=(const InputCloser&) = delete;

  private:
    std::FILE* file_;
};

int RunCalcola(Context& context);
int RunConfronta(Context& context);
int RunVerifica(Context& context);
int RunVarianti(Context& context);
int RunIva(Context& context);
int RunAggiorna(Context& context);
int RunInfo(Context& context);

// Which register of the places is read, its file and the day of its newest
// change, in three lines. Errors of the register propagate.
std::string RegisterDescription(Context& context);

// Warns on the standard error when the birth date is later than the
// register's newest change: the place may have changed since.
// `newestChange` is the register's NewestChange, YYYY-MM-DD or empty.
void WarnIfAfterTheRegister(Context& context, const rules::Text& newestChange,
                            const std::optional<rules::Date>& birthDate);

}  // namespace velmoro::cli
