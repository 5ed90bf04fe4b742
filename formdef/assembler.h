// The assembler of form definitions: source text in the syntax of printer.h to the binary
// script. Used at build time by suchi-formasm and by the tests.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace suchi::formdef {

struct Assembled {
  std::vector<std::uint8_t> bytes;
  std::string error;  // empty on success, else "file:line: message" with the offending text
};

Assembled assemble(std::string_view source, std::string_view fileName);

}  // namespace suchi::formdef
