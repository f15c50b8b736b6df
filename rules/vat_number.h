// Check digit of an Italian VAT number (partita IVA), and the numeric fiscal code it shares it
// with.
#pragma once

#include <string_view>

namespace velmoro::rules {

// True when character 11 is the Luhn check digit of characters 1-10; any
// character that is not a digit counts as 0 among the first ten.
bool CheckVatNumber(std::string_view number);

// What a numeric fiscal code of 11 digits is, by the office code in
// positions 8-10: an office that gives VAT numbers (001-100, 120, 121, 888,
// 999) gives partite IVA and the codes of companies and bodies; the other
// ranges are those of temporary personal codes.
enum class NumericCodeKind { VatNumber, Temporary };

struct NumericCodeCheck {
    bool elevenDigits = false;     // and nothing else
    bool checkDigitRight = false;  // CheckVatNumber
    bool numberValid = false;      // positions 1-7 are not 0000000, which no office gives
    int office = 0;                // positions 8-10 as a number; 0 when they are no digits
    NumericCodeKind kind = NumericCodeKind::Temporary;

    // A numeric fiscal code of either kind.
    bool IsValidCode() const { return elevenDigits && checkDigitRight && numberValid; }
    // A partita IVA (or the code of a company or body).
    bool IsValidVatNumber() const { return IsValidCode() && kind == NumericCodeKind::VatNumber; }
};

// Whether the office code is one of the VAT offices.
bool IsVatOffice(int office);

// The rules of the Agenzia delle Entrate for an 11-character number.
NumericCodeCheck CheckNumericCode(std::string_view number);

// True for exactly 11 decimal digits.
bool IsElevenDigits(std::string_view text);

}  // namespace velmoro::rules
