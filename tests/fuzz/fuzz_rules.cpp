// Fuzz targets of the rules: each checks what must hold for any input.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "rules/accent_keys.h"
#include "rules/code_body.h"
#include "rules/compute.h"
#include "rules/dates.h"
#include "rules/fake_places.h"
#include "rules/messages.h"
#include "rules/name_text.h"
#include "rules/omocodia.h"
#include "rules/text.h"
#include "rules/vat_number.h"
#include "rules/verify.h"

// Each executable calls one of these, named by VELMORO_FUZZ_TARGET.
namespace {

using namespace velmoro::rules;
using namespace std::chrono;

constexpr Date Today = year{2026} / month{12} / day{24};

void Require(bool condition) {
    if (!condition) {
        std::abort();
    }
}

std::string_view Bytes(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Splits the input at "\n" into N fields; missing fields are empty.
template <std::size_t N>
std::array<Text, N> Fields(std::string_view input) {
    std::array<Text, N> fields;
    for (std::size_t i = 0; i < N; ++i) {
        const std::size_t end = i + 1 < N ? input.find('\n') : std::string_view::npos;
        fields[i] = Text(input.substr(0, end));
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
    }
    return fields;
}

bool IsUpperLetter(char c) {
    return c >= 'A' && c <= 'Z';
}

[[maybe_unused]] void FuzzVerifyCode(std::string_view input) {
    auto places = testing::SamplePlaces();
    const VerifyOutcome out = VerifyCode(input, places, Today);
    Require(places.calls == 1);
    Require(out.surnameShown.size() == 7 && out.nameShown.size() == 7);
    Require(out.placeCode.size() == 4);
    Require(out.codeError == (out.checkMismatch || out.dateInvalid));
    Require(out.omocodiaWarning == (out.hasOmocodia && !out.codeError));
    Require(out.dateInvalid == out.dateText.empty());
    Require(!out.sex.empty() || out.codeError);
    // The batch reader reads every code as ReadCode does.
    static const CodeReader reader(Today);
    CodeReading read;
    reader.Read(input, read);
    Require(read == ReadCode(input, Today));
    // The formal check: none or one part at fault, within the code, with its reason.
    const FormalCheck formal = CheckFormal(input);
    Require(out.formal.fault == formal.fault && out.formal.position == formal.position);
    if (formal.Passes()) {
        Require(formal.position == 0 && formal.lastPosition == 0);
        Require(FormalNoticeText(formal).empty());
    } else {
        Require(formal.position >= 1 && formal.position <= formal.lastPosition &&
                formal.lastPosition <= 15);
        Require(!FormalFaultText(formal.fault).empty());
    }
}

[[maybe_unused]] void FuzzComputeCode(std::string_view input) {
    const auto f = Fields<5>(input);
    const PersonalData data{f[0], f[1], f[2], f[3], f[4]};
    auto places = testing::SamplePlaces();
    const ComputeOutcome out = ComputeCode(data, places, Today);
    Require(places.calls <= 1);
    if (out.status == ComputeStatus::Computed) {
        Require(out.code.size() == 16 && out.body.size() == 15);
        Require(IsUpperLetter(out.checkChar) && out.code.back() == out.checkChar);
        // A computed code verifies without error and gives its own place back.
        const VerifyOutcome verified = VerifyCode(out.code, places, Today);
        Require(!verified.codeError && !verified.hasOmocodia);
        Require(verified.placeCode == out.placeCode);
        Require(verified.sex == data.sesso);
        const auto variants = BuildVariants(out.body);
        Require(variants[0] == out.code);
        // A code made of register codes that pass the check keeps passing in every variant.
        if (CheckFormal(out.code).Passes()) {
            for (const Text& variant : variants) {
                Require(CheckFormal(variant).Passes());
            }
        }
    } else {
        Require(out.code.empty());
    }
}

[[maybe_unused]] void FuzzConvertDate(std::string_view input) {
    const std::optional<Date> date = ConvertDate(input, year{2026});
    if (date) {
        Require(date->ok());
        const Text shown = FormatShortDate(*date);
        Require(shown.size() == 10);
        Require(ConvertDate(shown, year{2026}) == date);
    }
}

[[maybe_unused]] void FuzzCheckVatNumber(std::string_view input) {
    if (CheckVatNumber(input)) {
        Require(input.size() >= 11 && input[10] >= '0' && input[10] <= '9');
    }
    // The numeric code's rules: each kind of valid number implies the checks below it.
    const NumericCodeCheck check = CheckNumericCode(input);
    Require(check.checkDigitRight == CheckVatNumber(input));
    Require(!check.IsValidVatNumber() || check.IsValidCode());
    Require(!check.IsValidCode() || (IsElevenDigits(input) && check.checkDigitRight));
    Require((check.kind == NumericCodeKind::VatNumber) == IsVatOffice(check.office));
    Require(check.office >= 0 && check.office <= 999);
    Require(VatNumberNotice(check).empty() == (!check.checkDigitRight || check.IsValidVatNumber()));
}

[[maybe_unused]] void FuzzReplaceAccentKey(std::string_view input) {
    if (input.size() < 2) {
        return;
    }
    constexpr int keys[] = {KeyE, KeyU, KeyO, KeyI, KeyA, 0};
    const int key = keys[static_cast<unsigned char>(input[0]) % 6];
    const int caret = static_cast<signed char>(input[1]);
    const std::string_view text = input.substr(2);
    const auto replaced = ReplaceAccentKey(text, caret, key);
    Require(replaced.has_value() == (key != 0));
    if (replaced) {
        // The replacement takes the place of the character before the caret,
        // or goes in front of everything when the caret is at the start.
        const bool atStart = caret <= 0 || text.empty();
        Require(replaced->text.size() == text.size() + (atStart ? 2 : 1));
        Require(replaced->caret >= 1 && replaced->caret <= static_cast<int>(replaced->text.size()));
        Require(replaced->text[replaced->caret - (atStart ? 0 : 1)] == '\'');
    }
}

[[maybe_unused]] void FuzzTextConversions(std::string_view input) {
    const Text text = Utf8ToText(input);
    Require(text.size() <= input.size());
    const std::string utf8 = TextToUtf8(input);
    Require(IsUtf8(utf8));
    Require(Utf8ToText(utf8) == input);
    const Text upper = UpperCase1252(input);
    Require(upper.size() == input.size() && UpperCase1252(upper) == upper);
}

// The name fields' rule: typing again changes nothing, pasting gives no lower
// case of the code page, and the fields' own reading is the pasted text.
[[maybe_unused]] void FuzzNameText(std::string_view input) {
    const std::u32string text = IsUtf8(input) ? Utf8ToCodePoints(input) : TextToCodePoints(input);
    const std::u32string typed = TypedNameText(text);
    Require(TypedNameText(typed) == typed);
    const std::u32string pasted = PastedNameText(text);
    Require(TypedNameText(pasted) == pasted);
    Require(NameInReading(text, {}) == CodePointsToText(pasted));
    for (const char c : CodePointsToText(pasted)) {
        Require(!(c >= 'a' && c <= 'z'));
    }
    for (const NameReading& reading : OtherNameReadings) {
        const Text other = NameInReading(text, reading);
        Require(SurnameTriplet(other).size() == 3 && NameTriplet(other).size() == 3);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = Bytes(data, size);
    VELMORO_FUZZ_TARGET(input);
    return 0;
}
