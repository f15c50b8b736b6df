// iva: the check digit of a VAT number.
#include "cli/command.h"
#include "cli/fields.h"
#include "rules/messages.h"
#include "rules/vat_number.h"

namespace velmoro::cli {

namespace {

constexpr std::size_t VatNumberLength = 11;

bool ElevenDigits(std::string_view number) {
    if (number.size() != VatNumberLength) {
        return false;
    }
    for (const char c : number) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

}  // namespace

int RunIva(Context& context) {
    const rules::Text number = InputText(context.request.argument);
    // The window's field takes digits only; the tool says what it lacks.
    if (!ElevenDigits(number)) {
        context.Error("partita IVA non valida: servono 11 cifre");
        return Failed;
    }
    const bool right = rules::CheckVatNumber(number);
    context.out.Line(right ? rules::VatNumberRight : rules::VatNumberWrong);
    return right ? Success : Failed;
}

}  // namespace velmoro::cli
