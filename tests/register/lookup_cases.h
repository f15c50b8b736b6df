// What both registers must answer alike over any table: the birthplace of a
// computation as it was on the birth date, and the place of a verified code as
// it was named on the code's date.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <ostream>
#include <string>

#include "register/loaded_register.h"
#include "register/municipality_register.h"
#include "rules/code_body.h"
#include "rules/compute.h"
#include "rules/verify.h"

namespace velmoro::testing {

// Both registers: the one of the window and "calcola", per request, and the
// one loaded once of the batch commands.
enum class Lookup { PerRequest, Loaded };

inline std::unique_ptr<rules::PlaceLookup> OpenPlaces(Lookup lookup,
                                                      const std::filesystem::path& dataFile) {
    if (lookup == Lookup::PerRequest) {
        return std::make_unique<registry::MunicipalityRegister>(dataFile);
    }
    return std::make_unique<registry::LoadedRegister>(dataFile);
}

inline std::string LookupPrefix(Lookup lookup) {
    return lookup == Lookup::Loaded ? "Loaded_" : "";
}

// A case's test name: the register's prefix and what the case shows.
inline constexpr auto LookupCaseName = [](const auto& info) {
    return LookupPrefix(std::get<0>(info.param)) + std::get<1>(info.param).what;
};

// PROVA ESEMPIO, a man born in `comune` on `datanasc`.
struct ComputeCase {
    const char* what;
    const char* comune;
    const char* datanasc;
    rules::ComputeStatus status;
    const char* placeCode;
    const char* province;
};

inline void PrintTo(const ComputeCase& c, std::ostream* os) {
    *os << c.what;
}

inline void ExpectComputes(rules::PlaceLookup& places, const ComputeCase& c, rules::Date today) {
    const rules::ComputeOutcome outcome =
        rules::ComputeCode({"PROVA", "ESEMPIO", c.datanasc, "M", c.comune}, places, today);
    EXPECT_EQ(outcome.status, c.status);
    EXPECT_EQ(outcome.placeCode, c.placeCode);
    EXPECT_EQ(outcome.province, c.province);
    if (c.status == rules::ComputeStatus::Computed) {
        EXPECT_EQ(outcome.code.substr(11, 4), c.placeCode);
    }
}

// A code of PROVA ESEMPIO, a man, decoded for a birth date.
struct DecodeCase {
    const char* what;
    const char* placeCode;
    const char* yearDigits;
    int month;
    int day;
    const char* comune;
    const char* provincia;
};

inline void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.what;
}

inline void ExpectDecodes(rules::PlaceLookup& places, const DecodeCase& c, rules::Date today) {
    const rules::Text body =
        rules::ComposeCodeBody("PROVA", "ESEMPIO", c.yearDigits, c.month, c.day, "M", c.placeCode);
    const rules::VerifyOutcome outcome =
        rules::VerifyCode(body + rules::CheckCharacter(body), places, today);
    EXPECT_FALSE(outcome.codeError);
    EXPECT_TRUE(outcome.placeFound);
    EXPECT_EQ(outcome.municipality, c.comune);
    EXPECT_EQ(outcome.province, c.provincia);
}

}  // namespace velmoro::testing
