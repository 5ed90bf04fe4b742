// Arbitrary bytes as an entry text. NUMVALUE never crashes, gives a finite number, fails only
// with overflow, and keeps these invariants:
//  - a single-precision form (an "E" exponent, a "!" suffix, or at most 7 significant digits
//    without exponent letter or type suffix) gives a value a float holds exactly;
//  - a minus sign before a number that starts with a digit negates its value;
//  - bytes after a blank that follows the number change nothing;
// and, where the rule computes exactly, it agrees with a correctly rounded conversion
// (exactValue below), both for the input and for a decimal text made from its bytes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "base/errors.h"
#include "textconv/parse.h"

namespace {

// The value, or nothing for an overflow; any other outcome stops the run.
std::optional<double> valueOf(const suchi::Text& text) {
  try {
    const double value = suchi::NUMVALUE(text);
    if (!std::isfinite(value)) std::abort();
    return value;
  } catch (const suchi::RuntimeError& e) {
    if (e.code() != suchi::err::kOverflow) std::abort();
    return std::nullopt;
  }
}

bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

// True when the text's own form says single precision (or a value a single holds).
bool singleForm(const suchi::Text& text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == suchi::Text::npos) return true;
  if (text[i] == '+' || text[i] == '-') ++i;
  int significant = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '.' && !point) {
      point = true;
    } else if (isDigit(c)) {
      if (significant > 0 || c != '0') ++significant;
    } else {
      break;
    }
  }
  const char next = i < text.size() ? text[i] : ' ';
  const char after = i + 1 < text.size() ? text[i + 1] : ' ';
  if (next == 'E' || next == 'e' || next == '!' || (next == '%' && after == '!')) return true;
  if (next == 'D' || next == 'd' || next == '&' || next == '%' || next == '#') return false;
  return significant <= 7;
}

// The exact class of the rule. A decimal text has the significant-digit integer M and the scale
// exponent s (exponent minus fraction digits). When M has at most 19 digits, M is exact in the
// 64-bit significand; when moreover s >= 0 and M x 10^s < 2^64, every scaling step multiplies by
// a table entry 10, 100, 10^4, 10^8 or 10^16, each exact, and each product is an integer below
// 2^64, hence exact. Then x = M x 10^s exactly, and the typed value is x rounded once to the
// type: single for an E exponent, a "!" suffix, or "%!" when x lies outside the 16-bit range;
// otherwise x itself (a whole number in an integer type's range) or x rounded to double. So the
// value is strtof or strtod of the same digits, which round correctly. Returns nothing for a
// text outside the class (including any that the scan reads otherwise, such as "&" forms).
std::optional<double> exactValue(const suchi::Text& text) {
  std::size_t i = text.find_first_not_of(' ');
  if (i == suchi::Text::npos) return std::nullopt;
  bool negative = false;
  if (text[i] == '+' || text[i] == '-') negative = text[i++] == '-';
  std::string digits;
  std::int64_t scale = 0;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (text[i] == '.' && !point) {
      point = true;
    } else if (isDigit(text[i])) {
      digits.push_back(text[i]);
      if (point) --scale;
    } else {
      break;
    }
  }
  if (digits.empty()) return std::nullopt;
  bool single = false;
  const char letter = i < text.size() ? text[i] : ' ';
  if (letter == 'E' || letter == 'e' || letter == 'D' || letter == 'd') {
    single = letter == 'E' || letter == 'e';
    ++i;
    bool minus = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) minus = text[i++] == '-';
    std::int64_t exponent = 0;
    for (; i < text.size() && isDigit(text[i]); ++i)
      if ((exponent = exponent * 10 + (text[i] - '0')) > 1000) return std::nullopt;
    scale += minus ? -exponent : exponent;
  }
  digits.erase(0, std::min(digits.find_first_not_of('0'), digits.size()));
  if (digits.empty()) return 0.0;
  if (digits.size() > 19 || scale < 0) return std::nullopt;
  // M x 10^s below 2^64.
  unsigned __int128 x = 0;
  for (char c : digits) x = x * 10 + static_cast<unsigned>(c - '0');
  for (std::int64_t k = 0; k < scale; ++k)
    if ((x *= 10) >> 64 != 0) return std::nullopt;
  if (x >> 64 != 0) return std::nullopt;
  const bool noLetter = !(letter == 'E' || letter == 'e' || letter == 'D' || letter == 'd');
  const char suffix = noLetter && i < text.size() ? text[i] : ' ';
  const char afterSuffix = noLetter && i + 1 < text.size() ? text[i + 1] : ' ';
  if (suffix == '!') single = true;
  if (suffix == '%' && afterSuffix == '!' && x > 32767 + static_cast<unsigned>(negative))
    single = true;
  const std::string decimal = digits + std::string(static_cast<std::size_t>(scale), '0');
  const double magnitude = single ? static_cast<double>(std::strtof(decimal.c_str(), nullptr))
                                  : std::strtod(decimal.c_str(), nullptr);
  return negative ? -magnitude : magnitude;
}

// A decimal text of the exact class from the input's bytes: digits, a point, an exponent and a
// suffix in the forms the rule distinguishes.
suchi::Text exactText(const std::uint8_t* data, std::size_t size) {
  std::uint64_t bits = 0;
  for (std::size_t k = 0; k < size && k < 8; ++k)
    bits |= static_cast<std::uint64_t>(data[k]) << (8 * k);
  const unsigned shape = size > 8 ? data[8] : 0;
  const unsigned digitCount = 1 + (bits >> 59) % 19;
  std::string digits = std::to_string(bits % 10000000000000000000ULL);
  if (digits.size() > digitCount) digits.resize(digitCount);
  static const char* const letters[] = {"E", "D", "e", "d", "", "", "", ""};
  static const char* const suffixes[] = {"", "!", "#", "&", "%", "%!", "%#", "x"};
  const char* letter = letters[shape % 8];
  // Without an exponent a fraction digit would make the scale negative.
  const std::size_t fraction = *letter ? (shape >> 3) % (digits.size() + 1) : 0;
  suchi::Text text = size > 9 && data[9] % 2 ? "-" : "";
  text += digits.substr(0, digits.size() - fraction);
  if (fraction > 0) text += "." + digits.substr(digits.size() - fraction);
  if (*letter)
    text += letter + std::to_string(fraction + (size > 9 ? data[9] / 2 % 8 : 0));
  else
    text += suffixes[size > 10 ? data[10] % 8 : 0];
  return text;
}

void checkExact(const suchi::Text& text) {
  const std::optional<double> expected = exactValue(text);
  if (!expected) return;
  const std::optional<double> value = valueOf(text);
  if (!value || *value != *expected) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const suchi::Text text(reinterpret_cast<const char*>(data), size);
  const std::optional<double> value = valueOf(text);
  checkExact(text);
  checkExact(exactText(data, size));

  if (value && singleForm(text) && static_cast<double>(static_cast<float>(*value)) != *value)
    std::abort();

  const std::size_t first = text.find_first_not_of(' ');
  if (first == suchi::Text::npos) return 0;
  if (isDigit(text[first])) {
    const std::optional<double> negated = valueOf("-" + text.substr(first));
    if (value.has_value() != negated.has_value()) std::abort();
    if (value && *negated != -*value) std::abort();
  }
  const std::optional<double> extended = valueOf(text + " 9");
  if (value.has_value() != extended.has_value()) std::abort();
  if (value && *extended != *value) std::abort();
  return 0;
}
