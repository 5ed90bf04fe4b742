#include "textconv/fullwidth.h"

#include <array>
#include <cstdint>

#include "textconv/sjis.h"

namespace suchi {
namespace {

// The ASCII character of each double-byte code, 0 for none: made once from what the code page
// reads each code as, so that the duplicate codes of a form (0xEEFC and 0xFA57 both read as
// U+FF02) fold too.
const std::array<char, 0x10000>& asciiOfCode() {
  static const std::array<char, 0x10000> table = [] {
    std::array<char, 0x10000> t{};
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      if (!isLeadByte(static_cast<unsigned char>(lead))) continue;
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        if (!isTrailByte(static_cast<unsigned char>(trail))) continue;
        const char code[] = {static_cast<char>(lead), static_cast<char>(trail)};
        const std::string utf8 = fromShiftJis(std::string_view(code, 2));
        if (utf8.size() != 3) continue;
        const char32_t c = (static_cast<unsigned char>(utf8[0]) & 0x0F) << 12 |
                           (static_cast<unsigned char>(utf8[1]) & 0x3F) << 6 |
                           (static_cast<unsigned char>(utf8[2]) & 0x3F);
        if (c >= 0xFF01 && c <= 0xFF5E) t[lead << 8 | trail] = static_cast<char>(c - 0xFF01 + 0x21);
        if (c == 0x3000) t[lead << 8 | trail] = ' ';
      }
    }
    return t;
  }();
  return table;
}

}  // namespace

Text foldFullWidth(const Text& text) {
  Text out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    const auto trail = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    if (!isLeadByte(c) || !isTrailByte(trail)) {
      out.push_back(text[i]);
      continue;
    }
    if (const char ascii = asciiOfCode()[c << 8 | trail]) {
      out.push_back(ascii);
    } else {
      out.push_back(text[i]);
      out.push_back(text[i + 1]);
    }
    ++i;
  }
  return out;
}

}  // namespace suchi
