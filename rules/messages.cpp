// The program's own Italian texts that the window and the tool both show.
#include "rules/messages.h"

#include "rules/dates.h"

namespace velmoro::rules {
namespace {

// A stored day as the user reads it, 27/09/1931.
Text ShownDay(const Text& day) {
    const std::optional<Date> date = ParseIsoDate(day);
    return date ? FormatShortDate(*date) : day;
}

Text PeriodText(const Period& period) {
    if (period.dal.empty() && period.al.empty()) {
        return "sempre";
    }
    if (period.dal.empty()) {
        return "fino al " + ShownDay(period.al);
    }
    Text text = "dal " + ShownDay(period.dal);
    if (!period.al.empty()) {
        text += " al " + ShownDay(period.al);
    }
    return text;
}

}  // namespace

std::string PlaceNotValidOnDateMessage(std::string_view comune, std::string_view birthDate,
                                       const std::vector<Period>& periods) {
    Text message(comune);
    message += " non era un comune il ";
    message += birthDate;
    if (!periods.empty()) {
        message += " (comune ";
        for (std::size_t i = 0; i < periods.size(); ++i) {
            if (i > 0) {
                message += i + 1 == periods.size() ? " e " : ", ";
            }
            message += PeriodText(periods[i]);
        }
        message += ')';
    }
    message += '.';
    return TextToUtf8(message);
}

}  // namespace velmoro::rules
