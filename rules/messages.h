// The program's own Italian texts that the window and the tool both show, in
// UTF-8.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rules/place_lookup.h"
#include "rules/text.h"

namespace velmoro::rules {

// A birthplace name that several places carried on the birth date.
inline constexpr std::string_view PlaceAmbiguousMessage =
    "Errore! non ci possono essere più comuni con lo stesso nome.";

// A birthplace name that was no place on the birth date, with the periods in
// which it was one: "PORRETTA TERME non era un comune il 01/06/2020 (comune dal
// 27/09/1931 al 31/12/2015)."; several periods are joined by ", " and " e ".
// `comune` and `birthDate` are the program's text as the user wrote them.
std::string PlaceNotValidOnDateMessage(std::string_view comune, std::string_view birthDate,
                                       const std::vector<Period>& periods);

}  // namespace velmoro::rules
