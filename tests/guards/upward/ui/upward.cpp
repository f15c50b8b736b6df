// A trial tree for the layering check: the window using the tool.
#include "cli/tool.h"
#include "register/loaded_register.h"
