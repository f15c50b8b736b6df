// A trial tree for the layering check: an include that points up.
#pragma once

#include <vector>

#include "register/municipality_register.h"
#include "rules/text.h"
