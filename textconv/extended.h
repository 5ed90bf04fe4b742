// The extended number type: a 64-bit significand with a 15-bit exponent.
// Every intermediate value of the program is of this type; each operation rounds to
// nearest with ties to even. Stored values are doubles.
#pragma once

#include <cfloat>

namespace suchi {

#if !defined(SUCHI_SOFT_EXTENDED) && (defined(__x86_64__) || defined(__i386__))
// On x86 the x87 format is exactly this type, and the compiler evaluates long double
// operations at 64-bit precision.
static_assert(LDBL_MANT_DIG == 64, "long double must be the 80-bit extended format");
using Ext = long double;
#else
#error "the software extended type is not available yet on this platform"
#endif

}  // namespace suchi
