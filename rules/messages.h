// The Italian texts that the window and the tool both show, in UTF-8.
#pragma once

#include <array>
#include <string_view>

namespace velmoro::rules {

// A birthplace name held by more than one row of the register.
inline constexpr std::string_view PlaceAmbiguousMessage =
    "Errore! non ci possono essere più comuni con lo stesso nome.";

// The verdicts of a VAT number.
inline constexpr std::string_view VatNumberRight = "Corretta!";
inline constexpr std::string_view VatNumberWrong = "Errata!";

// The notice of a code in omocodia, in the three lines of the window's notice;
// joined, they are one sentence.
inline constexpr std::array<std::string_view, 3> OmocodiaNoticeLines = {
    "ATTENZIONE! il codice fiscale inserito si riferisce ad un soggetto in omocodìa. "
    "In presenza di soggetti ",
    "con eguali dati anagrafici, il Ministero delle Finanze attribuisce codici differenziati "
    "(e quindi particolari) in ",
    "base ai criteri indicati dall'Art. 6 del D.M. 23/12/1976.",
};

}  // namespace velmoro::rules
