#include "textconv/parse.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "textconv/extended.h"
#include "textconv/powers.h"
#include "base/errors.h"

namespace suchi {
namespace {

using Wide = unsigned __int128;

constexpr int kMaxSignificantDigits = 28;
constexpr std::int64_t kScaleLimit = 512;
// Exponent digits beyond this cannot change the outcome: the scale is then out of range whatever
// the dropped digits and skipped zeros of a text of at most 2^31 bytes add to it.
constexpr std::int64_t kExponentCap = std::int64_t{1} << 40;

enum class ExponentClass { kNone, kE, kD };
enum class NumericType { kInt16, kInt32, kSingle, kDouble };

// The state of one decimal reading.
struct DecimalScan {
  bool negative = false;
  Wide digits = 0;        // the significant-digit integer
  int taken = 0;          // significant digits in `digits`
  std::int64_t scale = 0; // the value is digits * 10^scale
  ExponentClass exponent = ExponentClass::kNone;
  std::size_t end = 0;    // first byte not taken
};

bool isDigit(int c) { return c >= '0' && c <= '9'; }

// Reads the bytes of the number. A blank ends the number as the end of the text does; since
// no byte that the reading looks for is a blank, a blank needs no test of its own.
class Cursor {
 public:
  Cursor(const Text& text, std::size_t pos)
      : begin_(text.data()), at_(text.data() + pos), end_(text.data() + text.size()) {}
  int peek() const { return at_ < end_ ? static_cast<unsigned char>(*at_) : -1; }
  bool takeIf(char c) {
    if (at_ < end_ && *at_ == c) {
      ++at_;
      return true;
    }
    return false;
  }
  // The digit under the cursor, taken, or -1 (nothing taken).
  int takeDigit() {
    if (at_ < end_) {
      const unsigned d = static_cast<unsigned char>(*at_) - unsigned{'0'};
      if (d <= 9) {
        ++at_;
        return static_cast<int>(d);
      }
    }
    return -1;
  }
  void take() { ++at_; }
  std::size_t pos() const { return static_cast<std::size_t>(at_ - begin_); }

 private:
  const char* begin_;
  const char* at_;
  const char* end_;
};

DecimalScan scanDecimal(const Text& text, std::size_t start) {
  DecimalScan scan;
  Cursor in(text, start);
  if (in.takeIf('-')) {
    scan.negative = true;
  } else {
    in.takeIf('+');
  }
  while (in.takeIf('0')) {
  }

  std::int64_t dropped = 0;
  std::int64_t fractionTaken = 0;
  std::int64_t zerosSkipped = 0;
  // The first 19 digits always fit 64 bits; the rest of the 28 go through the wide integer.
  std::uint64_t head = 0;
  int d = in.takeDigit();
  for (; d >= 0 && scan.taken < 19; d = in.takeDigit(), ++scan.taken) head = head * 10 + d;
  scan.digits = head;
  for (; d >= 0; d = in.takeDigit()) {
    if (scan.taken < kMaxSignificantDigits) {
      scan.digits = scan.digits * 10 + static_cast<unsigned>(d);
      ++scan.taken;
    } else {
      ++dropped;
    }
  }
  if (in.takeIf('.')) {
    if (scan.taken == 0) {
      while (in.takeIf('0')) ++zerosSkipped;
    }
    const int before = scan.taken;
    d = in.takeDigit();
    for (; d >= 0 && scan.taken < 19; d = in.takeDigit(), ++scan.taken) head = head * 10 + d;
    if (scan.taken > before) scan.digits = head;
    for (; d >= 0; d = in.takeDigit()) {
      if (scan.taken < kMaxSignificantDigits) {
        scan.digits = scan.digits * 10 + static_cast<unsigned>(d);
        ++scan.taken;
      }
    }
    fractionTaken = scan.taken - before;
  }

  std::int64_t exponent = 0;
  const int letter = in.peek();
  if (letter == 'E' || letter == 'e' || letter == 'D' || letter == 'd') {
    scan.exponent = (letter == 'E' || letter == 'e') ? ExponentClass::kE : ExponentClass::kD;
    in.take();
    bool negativeExponent = false;
    if (in.takeIf('-')) {
      negativeExponent = true;
    } else {
      in.takeIf('+');
    }
    for (int d = in.takeDigit(); d >= 0; d = in.takeDigit()) {
      if (exponent < kExponentCap) exponent = exponent * 10 + d;
    }
    if (negativeExponent) exponent = -exponent;
  }
  scan.scale = dropped - fractionTaken - zerosSkipped + exponent;
  scan.end = in.pos();
  return scan;
}

// digits * 10^scale in extended precision, with the sign.
Ext scaledValue(const DecimalScan& scan) {
  std::uint64_t significand = 0;
  std::int32_t binaryExponent = 0;
  const auto high = static_cast<std::uint64_t>(scan.digits >> 64);
  if (high != 0) {
    // The bits shifted out are dropped, not rounded.
    const int extra = 64 - std::countl_zero(high);
    significand = static_cast<std::uint64_t>(scan.digits >> extra);
    binaryExponent = extra;
  } else {
    const auto low = static_cast<std::uint64_t>(scan.digits);
    const int shift = std::countl_zero(low);
    significand = low << shift;
    binaryExponent = -shift;
  }
  Ext x = compose(scan.negative, binaryExponent, significand);

  const PowerTable& table = powerTable();
  const Ext* column = scan.scale > 0 ? table.positive : table.negative;
  // The set bits of the scale's magnitude, highest first.
  auto magnitude = static_cast<unsigned>(scan.scale > 0 ? scan.scale : -scan.scale);
  while (magnitude != 0) {
    const int k = std::bit_width(magnitude) - 1;
    x = x * column[k];
    magnitude ^= 1U << k;
  }
  return x;
}

// x has no fractional bits (0 included).
bool isWhole(Ext x) {
  if (x == 0) return true;
  const ExtParts parts = decompose(x);
  if (parts.exponent >= 0) return true;
  if (parts.exponent <= -64) return false;
  return (parts.significand & ((std::uint64_t{1} << -parts.exponent) - 1)) == 0;
}

// A whole number within the 16-bit, resp. 32-bit range.
bool isWhole16(Ext x) { return x >= -32768 && x <= 32767 && isWhole(x); }
bool isWhole32(Ext x) { return x >= -2147483648.0 && x <= 2147483647.0 && isWhole(x); }

// The type that the byte after the number selects; `in` is left after the suffix it took.
NumericType typeBySuffix(Cursor& in, const DecimalScan& scan, Ext x) {
  if (in.takeIf('&')) return isWhole32(x) ? NumericType::kInt32 : NumericType::kDouble;
  if (in.takeIf('%') && isWhole16(x)) return NumericType::kInt16;
  if (in.takeIf('!')) return NumericType::kSingle;
  if (in.takeIf('#')) return NumericType::kDouble;
  if (x >= -2147483648.0 && x <= 2147483647.0 && isWhole(x))
    return (x >= -32768 && x <= 32767) ? NumericType::kInt16 : NumericType::kInt32;
  return scan.taken < 8 ? NumericType::kSingle : NumericType::kDouble;
}

// The type of the value x, and in `end` the first byte after its type suffix.
NumericType selectType(const DecimalScan& scan, const Text& text, Ext x, std::size_t& end) {
  end = scan.end;
  if (scan.exponent == ExponentClass::kE) return NumericType::kSingle;
  if (scan.exponent == ExponentClass::kD) return NumericType::kDouble;
  Cursor in(text, scan.end);
  const NumericType type = typeBySuffix(in, scan, x);
  end = in.pos();
  return type;
}

double decimalValue(const Text& text, std::size_t start, std::size_t& end) {
  const DecimalScan scan = scanDecimal(text, start);
  if (scan.digits == 0) {
    selectType(scan, text, Ext{0}, end);  // a zero takes its suffix too: "0!" is a number
    return 0;
  }
  if (scan.scale >= kScaleLimit || scan.scale <= -kScaleLimit) {
    // The value lies far outside every integer range; its suffix is taken as for any such value.
    selectType(scan, text, Ext{0.5}, end);
    throw RuntimeError(err::kOverflow);
  }
  const Ext x = scaledValue(scan);
  switch (selectType(scan, text, x, end)) {
    case NumericType::kInt16:
    case NumericType::kInt32:
      return static_cast<double>(x);  // a whole number in range: exact
    case NumericType::kSingle: {
      const float single = static_cast<float>(x);
      if (std::isinf(single)) throw RuntimeError(err::kOverflow);
      return single;
    }
    case NumericType::kDouble:
      break;
  }
  const double result = static_cast<double>(x);
  if (std::isinf(result)) throw RuntimeError(err::kOverflow);
  return result;
}

int digitValue(int c, int base) {
  int d = 99;
  if (c >= '0' && c <= '9') d = c - '0';
  else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
  else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
  return d < base ? d : -1;
}

// Hexadecimal or octal digits from `pos` to the first byte that is not one; `end` is that
// byte, or stays where it was when there is no digit.
double radixValue(const Text& text, std::size_t pos, int base, std::size_t& end) {
  double value = 0;
  const std::size_t first = pos;
  for (; pos < text.size(); ++pos) {
    const int d = digitValue(static_cast<unsigned char>(text[pos]), base);
    if (d < 0) break;
    value = value * base + d;  // the product is exact; the sum is rounded to double
  }
  if (pos > first) end = pos;
  // More digits than a double holds: an overflow like any other, not an infinite number.
  if (std::isinf(value)) throw RuntimeError(err::kOverflow);
  return value;
}

// The value of `text`, and in `end` where the reading stopped, set before any error is raised.
double readNumber(const Text& text, std::size_t& end) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  end = i;
  if (i == text.size()) return 0;
  const char c = text[i];
  const int next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : -1;
  if (c == '&') {
    const bool hasMore = i + 2 < text.size();
    if ((next == 'H' || next == 'h') && hasMore) return radixValue(text, i + 2, 16, end);
    if ((next == 'O' || next == 'o') && hasMore) return radixValue(text, i + 2, 8, end);
    return 0;
  }
  if (c == '+' || c == '-') {
    if (!isDigit(next) && next != '.') return 0;
    // A sign and a point with no digit ("-.", "+.x") read as 0 but are no number.
    const int afterPoint = i + 2 < text.size() ? static_cast<unsigned char>(text[i + 2]) : -1;
    if (next == '.' && !isDigit(afterPoint)) return 0;
  } else if (c == '.') {
    if (!isDigit(next)) return 0;
  } else if (!isDigit(static_cast<unsigned char>(c))) {
    return 0;
  }
  return decimalValue(text, i, end);
}

}  // namespace

double NUMVALUE(const Text& text) {
  std::size_t end;
  return readNumber(text, end);
}

std::size_t numberEnd(const Text& text) {
  std::size_t end = 0;
  try {
    readNumber(text, end);
  } catch (const RuntimeError&) {
    // An overflow: the reading had gone as far as the number goes.
  }
  return end;
}

}  // namespace suchi
