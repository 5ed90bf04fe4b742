// The controls of the four screens as the definitions give them (shared with the player's tests).
#pragma once

#include <cstdint>

namespace suchi::rt::test {

struct ScreenRow {
  const char* form;
  int order;
  const char* name;
  int type;
  std::uint32_t style;
  int x, y, width, height;
  int points;
  bool italic, underlined;
  std::uint32_t textColor;
  const char* text;
};

inline constexpr ScreenRow kScreenRows[] = {
#include "tests/formdef/screen_table.inc"
};

}  // namespace suchi::rt::test
