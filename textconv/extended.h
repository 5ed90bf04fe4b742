// The extended number type: a 64-bit significand with a 15-bit exponent.
// Every intermediate value of the program is of this type; each operation rounds to nearest
// with ties to even. Stored values are doubles.
//
// Code outside this header uses only these operations on Ext, so that a software type with the
// same set can stand in where long double has another format: + - * / (binary, also as compound
// assignments), unary -, comparisons, construction from double, float and integers (never from
// long double: write Ext(0.5), not 0.5L), static_cast to double and float (one rounding to
// nearest), static_cast to std::int64_t (truncation, for values in its range), and the functions
// below.
#pragma once

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(SUCHI_SOFT_EXTENDED) || !(defined(__x86_64__) || defined(__i386__))
#define SUCHI_EXT_IS_SOFT 1
#include "textconv/softext.h"
#include "textconv/softext_fused.h"
#endif

namespace suchi {

// A finite nonzero value as sign, significand and binary exponent:
// value = (negative ? -1 : 1) * significand * 2^exponent, with the top bit of the significand set.
struct ExtParts {
  bool negative = false;
  std::int32_t exponent = 0;
  std::uint64_t significand = 0;
};

#if !defined(SUCHI_EXT_IS_SOFT)
// On x86 the x87 format is exactly this type, and the compiler evaluates long double
// operations at 64-bit precision.
static_assert(LDBL_MANT_DIG == 64, "long double must be the 80-bit extended format");
using Ext = long double;

// The x87 layout in memory: the 64-bit significand (explicit top bit), then sign and 15-bit
// exponent (bias 16383). Reading it directly keeps number conversion free of library calls.
struct ExtBits {
  std::uint64_t significand;
  std::uint16_t signExponent;
};
inline constexpr int kExtBias = 16383;

inline ExtParts decompose(Ext value) {
  ExtBits bits{};
  std::memcpy(&bits.significand, &value, 8);
  std::memcpy(&bits.signExponent, reinterpret_cast<const char*>(&value) + 8, 2);
  const int biased = bits.signExponent & 0x7fff;
  ExtParts parts{(bits.signExponent & 0x8000) != 0, biased - kExtBias - 63, bits.significand};
  if (biased == 0) {  // zero, or a denormal of the extended format
    if (bits.significand == 0) return {parts.negative, 0, 0};
    const int shift = std::countl_zero(bits.significand);
    parts.significand <<= shift;
    parts.exponent = 1 - kExtBias - 63 - shift;
  }
  return parts;
}

// The value significand * 2^exponent with the sign, rounded to nearest if it is not exact.
inline Ext compose(bool negative, std::int32_t exponent, std::uint64_t significand) {
  Ext v = 0;
  if (exponent >= -1022 && exponent <= 1023) {
    // Both factors and their product are exact; the power of two is built as a double.
    const double scale = std::bit_cast<double>(static_cast<std::uint64_t>(exponent + 1023) << 52);
    v = static_cast<Ext>(significand) * scale;
  } else {
    v = std::ldexp(static_cast<Ext>(significand), exponent);
  }
  return negative ? -v : v;
}

inline Ext extTrunc(Ext value) {
  return std::trunc(value);
}
inline Ext extAbs(Ext value) {
  return std::fabs(value);
}
inline bool extIsFinite(Ext value) {
  return std::isfinite(value);
}
#else
// Elsewhere the same arithmetic in software, bit for bit.
using Ext = SoftExt;

inline constexpr ExtParts decompose(Ext value) {
  if (value.isZero()) return {value.negative(), 0, 0};
  const SoftExt::Unpacked u = value.unpackFinite();
  return {u.negative, u.exponent - softext_detail::kBias - 63, u.significand};
}

inline constexpr Ext compose(bool negative, std::int32_t exponent, std::uint64_t significand) {
  return SoftExt::compose(negative, exponent, significand);
}

inline constexpr Ext extTrunc(Ext value) {
  return value.trunc();
}
inline constexpr Ext extAbs(Ext value) {
  return value.abs();
}
inline constexpr bool extIsFinite(Ext value) {
  return value.isFinite();
}
#endif

}  // namespace suchi
