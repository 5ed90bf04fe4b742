// Full-width forms of the ASCII characters, as an input method types them, read as those
// characters.
#pragma once

#include "base/text.h"

namespace suchi {

// `text` (Shift-JIS) with each full-width form of an ASCII character (U+FF01..U+FF5E) replaced
// by that character and each ideographic blank (U+3000) by an ASCII blank: "１２" gives "12",
// "－３．５" gives "-3.5". Every other character is kept as it is, so a trail byte is never
// read as a character of its own.
Text foldFullWidth(const Text& text);

}  // namespace suchi
