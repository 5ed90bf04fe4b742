// Conversion between the program's Shift-JIS texts (code page 932) and UTF-8 or UTF-16, used at
// the boundary to the toolkit and by the form-definition assembler. Every conversion takes time
// in proportion to its text, whatever characters it holds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "base/text.h"

namespace suchi {

// UTF-8 to code page 932. A character that the code page cannot hold, or a malformed UTF-8
// sequence, becomes "?".
Text toShiftJis(std::string_view utf8);

// UTF-16 (as the toolkit holds its strings) to code page 932. A character that the code page
// cannot hold, or a surrogate without its partner, becomes "?".
Text toShiftJis(std::u16string_view utf16);

// Bytes that the UTF-16 character starting at `at` takes in code page 932 (a "?" counts 1);
// `at` moves past it. `at` must be inside `utf16`.
std::size_t shiftJisWidth(std::u16string_view utf16, std::size_t& at);

// Code page 932 to UTF-8. A byte sequence that is not valid in the code page becomes "?".
std::string fromShiftJis(std::string_view sjis);

// Code page 932 to UTF-16, the same characters as fromShiftJis, written to `out`, which has
// room for 2 × sjis.size() units (no character takes more than two). Returns the units of the
// text; the room past them may have been written over.
std::size_t fromShiftJisToUtf16(std::string_view sjis, char16_t* out);

// True when the whole of `utf8` converts to code page 932 without a replacement.
bool fitsShiftJis(std::string_view utf8);

// True when `utf8` is well-formed UTF-8 (no overlong form, surrogate or code point above
// U+10FFFF).
bool isUtf8(std::string_view utf8);

}  // namespace suchi
