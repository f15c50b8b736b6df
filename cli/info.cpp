// info and --version: which register of the places the tool reads, and how current it is.
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "cli/command.h"
#include "cli/output.h"
#include "register/file_uri.h"
#include "register/municipality_register.h"
#include "rules/dates.h"
#include "rules/messages.h"

namespace velmoro::cli {

namespace {

// A stored day as the user reads it.
std::string ShownDay(const rules::Text& day) {
    const std::optional<rules::Date> date = rules::ParseIsoDate(day);
    return date ? rules::FormatShortDate(*date) : std::string();
}

}  // namespace

std::string RegisterDescription(Context& context) {
    const std::filesystem::path file = context.DataFile();
    registry::MunicipalityRegister places(file);
    const rules::Text newest = places.NewestChange();
    std::string text = "Archivio dei comuni: ";
    text += context.request.dataFile ? "indicato con --dati" : "distribuito con il programma";
    std::error_code error;
    const std::filesystem::path shown = std::filesystem::absolute(file, error);
    text += "\nFile: " + registry::PathText(error ? file : shown);
    text += "\nUltima variazione: ";
    text += newest.empty() ? "non indicata (archivio senza date)" : ShownDay(newest);
    text += '\n';
    return text;
}

void WarnIfAfterTheRegister(Context& context, const rules::Text& newestChange,
                            const std::optional<rules::Date>& birthDate) {
    const std::optional<rules::Date> newest = rules::ParseIsoDate(newestChange);
    if (newest && birthDate && *birthDate > *newest) {
        context.Error(rules::DataDateWarning(*newest));
    }
}

int RunInfo(Context& context) {
    context.out.Buffer() += RegisterDescription(context);
    return Success;
}

}  // namespace velmoro::cli
