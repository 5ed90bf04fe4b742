// The powers of ten that scale numbers between their decimal and binary forms.
// Reading a number multiplies by them, formatting divides by them; both use this one table so
// that the two directions agree on every last bit.
#pragma once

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
Wide wideMultiply(Wide a, Wide b);

// n (not 0) exactly.
Wide wideOf(std::uint64_t n);

// The product of the entries of a column (table.positive or table.negative) at the set bits of
// bits, exactly as wide; 1 for no bits.
Wide wideProduct(const Ext* column, unsigned bits);

}  // namespace suchi
