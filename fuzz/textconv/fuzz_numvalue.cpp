// Arbitrary bytes as an entry text. NUMVALUE never crashes, gives a finite number, fails only
// with overflow, and keeps these invariants:
//  - a single-precision form (an "E" exponent, a "!" suffix, or at most 7 significant digits
//    without exponent letter or type suffix) gives a value a float holds exactly;
//  - a minus sign before a number that starts with a digit negates its value;
//  - bytes after a blank that follows the number change nothing.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

#include "textconv/parse.h"
#include "base/errors.h"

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

bool isDigit(char c) { return c >= '0' && c <= '9'; }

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const suchi::Text text(reinterpret_cast<const char*>(data), size);
  const std::optional<double> value = valueOf(text);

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
