// Verification and decoding of an entered fiscal code.
#pragma once

#include <string_view>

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
    bool dateInvalid = false;
    bool hasOmocodia = false;
    bool codeError = false;
    bool omocodiaWarning = false;
};

// Reads a short text as an integer the lenient way, the error ignored: blanks
// skipped, an optional sign, digits up to the first other character (0 when
// none); "$", "X" or "0X" switch to hexadecimal; a "-" counts only when the
// digits reach the end of the text.
int LenientIntRead(std::string_view text);

// Verifies a code of 16 characters (a shorter text reads as padded with blanks,
// only the first 16 of a longer one count). Calls the lookup once; its errors
// propagate.
VerifyOutcome VerifyCode(std::string_view code, PlaceLookup& places, Date today);

}  // namespace velmoro::rules
