// Reading a number from the text that the user typed.
#pragma once

#include <cstddef>

#include "base/text.h"

namespace suchi {

// The value of `text` as a double. It never rejects a text: malformed text gives 0.
//
// Leading blanks (byte 0x20 only) are skipped. Then the first byte decides the form:
// "&H"/"&h" or "&O"/"&o" followed by at least one byte reads hexadecimal or octal digits, each
// step value * base + digit rounded to double, no sign; "+" or "-" followed by a digit or ".",
// "." followed by a digit, or a digit reads a decimal number; anything else gives 0.
//
// A decimal number ends at the first blank after the leading ones. It is read as an exact
// integer of at most 28 significant digits (further integer digits only raise the scale,
// further fraction digits are ignored) times a power of ten, with an optional exponent after
// "E"/"e" or "D"/"d". That integer is truncated to a 64-bit significand and scaled in extended
// precision by the shared power table, one rounded product per bit of the scale from 256 down.
// The value is then rounded once to its numeric type and widened to double:
//   - an "E" exponent gives single precision, a "D" exponent double precision;
//   - without an exponent letter the byte after the number chooses: "&" a 32-bit integer when the
//     value is a whole number in its range, else double; "%" a 16-bit integer likewise, else
//     the byte after it is read as below; "!" single; "#" double; any other byte a 16-bit or
//     32-bit integer for a whole number in range, else single for fewer than 8 significant
//     digits and double for 8 or more.
// So "0.1" gives the single nearest 0.1, and "0.1#" or "0.10000000" the double nearest it.
// Bytes after the number and its suffix are ignored.
//
// Runtime error 6 (overflow) when the integer is not 0 and the scale lies outside -511..511,
// when the value exceeds the largest finite value of its type, and when a hexadecimal or octal
// text has more digits than a double can hold.
double NUMVALUE(const Text& text);

// Where NUMVALUE's reading of `text` stops, so that a caller can tell a text that is wholly a
// number from one with bytes that NUMVALUE ignores; it shares the reading and raises no error.
// The position of the first byte after the number and its type suffix: "12abc" gives 2,
// "2.5!" 4, "&HFF" 4, "1 2" 1, "  7  " 3, "1E39" 4. When the text holds no number, the
// position of its first byte that is not a blank, where nothing was taken: "abc" and "&H"
// give 0, so do "-." and "&HZ" (no digit); a text of blanks only gives its length.
std::size_t numberEnd(const Text& text);

}  // namespace suchi
