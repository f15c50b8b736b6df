// Check digit of an Italian VAT number (partita IVA).
#pragma once

#include <string_view>

namespace velmoro::rules {

// True when character 11 is the Luhn check digit of characters 1-10; any
// character that is not a digit counts as 0 among the first ten.
bool CheckVatNumber(std::string_view number);

}  // namespace velmoro::rules
