// The display text of a number, as the result lists show it.
#pragma once

#include <cstddef>

#include "base/text.h"

namespace suchi {

// The longest display text: sign, 15 digits, point, "D", exponent sign and three digits.
inline constexpr std::size_t kMaxNumberTextLength = 22;

// The display text of a finite double: a sign byte (a blank for positive values and zero, "-"
// for negative ones), then at most 15 significant digits.
//
// The magnitude is brought to [1, 10) in extended precision by dividing by the shared power
// table (by its negative column for magnitudes below 1), sixteen digits are cut from the exact
// value, and the sixteenth alone rounds the fifteenth (5 or more rounds up). Trailing zeros of
// the fraction are dropped and no "0" stands before a leading point. Fixed notation is used
// for decimal exponents 0..14 and for smaller numbers that need at most 15 places after the
// point; otherwise the exponent form d.ddd"D"±eee with exactly three exponent digits.
// Examples: " 0", "-.25", " 1200", " .333333333333333", " 1D-016", " 1.79769313486232D+308".
Text NUMTEXT(double value);

// As NUMTEXT, written to `out` without allocating. `out` must have room for
// kMaxNumberTextLength bytes; those after the text are overwritten with unspecified bytes.
// Returns the length of the text; no terminator is added.
std::size_t formatNumber(double value, char* out);

// As formatNumber, by the divisions alone. They define the digits; formatNumber reaches the same
// ones by one product where it can prove them, and tests compare the two.
std::size_t formatNumberByDivision(double value, char* out);

}  // namespace suchi
