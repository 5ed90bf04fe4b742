// Conversions of numbers to integers: array indexes, line numbers, branch selectors and
// 16-bit integer results.
#pragma once

#include <cstdint>

namespace suchi {

// Nearest integer, halves away from zero (0.5 is added or subtracted in extended precision,
// then the sum is truncated). Runtime error 6 outside -2147483648..2147483647 or for a NaN.
std::int32_t ROUNDAWAY32(double value);

// As ROUNDAWAY32, for the 16-bit range -32768..32767.
std::int16_t ROUNDAWAY16(double value);

// Nearest integer, halves to even. Runtime error 6 outside -32768..32767 or for a NaN.
std::int16_t ROUNDEVEN16(double value);

// The selector of a computed branch over `count` targets: ROUNDAWAY16 of the value when that
// lies in 1..count, otherwise 0 (the statement after the branch runs, without an error).
int computedBranch(double selector, int count);

}  // namespace suchi
