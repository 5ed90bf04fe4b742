// Any 8 bytes as a double. For every finite value NUMTEXT writes at most 22 bytes in the
// display grammar
//   sign  = " " | "-"                      (" " for positive values and zero)
//   fixed = digits ["." digits] | "." digits
//   exp   = digit ["." digits] "D" ("+" | "-") digit digit digit
// with at most 15 significant digits, no leading zero, no trailing zero after a point, and
// reading it back as a double ("#" appended) gives the value within a relative 1e-14.
// Magnitudes from 1.797693134862315e308 up show as 1.79769313486232D+308, beyond the double
// range, and read back as an overflow.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "textconv/format.h"
#include "textconv/parse.h"
#include "base/errors.h"

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

void require(bool condition) {
  if (!condition) std::abort();
}

bool allDigits(const std::string& s) {
  for (char c : s)
    if (!isDigit(c)) return false;
  return true;
}

// The body after the sign byte follows the grammar.
void checkBody(const std::string& body) {
  if (const std::size_t d = body.find('D'); d != std::string::npos) {
    require(body.size() - d == 5 && (body[d + 1] == '+' || body[d + 1] == '-'));
    require(allDigits(body.substr(d + 2)));
    const std::string mantissa = body.substr(0, d);
    require(!mantissa.empty() && isDigit(mantissa[0]) && mantissa[0] != '0');
    if (mantissa.size() > 1) {
      require(mantissa[1] == '.' && mantissa.size() > 2 && mantissa.size() <= 16);
      require(allDigits(mantissa.substr(2)) && mantissa.back() != '0');
    }
    return;
  }
  const std::size_t point = body.find('.');
  const std::string whole = body.substr(0, point);
  const std::string fraction = point == std::string::npos ? "" : body.substr(point + 1);
  require(allDigits(whole) && allDigits(fraction));
  if (point != std::string::npos) require(!fraction.empty() && fraction.back() != '0');
  if (whole.empty()) {
    require(point != std::string::npos);
  } else {
    require(whole[0] != '0');
  }
  require(whole.size() + fraction.size() <= 15);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(double)) return 0;
  double value = 0;
  std::memcpy(&value, data, sizeof value);
  if (!std::isfinite(value)) return 0;

  const suchi::Text text = suchi::NUMTEXT(value);
  require(text.size() >= 2 && text.size() <= suchi::kMaxNumberTextLength);
  require(text[0] == (value < 0 ? '-' : ' '));
  if (value == 0) {
    require(text == " 0");
    return 0;
  }
  checkBody(text.substr(1));

  try {
    const double back = suchi::NUMVALUE(text + "#");
    require(std::fabs(back - value) <= 1e-14 * std::fabs(value));
  } catch (const suchi::RuntimeError& e) {
    require(e.code() == suchi::err::kOverflow && std::fabs(value) >= 1.797693134862315e308);
  }
  return 0;
}
