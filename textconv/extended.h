// The extended number type: a 64-bit significand with a 15-bit exponent.
// Every intermediate value of the program is of this type; each operation rounds to nearest
// with ties to even. Stored values are doubles.
//
// Code outside this header uses only these operations on Ext, so that a software type with the
// same set can stand in where long double has another format: + - * / (binary), unary -,
// comparisons, construction from double, float and 64-bit integers, static_cast to double and
// float (one rounding to nearest), and the functions below.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>

namespace suchi {

#if !defined(SUCHI_SOFT_EXTENDED) && (defined(__x86_64__) || defined(__i386__))
// On x86 the x87 format is exactly this type, and the compiler evaluates long double
// operations at 64-bit precision.
static_assert(LDBL_MANT_DIG == 64, "long double must be the 80-bit extended format");
using Ext = long double;

// A finite nonzero value as sign, significand and binary exponent:
// value = (negative ? -1 : 1) * significand * 2^exponent, with the top bit of the significand set.
struct ExtParts {
  bool negative = false;
  std::int32_t exponent = 0;
  std::uint64_t significand = 0;
};

inline ExtParts decompose(Ext value) {
  int e = 0;
  const Ext m = std::frexp(std::fabs(value), &e);  // m in [0.5, 1)
  return {std::signbit(value), e - 64, static_cast<std::uint64_t>(std::ldexp(m, 64))};
}

// The value significand * 2^exponent with the sign, rounded to nearest if it is not exact.
inline Ext compose(bool negative, std::int32_t exponent, std::uint64_t significand) {
  const Ext v = std::ldexp(static_cast<Ext>(significand), exponent);
  return negative ? -v : v;
}

inline Ext extTrunc(Ext value) { return std::trunc(value); }
inline Ext extAbs(Ext value) { return std::fabs(value); }
inline bool extIsFinite(Ext value) { return std::isfinite(value); }
#else
#error "the software extended type is not available yet on this platform"
#endif

}  // namespace suchi
