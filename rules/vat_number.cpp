// Luhn check digit of the partita IVA.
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

}  // namespace velmoro::rules
