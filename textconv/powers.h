// The powers of ten that scale numbers between their decimal and binary forms.
// Reading a number multiplies by them, formatting divides by them; both use this one table so
// that the two directions agree on every last bit.
#pragma once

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

}  // namespace suchi
