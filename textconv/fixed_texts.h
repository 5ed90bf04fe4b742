// A subsystem's fixed texts: written in UTF-8 for the reader, converted once to code page 932
// and kept for the whole run.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

#include "base/text.h"
#include "textconv/sjis.h"

namespace suchi {

template <std::size_t N>
class FixedTexts {
 public:
  explicit FixedTexts(const std::array<std::string_view, N>& utf8) {
    for (std::size_t i = 0; i < N; ++i) texts_[i] = toShiftJis(utf8[i]);
  }
  const Text& operator[](std::size_t i) const { return texts_[i]; }

 private:
  std::array<Text, N> texts_;
};

}  // namespace suchi
