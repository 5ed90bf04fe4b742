// Helpers shared by the textconv tests: runtime error capture and bit-exact number comparison,
// as every test folder has them.
#pragma once

#include "tests/support/bits.h"
