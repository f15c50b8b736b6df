// A trial tree for the layering check: Qt in the register.
#include <QString>

#include "rules/text.h"
