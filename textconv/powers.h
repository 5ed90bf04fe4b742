// The powers of ten that scale numbers between their decimal and binary forms.
// Reading a number multiplies by them, formatting divides by them; both use this one table so
// that the two directions agree on every last bit.
#pragma once

#include <bit>
#include <cstdint>

#include "textconv/extended.h"

namespace suchi {

inline constexpr int kPowerTableSize = 9;

// Entry k of `positive` stands for 10^(2^k) (10, 100, 10^4, ..., 10^256), entry k of `negative`
// for 10^-(2^k). Entry 0 of `positive` is exactly 10 and entry 0 of `negative` is 1/10 rounded to
// nearest. Every further entry is the square of the one before it in its column, rounded to
// nearest. The squaring defines the constants, not the nearest value of the power: 10^128,
// 10^256 and every negative entry from 10^-2 on lie a few units in the last place off it.
struct PowerTable {
  Ext positive[kPowerTableSize];
  Ext negative[kPowerTableSize];
};

PowerTable buildPowerTable();

// The table, computed on first use and kept for the run.
inline const PowerTable& powerTable() {
  static const PowerTable table = buildPowerTable();
  return table;
}

// A positive number in 128 bits: significand * 2^exponent, the top bit of the significand set.
// Products of the table's entries this wide lie within 2^-120 of the exact ones, so each
// direction can take the product of a whole chain at once where it proves that the chain's
// roundings do not change the result.
using U128 = unsigned __int128;
struct Wide {
  U128 significand;
  int exponent;
};

// a * b truncated to 128 bits.
constexpr Wide wideMultiply(Wide a, Wide b) {
  const U128 mask = ~std::uint64_t{0};
  const U128 a1 = a.significand >> 64, a0 = a.significand & mask;
  const U128 b1 = b.significand >> 64, b0 = b.significand & mask;
  const U128 low = a0 * b0;
  const U128 cross1 = a1 * b0, cross0 = a0 * b1;
  const U128 middle = (cross1 & mask) + (cross0 & mask) + (low >> 64);
  U128 high = a1 * b1 + (cross1 >> 64) + (cross0 >> 64) + (middle >> 64);
  int exponent = a.exponent + b.exponent + 128;
  if ((high >> 127) == 0) {  // the product of two numbers in [1, 2) is in [1, 4)
    high = (high << 1) | ((middle >> 63) & 1);
    --exponent;
  }
  return {high, exponent};
}

// n (not 0) exactly.
constexpr Wide wideOf(std::uint64_t n) {
  const int top = 63 - std::countl_zero(n);
  return {U128{n} << (127 - top), top - 127};
}

// An extended value s * 2^e, s with its top bit set.
struct Unpacked {
  std::uint64_t s;
  int e;
};

// a * b rounded to 64 bits, to nearest with ties to even: the extended unit's product.
constexpr Unpacked multiplyRounded(Unpacked a, Unpacked b) {
  const U128 p = U128{a.s} * b.s;  // in [2^126, 2^128)
  const bool top = (p >> 127) != 0;
  const U128 q = top ? p : p << 1;
  std::uint64_t high = static_cast<std::uint64_t>(q >> 64);
  const auto rest = static_cast<std::uint64_t>(q);
  int e = a.e + b.e + (top ? 64 : 63);
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  // Without a branch on the rounding, which follows the data.
  high += static_cast<std::uint64_t>(rest > kHalf) |
          (static_cast<std::uint64_t>(rest == kHalf) & high & 1);
  if (high == 0) [[unlikely]] {  // carried out of the top bit
    high = kHalf;
    ++e;
  }
  return {high, e};
}

// The entries of the table taken apart, by the same squarings in integers, at compile time:
// entries 0..8 of the negative column, then of the positive one. Far from the ends of the
// extended range, the extended unit's product is multiplyRounded() exactly.
inline constexpr auto kUnpackedPowers = [] {
  struct {
    Unpacked entry[2 * kPowerTableSize];
  } all{};
  // 1/10 rounded to nearest: 0xCCCCCCCCCCCCCCCD * 2^-67 (the last digit C rounded up), and 10.
  all.entry[0] = {0xCCCCCCCCCCCCCCCD, -67};
  all.entry[kPowerTableSize] = {0xA000000000000000, -60};
  for (int k = 1; k < 2 * kPowerTableSize; ++k) {
    if (k == kPowerTableSize) continue;
    all.entry[k] = multiplyRounded(all.entry[k - 1], all.entry[k - 1]);
  }
  return all;
}();

// The product of the entries of a column (kUnpackedPowers.entry, resp. that + kPowerTableSize)
// at the set bits of bits, exactly as wide; 1 for no bits.
constexpr Wide wideProduct(const Unpacked* column, unsigned bits) {
  Wide w{U128{1} << 127, -127};
  for (int k = 0; k < kPowerTableSize; ++k) {
    if ((bits >> k) & 1) w = wideMultiply(w, {U128{column[k].s} << 64, column[k].e - 64});
  }
  return w;
}

}  // namespace suchi
