// A trial tree for the layering check: the tool using the window.
#include "ui/Unit1.h"
