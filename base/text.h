// Text values of the program: counted strings of Shift-JIS (code page 932) bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace suchi {

// Lengths and positions count bytes; a double-byte character counts as 2.
// std::string gives the value semantics that text variables need.
using Text = std::string;

// The longest text the program can hold.
inline constexpr std::int64_t kMaxTextLength = 2147483647;

// The first byte of a double-byte character of code page 932.
constexpr bool isLeadByte(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// A byte that may follow a lead byte as the second of its character.
constexpr bool isTrailByte(unsigned char c) {
  return c >= 0x40 && c <= 0xFC && c != 0x7F;
}

}  // namespace suchi
