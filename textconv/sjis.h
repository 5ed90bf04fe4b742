// Conversion between the program's Shift-JIS texts (code page 932) and UTF-8, used at the
// boundary to the toolkit and by the form-definition assembler.
#pragma once

#include <string>
#include <string_view>

#include "base/text.h"

namespace suchi {

// UTF-8 to code page 932. A character that the code page cannot hold, or a malformed UTF-8
// sequence, becomes "?".
Text toShiftJis(std::string_view utf8);

// Code page 932 to UTF-8. A byte sequence that is not valid in the code page becomes "?".
std::string fromShiftJis(std::string_view sjis);

// True when the whole of `utf8` converts to code page 932 without a replacement.
bool fitsShiftJis(std::string_view utf8);

}  // namespace suchi
