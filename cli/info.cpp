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

std::string RegisterDescription(Context& context) {
    const std::filesystem::path file = context.DataFile();
    registry::MunicipalityRegister places(file);
    const rules::Text newest = places.NewestChange();
    const rules::RegisterKind kind = context.request.dataFile ? rules::RegisterKind::Given
                                     : registry::IsUserRegister(file)
                                         ? rules::RegisterKind::User
                                         : rules::RegisterKind::Shipped;
    std::error_code error;
    const std::filesystem::path shown = std::filesystem::absolute(file, error);
    return rules::RegisterDescriptionText(kind, registry::PathText(error ? file : shown), newest);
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
