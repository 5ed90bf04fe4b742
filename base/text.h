// Text values of the program: counted strings of Shift-JIS (code page 932) bytes.
#pragma once

#include <cstdint>
#include <cstring>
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

// Whether every byte of `s` is below 0x80. The texts are mostly names and short captions:
// eight bytes a word, the last word overlapping, rather than a test per byte.
inline bool isAscii(std::string_view s) {
  const char* p = s.data();
  const std::size_t n = s.size();
  const auto word = [p](std::size_t at) {
    std::uint64_t w;
    std::memcpy(&w, p + at, sizeof w);
    return w;
  };
  constexpr std::uint64_t kHigh = 0x8080808080808080;
  if (n >= 8) {
    std::uint64_t any = word(n - 8);
    for (std::size_t at = 0; at + 8 <= n; at += 8) any |= word(at);
    return (any & kHigh) == 0;
  }
  unsigned char any = 0;
  for (std::size_t at = 0; at < n; ++at) any |= static_cast<unsigned char>(p[at]);
  return any < 0x80;
}

}  // namespace suchi
