#include "textconv/parse.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "base/errors.h"
#include "textconv/extended.h"
#include "textconv/powers.h"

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
  Wide digits = 0;         // the significant-digit integer
  int taken = 0;           // significant digits in `digits`
  std::int64_t scale = 0;  // the value is digits * 10^scale
  ExponentClass exponent = ExponentClass::kNone;
  std::size_t end = 0;  // first byte not taken
};

bool isDigit(int c) {
  return c >= '0' && c <= '9';
}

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
bool isWhole16(Ext x) {
  return x >= -32768 && x <= 32767 && isWhole(x);
}
bool isWhole32(Ext x) {
  return x >= -2147483648.0 && x <= 2147483647.0 && isWhole(x);
}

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
    case NumericType::kInt32: return static_cast<double>(x);  // a whole number in range: exact
    case NumericType::kSingle: {
      const float single = static_cast<float>(x);
      if (std::isinf(single)) throw RuntimeError(err::kOverflow);
      return single;
    }
    case NumericType::kDouble: break;
  }
  const double result = static_cast<double>(x);
  if (std::isinf(result)) throw RuntimeError(err::kOverflow);
  return result;
}

constexpr std::uint64_t kMaxUint64 = ~std::uint64_t{0};
constexpr std::uint64_t kPowersOfTen[20] = {1,
                                            10,
                                            100,
                                            1000,
                                            10000,
                                            100000,
                                            1000000,
                                            10000000,
                                            100000000,
                                            1000000000,
                                            10000000000,
                                            100000000000,
                                            1000000000000,
                                            10000000000000,
                                            100000000000000,
                                            1000000000000000,
                                            10000000000000000,
                                            100000000000000000,
                                            1000000000000000000,
                                            10000000000000000000U};

// Whether the eight bytes of v (in memory order) are all digits.
bool eightDigits(std::uint64_t v) {
  return (v & 0xF0F0F0F0F0F0F0F0) == 0x3030303030303030 &&
         ((v + 0x0606060606060606) & 0xF0F0F0F0F0F0F0F0) == 0x3030303030303030;
}

// The value of eight digits, the first in the lowest byte.
std::uint64_t valueOfEight(std::uint64_t v) {
  v -= 0x3030303030303030;
  v = v * 10 + (v >> 8);  // pairs
  return (((v & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
          (((v >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
         32;
}

// Takes the digits from p on into `digits` (which wraps around past 19 of them: the caller
// counts them), eight at a time while they last. Returns the byte after them less "0".
[[gnu::always_inline]] inline unsigned takeDigits(const char*& p, const char* end,
                                                  std::uint64_t& digits) {
  if constexpr (std::endian::native == std::endian::little) {
    while (end - p >= 8) {
      std::uint64_t v = 0;
      std::memcpy(&v, p, 8);
      if (!eightDigits(v)) break;
      digits = digits * 100000000 + valueOfEight(v);
      p += 8;
    }
  }
  unsigned d = static_cast<unsigned char>(*p) - unsigned{'0'};
  for (; d <= 9; d = static_cast<unsigned char>(*++p) - unsigned{'0'}) digits = digits * 10 + d;
  return d;
}

// Where the eight bytes from p are one to seven digits (the first not 0), a point and digits:
// their value without the point in `digits`, the digits after the point in `places`, and p
// after them. A number with a few places then needs no digit-by-digit reading of its whole part.
[[gnu::always_inline]] inline bool pointInEight(const char*& p, const char* end,
                                                std::uint64_t& digits, int& places) {
  if constexpr (std::endian::native == std::endian::little) {
    if (end - p < 8) return false;
    std::uint64_t v = 0;
    std::memcpy(&v, p, 8);
    // The lowest byte that is no digit sees no carry or borrow from the digits below it, and
    // sets its top bit in one of the two: below "0" in the difference, above "9" (and below
    // 0xBA) in the sum, 0xBA or above in both.
    const auto other = [](std::uint64_t w) {
      return ((w + 0x4646464646464646) | (w - 0x3030303030303030)) & 0x8080808080808080;
    };
    const int point = std::countr_zero(other(v)) >> 3;  // 8: no such byte
    if (point == 0 || point == 8 || ((v >> (8 * point)) & 0xFF) != '.') return false;
    // The point taken out and a "0" put before the digits: the same value in eight digits.
    const std::uint64_t before = (std::uint64_t{1} << (8 * point)) - 1;
    const std::uint64_t w = ((v & before) | ((v >> 8) & ~before)) << 8 | '0';
    if (other(w) != 0) return false;
    digits = valueOfEight(w);
    places = 7 - point;
    p += 8;
    return true;
  } else {
    return false;
  }
}

enum class ShortType { kWhole, kSingle, kDouble };

// What the text fixes of the type: single or double precision, or (no exponent letter and no
// "!" or "#" after the number) the general reading's choice by the value and the digits.
enum class Form { kSingle, kDouble, kByValue };

// The type that the general reading gives a number of `taken` significant digits written in
// `form`; `whole32` says whether its value is a whole number in the 32-bit range, which every
// type holds exactly.
ShortType shortType(Form form, std::ptrdiff_t taken, bool whole32) {
  if (form == Form::kSingle) return ShortType::kSingle;
  if (form == Form::kDouble) return ShortType::kDouble;
  if (whole32) return ShortType::kWhole;
  return taken < 8 ? ShortType::kSingle : ShortType::kDouble;
}

// x = s * 2^e rounded to a significand of `bits` bits (nearest, ties to even), as the bit
// pattern of a normal float (bits 24) or double (bits 53) with the sign; false outside the
// normal range of that type. Without kTies, x is known to lie off every half between two values.
template <bool kTies>
bool roundTo(Unpacked x, int bits, int bias, bool negative, std::uint64_t& pattern) {
  const int drop = 64 - bits;
  std::uint64_t m = x.s >> drop;
  const std::uint64_t up = (x.s >> (drop - 1)) & 1;  // at or above the half
  if constexpr (kTies) {
    const std::uint64_t beyond = (x.s & ((std::uint64_t{1} << (drop - 1)) - 1)) != 0;
    m += up & (beyond | m);
  } else {
    m += up;
  }
  // The top bit of m adds one to the exponent field, and a carry of the rounding out of the
  // significand one more: the format's own rule. The field must lie in 1 .. 2 * bias.
  const std::uint64_t unsignedPattern =
      (static_cast<std::uint64_t>(x.e + 63 + bias - 1) << (bits - 1)) + m;
  const std::uint64_t lowest = std::uint64_t{1} << (bits - 1);
  if (unsignedPattern - lowest >= static_cast<std::uint64_t>(2 * bias) << (bits - 1)) return false;
  pattern = unsignedPattern | (negative ? std::uint64_t{1} << (bits == 24 ? 31 : 63) : 0);
  return true;
}

// The product of the table entries that scale by 10^scale, |scale| < kScaleLimit, exactly as
// wide, cut to its top 64 bits: about significand * 2^exponent, at most one unit below.
struct ScaleProduct {
  std::uint64_t significand;
  int exponent;
};

constexpr auto kScaleProducts = [] {
  struct {
    ScaleProduct product[2 * kScaleLimit - 1];
  } all{};
  for (int scale = 1 - kScaleLimit; scale < kScaleLimit; ++scale) {
    const suchi::Wide w = wideProduct(kUnpackedPowers.entry + (scale > 0 ? kPowerTableSize : 0),
                                      static_cast<unsigned>(scale > 0 ? scale : -scale));
    all.product[scale + kScaleLimit - 1] = {static_cast<std::uint64_t>(w.significand >> 64),
                                            w.exponent + 64};
  }
  return all;
}();

// The reading of every text that the short forms leave: see readNumber.
double generalValue(const Text& text);

// x rounded to its type, or false when it is no normal number of that type.
template <bool kTies>
[[gnu::always_inline]] inline bool roundedValue(Unpacked x, ShortType type, bool negative,
                                                double& result) {
  if (type == ShortType::kWhole) {
    const auto whole = static_cast<double>(x.s >> -x.e);
    result = negative ? -whole : whole;
    return true;
  }
  std::uint64_t pattern = 0;
  if (type == ShortType::kSingle) {
    if (!roundTo<kTies>(x, 24, 127, negative, pattern)) return false;
    result = std::bit_cast<float>(static_cast<std::uint32_t>(pattern));
    return true;
  }
  if (!roundTo<kTies>(x, 53, 1023, negative, pattern)) return false;
  result = std::bit_cast<double>(pattern);
  return true;
}

// The general reading's products by the power table for digits (not 0) * 10^scale, highest set
// bit of |scale| first, each rounded to 64 bits; then its choice of type and its rounding to it.
// Out of line: the one product of `scaled` nearly always stands for them. The general reading
// reads the text where the result is no normal number of its type.
[[gnu::noinline]] double chainedValue(std::uint64_t digits, int scale, bool negative, Form form,
                                      std::ptrdiff_t taken, const Text& text) {
  const int shift = std::countl_zero(digits);
  Unpacked x{digits << shift, -shift};
  const Unpacked* powers = kUnpackedPowers.entry + (scale > 0 ? kPowerTableSize : 0);
  for (auto magnitude = static_cast<unsigned>(scale > 0 ? scale : -scale); magnitude != 0;) {
    const int k = std::bit_width(magnitude) - 1;
    x = multiplyRounded(x, powers[k]);
    magnitude ^= 1U << k;
  }
  // A whole number in the 32-bit range: |x| below 2^31, or -2^31 itself; exact as a double.
  const int lead = x.e + 63;
  const bool inRange = lead < 31 || (lead == 31 && negative && x.s == std::uint64_t{1} << 63);
  const bool whole32 =
      inRange && x.e < 0 && x.e > -64 && (x.s & ((std::uint64_t{1} << -x.e) - 1)) == 0;
  if (double result = 0; roundedValue<true>(x, shortType(form, taken, whole32), negative, result))
    return result;
  return generalValue(text);
}

// The tail of shortDecimal for digits (not 0) * 10^scale, |scale| < 512. The general reading's
// products, each rounded to 64 bits, done at once: its result is the exact product of digits and
// the entries times 1 + d with |d| <= 9 * 2^-64 (at most nine roundings), within 9 units of its
// last place. The one product of digits and the table product cut to 64 bits, itself cut to 64
// bits, lies less than 3 units below the exact one (less than 2 from the cut factor, less than 1
// from the cut product, the wide product's own cuts far below that). So where it lies 16 units
// or more from every half between the type's values (and, if the type depends on it, from every
// whole number below 2^32), the general reading's result lies on the same side of each, and its
// choice of type and its rounding come out the same from it; about one number in sixty is left
// to the chain of products. Where the result is no normal number of its type, the general reading
// reads the text.
double scaled(std::uint64_t digits, int scale, bool negative, Form form, std::ptrdiff_t taken,
              const Text& text) {
  const int shift = std::countl_zero(digits);
  const std::uint64_t s = digits << shift;
  const ScaleProduct& w = kScaleProducts.product[scale + kScaleLimit - 1];
  U128 p = U128{s} * w.significand;  // in [2^126, 2^128)
  const auto unnormal = static_cast<unsigned>(~(p >> 127) & 1);
  p <<= unnormal;
  const Unpacked x{static_cast<std::uint64_t>(p >> 64),
                   w.exponent + 64 - shift - static_cast<int>(unnormal)};
  constexpr std::uint64_t kUnits = 16;
  bool proven = true;
  if (form == Form::kByValue) {
    const int fractionBits = -x.e;  // below the units place
    // Below 2^32 and at least 1/2: not within kUnits of a whole number.
    if (fractionBits >= 32 && fractionBits <= 64) {
      const std::uint64_t mask = ~std::uint64_t{0} >> (64 - fractionBits);
      const std::uint64_t fraction = x.s & mask;
      proven = fraction >= kUnits && fraction <= mask - kUnits;
    }
  }
  const ShortType type = shortType(form, taken, false);
  const int drop = type == ShortType::kSingle ? 64 - 24 : 64 - 53;
  const std::uint64_t rest = x.s & ((std::uint64_t{1} << drop) - 1),
                      half = std::uint64_t{1} << (drop - 1);
  proven = proven && rest - (half - kUnits) >= 2 * kUnits;
  if (!proven) [[unlikely]]
    return chainedValue(digits, scale, negative, form, taken, text);
  if (double result = 0; roundedValue<false>(x, type, negative, result)) return result;
  return generalValue(text);
}

// The common short forms, read in one pass: [sign] digits [. digits] [E|D [sign] digits], at
// most 19 significant digits (a 64-bit integer, so the truncation to a 64-bit significand drops
// nothing), at most four exponent digits, and no "&" or "%" after the number. The value is the
// one the general reading gives: the same exact integer scaled by the same products of the
// power table, the same choice of type and the same rounding to it. Any other text, and one
// whose value faults, goes to the general reading.
// The text's terminating NUL stands for its end: like the end, it is no digit, point, sign,
// exponent letter or suffix, and a NUL inside the text ends the number as any such byte does.
// A text that the general reading finds no number in (it gives 0) has no digits here either,
// since only a sign at the start, a point and an exponent letter are passed over: it reads as 0
// or is handed on at its "&" or "%".
double shortDecimal(const Text& text) {
  const char* p = text.c_str();
  const char* const end = p + text.size();
  while (*p == ' ') ++p;
  const bool negative = *p == '-';
  if (*p == '-' || *p == '+') ++p;
  while (*p == '0') ++p;
  std::uint64_t digits = 0;
  std::ptrdiff_t taken = 0, scale = 0;
  const char* first = p;
  bool fraction = true;  // digits after the point may follow
  if (int places = 0; pointInEight(p, end, digits, places)) {
    taken = 7;
    scale = -places;
  } else {
    fraction = takeDigits(p, end, digits) == unsigned{'.'} - unsigned{'0'};
    taken = p - first;
    if (fraction) {
      ++p;
      if (taken == 0) {
        const char* const zeros = p;
        while (*p == '0') ++p;
        scale = zeros - p;
      }
    }
  }
  if (fraction) {
    first = p;
    takeDigits(p, end, digits);
    taken += p - first;
    scale -= p - first;
  }
  if (taken > 19) return generalValue(text);
  Form form = Form::kByValue;
  // Every byte that fixes the type lies above the blank; the end of the text does not.
  if (const auto c = static_cast<unsigned char>(*p); c > ' ') {
    if ((c | 0x20) - unsigned{'d'} <= 1) {
      form = (c | 0x20) == 'e' ? Form::kSingle : Form::kDouble;
      ++p;
      const bool negativeExponent = *p == '-';
      if (*p == '-' || *p == '+') ++p;
      int value = 0, count = 0;
      for (unsigned d = static_cast<unsigned char>(*p) - unsigned{'0'}; d <= 9;
           d = static_cast<unsigned char>(*++p) - unsigned{'0'}) {
        if (++count > 4) return generalValue(text);
        value = value * 10 + static_cast<int>(d);
      }
      scale += negativeExponent ? -value : value;
    } else if (c == '!') {
      form = Form::kSingle;
    } else if (c == '#') {
      form = Form::kDouble;
    } else if (c == '&' || c == '%') {
      return generalValue(text);
    }
  }
  if (digits == 0) return 0;
  if (scale >= kScaleLimit || scale <= -kScaleLimit) return generalValue(text);

  // A whole number: the products of the exact powers 10 .. 10^16 that scale it stay exact while
  // they fit 64 bits, so x is digits * 10^scale itself, and every type rounds that integer once,
  // as the conversions of the integer to float and double do.
  if (scale >= 0 && scale <= 19 && digits <= kMaxUint64 / kPowersOfTen[scale]) {
    const std::uint64_t whole = digits * kPowersOfTen[scale];
    const ShortType type = shortType(
        form, taken, whole <= (negative ? std::uint64_t{2147483648} : std::uint64_t{2147483647}));
    if (type == ShortType::kSingle) {
      const float rounded = static_cast<float>(whole);
      if (std::isinf(rounded)) return generalValue(text);
      return negative ? -rounded : rounded;
    }
    const double rounded = static_cast<double>(whole);  // exact for kWhole
    if (std::isinf(rounded)) return generalValue(text);
    return negative ? -rounded : rounded;
  }

  // The table products in integers, which keeps them off the extended unit's latency and its
  // store-to-load round trips.
  return scaled(digits, static_cast<int>(scale), negative, form, taken, text);
}

int digitValue(int c, int base) {
  int d = 99;
  if (c >= '0' && c <= '9')
    d = c - '0';
  else if (c >= 'A' && c <= 'F')
    d = c - 'A' + 10;
  else if (c >= 'a' && c <= 'f')
    d = c - 'a' + 10;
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

// Out of line, so that the short forms are read without saving the registers that the general
// reading uses.
[[gnu::noinline]] double generalValue(const Text& text) {
  std::size_t end;
  return readNumber(text, end);
}

}  // namespace

double NUMVALUE(const Text& text) {
  // shortDecimal reads the common short forms and hands every other text to the general
  // reading; a short form's value is the general reading's, bit for bit.
  return shortDecimal(text);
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
