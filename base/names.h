// Names of resources, forms, controls, handlers and mnemonics, compared without regard to case.
#pragma once

#include <cstddef>
#include <string_view>

namespace suchi {

// One rule, the same in every locale: ASCII letters match either case; a Shift-JIS double-byte
// character matches only itself, although its trail byte may fall among the ASCII letters.
bool equalNoCase(std::string_view a, std::string_view b);

// A hash under that rule: names that equalNoCase finds equal hash alike, so that a table of
// names can be searched by it.
std::size_t hashNoCase(std::string_view name);

}  // namespace suchi
