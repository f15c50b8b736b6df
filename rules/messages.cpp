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

std::string_view FormalFaultText(FormalFault fault) {
    switch (fault) {
        case FormalFault::None:
            return "";
        case FormalFault::DigitForLetter:
            return "una cifra dove serve una lettera";
        case FormalFault::BlankForLetter:
            return "uno spazio dove serve una lettera";
        case FormalFault::OtherForLetter:
            return "un carattere che non è una lettera dalla A alla Z";
        case FormalFault::LetterForDigit:
            return "una lettera che non sta per una cifra";
        case FormalFault::BlankForDigit:
            return "uno spazio dove serve una cifra";
        case FormalFault::OtherForDigit:
            return "un carattere che non è una cifra";
        case FormalFault::NotMonthLetter:
            return "un carattere che non è la lettera di un mese";
        case FormalFault::NotPlaceLetter:
            return "un carattere che non apre un codice catastale";
        case FormalFault::PlaceNumberZero:
            return "il numero del codice catastale è 000";
    }
    return "";
}

std::string FormalCheckText(const FormalCheck& check) {
    if (check.Passes()) {
        return "corretto";
    }
    std::string text = "errato, ";
    if (check.lastPosition > check.position) {
        text += "posizioni " + std::to_string(check.position) + '-' +
                std::to_string(check.lastPosition);
    } else {
        text += "posizione " + std::to_string(check.position);
    }
    text += ": ";
    text += FormalFaultText(check.fault);
    return text;
}

std::string FormalNoticeText(const FormalCheck& check) {
    if (check.Passes()) {
        return {};
    }
    return "ATTENZIONE! il codice fiscale inserito non supera il controllo formale "
           "dell'Agenzia delle Entrate: " +
           FormalCheckText(check).substr(std::string_view("errato, ").size()) + '.';
}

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
