// Luhn check digit of the partita IVA, and the office code of a numeric fiscal code.
#include "rules/vat_number.h"

namespace velmoro::rules {

bool CheckVatNumber(std::string_view number) {
    auto digitAt = [&](std::size_t i) {
        const char c = i < number.size() ? number[i] : ' ';
        return (c >= '0' && c <= '9') ? c - '0' : -1;
    };
    int sum = 0;
    for (std::size_t i = 0; i < 10; ++i) {
        const int value = digitAt(i) < 0 ? 0 : digitAt(i);
        if (i % 2 == 0) {
            sum += value;
        } else {
            const int doubled = value * 2;
            sum += doubled > 9 ? doubled - 9 : doubled;
        }
    }
    const int expected = (10 - sum % 10) % 10;
    return digitAt(10) == expected;
}

bool IsVatOffice(int office) {
    return (office >= 1 && office <= 100) || office == 120 || office == 121 || office == 888 ||
           office == 999;
}

bool IsElevenDigits(std::string_view text) {
    if (text.size() != 11) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

NumericCodeCheck CheckNumericCode(std::string_view number) {
    NumericCodeCheck check;
    check.elevenDigits = IsElevenDigits(number);
    check.checkDigitRight = CheckVatNumber(number);
    const std::string_view taxpayer = number.substr(0, 7);
    check.numberValid = taxpayer.find_first_not_of('0') != std::string_view::npos;
    if (number.size() >= 10) {
        for (std::size_t i = 7; i < 10; ++i) {
            const char c = number[i];
            if (c < '0' || c > '9') {
                check.office = 0;
                break;
            }
            check.office = check.office * 10 + (c - '0');
        }
    }
    check.kind =
        IsVatOffice(check.office) ? NumericCodeKind::VatNumber : NumericCodeKind::Temporary;
    return check;
}

}  // namespace velmoro::rules
