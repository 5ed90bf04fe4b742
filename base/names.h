// Names of resources, forms, controls, handlers and mnemonics, compared without regard to case.
#pragma once

#include <string_view>

namespace suchi {

// One rule, the same in every locale: ASCII letters match either case; a Shift-JIS double-byte
// character matches only itself, although its trail byte may fall among the ASCII letters.
bool equalNoCase(std::string_view a, std::string_view b);

}  // namespace suchi
