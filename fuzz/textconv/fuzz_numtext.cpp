// Any 8 bytes as a double. For every finite value NUMTEXT writes at most 22 bytes in the
// display grammar
//   sign  = " " | "-"                      (" " for positive values and zero)
//   fixed = digits ["." digits] | "." digits
//   exp   = digit ["." digits] "D" ("+" | "-") digit digit digit
// with at most 15 significant digits, no leading zero, no trailing zero after a point, and
// reading it back as a double ("#" appended) gives the value within a relative 1e-14.
// Magnitudes from 1.797693134862315e308 up show as 1.79769313486232D+308, beyond the double
// range, and read back as an overflow.
// Two value oracles where the rule computes exactly: a value that is exactly a decimal of at most
// 15 significant digits shows exactly those digits (so the text reads back as the same double),
// both for the input and for such a value made from its bytes; and a value in [1, 2), which the
// rule does not scale, shows the first 15 digits of its exact expansion, rounded on the 16th.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/errors.h"
#include "textconv/format.h"
#include "textconv/parse.h"

namespace {

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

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

// The text as a decimal that strtod reads ("D" as "E").
double readBack(std::string text) {
  if (const std::size_t d = text.find('D'); d != std::string::npos) text[d] = 'E';
  return std::strtod(text.c_str(), nullptr);
}

// N / 2^j for N < 2^53 and j <= 24 is a double, and its decimal expansion is the integer
// N x 5^j with j digits after the point: short when that integer, without its trailing zeros,
// has at most 15 digits. Returns whether `value` was made so.
bool shortDecimal(const std::uint8_t* data, std::size_t size, double& value) {
  if (size < 11) return false;
  std::uint64_t bits = 0;
  std::memcpy(&bits, data, sizeof bits);
  std::uint64_t n = bits % (std::uint64_t{1} << 53);
  static const std::uint64_t kTens[] = {10ULL, 100ULL, 10000ULL, 100000000ULL,
                                        10000000000000000ULL};
  n %= kTens[data[8] % 5];
  const int j = data[9] % 25;
  unsigned __int128 expansion = n;
  for (int k = 0; k < j; ++k) expansion *= 5;
  if (expansion == 0) return false;
  while (expansion % 10 == 0) expansion /= 10;
  int digits = 0;
  for (unsigned __int128 e = expansion; e != 0; e /= 10) ++digits;
  if (digits > 15) return false;
  value = std::ldexp(static_cast<double>(n), -j) * (data[10] % 2 ? -1 : 1);
  return true;
}

void checkShort(double value) {
  const suchi::Text text = suchi::NUMTEXT(value);
  require(readBack(text) == value);
}

// [1, 2): the rule takes the digits straight from the value's exact expansion.
void checkUnscaled(double value) {
  const double a = std::fabs(value);
  if (!(a >= 1 && a < 2)) return;
  char exact[80];
  std::snprintf(exact, sizeof exact, "%.60f", a);  // exact: a has at most 52 fraction bits
  // d1 and the 15 digits after the point; d1..d15 are kept and d16 decides.
  std::string digits = std::string(1, exact[0]) + std::string(exact + 2, 14);
  if (exact[16] >= '5') {
    std::size_t at = digits.size();
    while (digits[--at] == '9') digits[at] = '0';
    ++digits[at];
  }
  digits.erase(digits.find_last_not_of('0') + 1);
  std::string expected = value < 0 ? "-" : " ";
  expected += digits.substr(0, 1);
  if (digits.size() > 1) expected += "." + digits.substr(1);
  require(suchi::NUMTEXT(value) == expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < sizeof(double)) return 0;
  double value = 0;
  std::memcpy(&value, data, sizeof value);
  if (double made = 0; shortDecimal(data, size, made)) checkShort(made);
  if (!std::isfinite(value)) return 0;
  checkUnscaled(value);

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
