// Hand-written form definition bytes for the tests, independent of the assembler.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "formdef/command.h"
#include "formdef/window_types.h"
#include "textconv/sjis.h"

namespace suchi::formdef::testing {

class Bytes {
 public:
  std::vector<std::uint8_t> b;

  Bytes& i16(int v) {
    const auto u = static_cast<std::uint16_t>(v);
    b.push_back(static_cast<std::uint8_t>(u & 0xFF));
    b.push_back(static_cast<std::uint8_t>(u >> 8));
    return *this;
  }
  Bytes& i32(std::int64_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int s = 0; s < 32; s += 8) b.push_back(static_cast<std::uint8_t>((u >> s) & 0xFF));
    return *this;
  }
  // A UTF-8 text, stored as Shift-JIS with its zero byte.
  Bytes& text(std::string_view utf8) { return raw(toShiftJis(utf8)); }
  Bytes& raw(std::string_view sjis) {
    b.insert(b.end(), sjis.begin(), sjis.end());
    b.push_back(0);
    return *this;
  }
  Bytes& header() {
    b.push_back('F');
    b.push_back('B');
    return i16(1).i16(1);
  }
  // A command's code, named as in formdef/command.h; its operands follow.
  Bytes& cmd(int code) { return i16(code); }
  Bytes& create3(int type, std::uint32_t style, std::uint32_t ex = 0) {
    return cmd(code::kCreate3).i32(type).i32(style).i32(ex);
  }
  Bytes& begin() { return cmd(code::kBlockBegin); }
  Bytes& end() { return cmd(code::kBlockEnd); }
  // Header, __CLASS "F" "", __CREATE3 of a form.
  Bytes& form() { return header().cmd(code::kClass).text("F").text("").create3(kForm, 0x00CF0115); }
  // form(), block begin, then a control of `type`: the caller continues inside the block.
  Bytes& control(int type, std::uint32_t style = 0x50000000) {
    return form().begin().create3(type, style);
  }
  // Closes the control block and the script.
  Bytes& close() { return end().end(); }
};

}  // namespace suchi::formdef::testing
