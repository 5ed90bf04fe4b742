// The text operations that the program performs itself: the tail of a text and concatenation.
// Positions and lengths count bytes.
#pragma once

#include <cstdint>
#include <string_view>

#include "base/text.h"

namespace suchi {

// The length that stands for "the rest of the text".
inline constexpr std::int32_t kRestOfText = 2147483647;

// At most `length` bytes of `text` from position `start` (1 is the first byte), and at most to
// its end; the empty text when `start` lies beyond the end. Runtime error 5 when `start` lies
// outside 1..2147483647 or `length` is negative. SUBTEXT("RADIO10", 6, kRestOfText) is "10".
Text SUBTEXT(std::string_view text, std::int32_t start, std::int32_t length);

// The bytes of `left` followed by those of `right`. Runtime error 15 when together they are
// longer than kMaxTextLength.
Text CONCAT(std::string_view left, std::string_view right);

}  // namespace suchi
