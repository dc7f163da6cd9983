// The shared rules are templates and inline helpers in rules.h; this unit checks that
// the header stands on its own.
#include "decode/rules.h"
