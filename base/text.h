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

}  // namespace suchi
