// Every control of the four screens, as the layout tables give it: one table for the tests of
// the player and of the runtime, and for the benchmarks' direct construction. Not part of the
// program: it is what the stored definitions are checked against.
#pragma once

#include <cstdint>
#include <vector>

namespace suchi::formdef::testing {

struct ControlRow {
  const char* form;
  int order;
  const char* name;
  int type;
  std::uint32_t style;
  int x, y, width, height;
  int fontSize;
  bool italic, underline;
  std::uint32_t textColour;
  const char* text;  // UTF-8
};

inline const std::vector<ControlRow>& controlRows() {
  static const std::vector<ControlRow> rows = {
#include "screens/control_table.inc"
  };
  return rows;
}

}  // namespace suchi::formdef::testing
