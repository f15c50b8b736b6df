// The place lookup the rules need; the municipality register implements it.
#pragma once

#include "rules/text.h"

namespace velmoro::rules {

// Rows whose name equals the one asked for: how many, and the first one's code
// and province (empty when there is none).
struct NameMatch {
    int rowCount = 0;
    Text codice;
    Text provincia;
};

// Rows whose cadastral code equals the one asked for: how many, and the first
// one's name and province (empty when there is none).
struct CodeMatch {
    int rowCount = 0;
    Text comune;
    Text provincia;
};

class PlaceLookup {
  public:
    virtual ~PlaceLookup() = default;
    virtual NameMatch FindByName(const Text& name) = 0;
    virtual CodeMatch FindByCode(const Text& code) = 0;
};

}  // namespace velmoro::rules
