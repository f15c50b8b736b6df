// Verification and decoding of an entered fiscal code.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "rules/code_layout.h"
#include "rules/dates.h"
#include "rules/place_lookup.h"
#include "rules/text.h"

namespace velmoro::rules {

struct VerifyOutcome {
    bool checkMismatch = false;
    Text surnameShown;  // ".P.R.V."
    Text nameShown;     // ".S.M.P."
    Text placeCode;
    bool placeFound = false;
    Text municipality;
    Text province;
    Text sex;       // "M", "F" or empty
    Text dateText;  // "01/01/80", empty when the date is invalid
    // The birth date in full, by the century rule of rules/birth_date.h;
    // nullopt when the date is invalid.
    std::optional<Date> birthDate;
    bool dateInvalid = false;
    bool hasOmocodia = false;
    bool codeError = false;
    bool omocodiaWarning = false;
};

// What a code tells by itself, before its place is looked up, in fixed places
// (batch runs read millions of codes). VerifyCode gives the same, with the place.
struct CodeReading {
    CodeCharacters code{};  // the code's 16 characters, a shorter text padded with blanks
    bool checkMismatch = false;
    char sex = '\0';  // 'M', 'F' or '\0'
    std::array<char, CodeLayout::Place.length>
        placeCode{};                 // omocodia letters read as their digits
    Date placeDate;                  // the birth date for choosing the place's period
    std::array<char, 8> dateText{};  // "01/01/80"
    std::size_t dateLength = 0;      // 0 when the date is invalid
    std::optional<Date> birthDate;   // in full, as VerifyOutcome's
    bool dateInvalid = false;
    bool hasOmocodia = false;
    bool codeError = false;
    bool omocodiaWarning = false;

    std::string_view PlaceCode() const { return {placeCode.data(), placeCode.size()}; }
    std::string_view DateText() const { return {dateText.data(), dateLength}; }
};

// Reads a short text as an integer the lenient way, the error ignored: blanks
// skipped, an optional sign, digits up to the first other character (0 when
// none); "$", "X" or "0X" switch to hexadecimal; a "-" counts only when the
// digits reach the end of the text.
int LenientIntRead(std::string_view text);

// Reads a code of 16 characters (a shorter text reads as padded with blanks,
// only the first 16 of a longer one count) without looking up its place.
CodeReading ReadCode(std::string_view code, Date today);

// Verifies a code of 16 characters (a shorter text reads as padded with blanks,
// only the first 16 of a longer one count). Calls the lookup once; its errors
// propagate.
VerifyOutcome VerifyCode(std::string_view code, PlaceLookup& places, Date today);

}  // namespace velmoro::rules
