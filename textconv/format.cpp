#include "textconv/format.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "textconv/extended.h"
#include "textconv/powers.h"

namespace suchi {
namespace {

constexpr std::uint64_t kTen15 = 1000000000000000;  // 10^15

// floor(log2) of 10^(2^k): a magnitude below 2^kPowerBits[k] is below entry k of the positive
// column, one of at least 2^-kPowerBits[k] above entry k of the negative column.
constexpr int kPowerBits[kPowerTableSize] = {3, 6, 13, 26, 53, 106, 212, 425, 850};

// The binary exponent of a nonzero finite double: |value| in [2^e, 2^(e+1)).
int binaryExponentOf(double value) {
  const int biased = static_cast<int>((std::bit_cast<std::uint64_t>(value) >> 52) & 0x7ff);
  return biased == 0 ? -1075 : biased - 1023;  // subnormals lie below every entry tested here
}

// The magnitude as a in [1, 10) and its decimal exponent. The divisions (not multiplications
// by the opposite column) decide the last bits of a. Entries that the binary exponent already
// rules out are not compared.
Ext scaleToOneDigit(double value, int& decimalExponent) {
  const PowerTable& table = powerTable();
  Ext a = extAbs(Ext(value));
  const int e = binaryExponentOf(value);
  int pexp = 0;
  if (a < 1) {
    int k = kPowerTableSize - 1;
    while (k >= 0 && e >= -kPowerBits[k]) --k;  // a >= 2^-kPowerBits[k] > entry k
    for (; k >= 0; --k) {
      if (a <= table.negative[k]) {
        a = a / table.negative[k];
        pexp += 1 << k;
      }
    }
    pexp = -pexp;
    if (!(a >= 1 && a < 2)) {
      --pexp;
      a = a * table.positive[0];
    }
  } else if (a >= 2) {
    int k = kPowerTableSize - 1;
    while (k >= 0 && e < kPowerBits[k]) --k;  // a < 2^kPowerBits[k] <= entry k
    for (; k >= 0; --k) {
      if (a >= table.positive[k]) {
        a = a / table.positive[k];
        pexp += 1 << k;
      }
    }
  }
  decimalExponent = pexp;
  return a;
}

// Fifteen digits of a, rounded by the sixteenth, as an integer below 10^15, or 10^15 when
// the rounding carries into a new leading digit.
std::uint64_t roundedDigits(Ext a) {
  const ExtParts parts = decompose(a);
  // a < 16, so the binary exponent is at most -60 and the product needs at most 114 bits.
  const unsigned shift = static_cast<unsigned>(-parts.exponent);
  const auto sixteen = static_cast<std::uint64_t>(
      (static_cast<unsigned __int128>(parts.significand) * kTen15) >> shift);
  return sixteen / 10 + (sixteen % 10 >= 5 ? 1 : 0);
}

// The division chain in one product. For a decimal exponent E the chain ends at
// a = |value| * S(E) * (1 + d), where S(E) is the reciprocal of the product of the table entries
// it divided by (the binary digits of E; for E < 0 those of -E - 1, and the closing factor 10)
// and |d| <= 10 * 2^-64 covers its roundings (at most nine divisions and the multiplication).
// Every rounded digit string depends on a only through floor(a * 10^14 + 1/2), so the product of
// the value with S(E) * 10^14, correct to far better than 2^-100, gives the chain's digits
// whenever it lies more than 10^15 * 10 * 2^-64 (< 2^-10) from a half: the path below demands
// 2^-9 and leaves the rest (under one value in a hundred) to the chain itself. Where the chain
// chose another exponent (a value within 2^-54 of a power of ten, for the squared entries
// differ that much from the powers) both ways give the digits of that power: one, or
// fifteen nines that carry into it.

// 1 / entry in 128 bits, truncated.
Wide wideReciprocal(Ext entry) {
  const ExtParts parts = decompose(entry);
  const std::uint64_t d = parts.significand;
  if (d == std::uint64_t{1} << 63) return {U128{1} << 127, -190 - parts.exponent};
  // floor(2^191 / d), one 64-bit digit at a time.
  U128 rest = U128{1} << 63;
  const U128 q1 = (rest << 64) / d;
  rest = (rest << 64) % d;
  const U128 q0 = (rest << 64) / d;
  return {(q1 << 64) | q0, -191 - parts.exponent};
}

constexpr int kMinExponent = -308;  // of the normal doubles' decimal exponents
constexpr int kMaxExponent = 308;
constexpr int kExponents = kMaxExponent - kMinExponent + 1;

struct ScaledTables {
  // S(E) * 10^14 as its two halves and exponent.
  struct Scale {
    std::uint64_t high;
    std::uint64_t low;
    int exponent;
  } scale[kExponents];
  // The double nearest 10^E for E = kMinExponent + 1 .. kMaxExponent + 1 (the last infinite).
  double power[kExponents];
};

ScaledTables buildScaledTables() {
  const PowerTable& table = powerTable();
  ScaledTables out{};
  const Wide ten14 = wideOf(kTen15 / 10);
  for (int e = kMinExponent; e <= kMaxExponent; ++e) {
    Wide w = ten14;
    const int bits = e >= 0 ? e : -e - 1;
    if (e < 0) w = wideMultiply(w, wideOf(10));
    for (int k = 0; k < kPowerTableSize; ++k) {
      if ((bits >> k) & 1) {
        w = wideMultiply(w, wideReciprocal(e >= 0 ? table.positive[k] : table.negative[k]));
      }
    }
    out.scale[e - kMinExponent] = {static_cast<std::uint64_t>(w.significand >> 64),
                                   static_cast<std::uint64_t>(w.significand), w.exponent};
    char text[8];
    const auto end = std::to_chars(text, text + sizeof text, e + 1).ptr;
    std::string power = "1e" + std::string(text, end);
    double p = std::numeric_limits<double>::infinity();
    std::from_chars(power.data(), power.data() + power.size(), p);  // stays infinite if too large
    out.power[e - kMinExponent] = p;
  }
  return out;
}

const ScaledTables& scaledTables() {
  static const ScaledTables tables = buildScaledTables();
  return tables;
}

// The chain's rounded digits and exponent of a normal double by the one product, or false where
// the product lies too near a half to decide (and for subnormals, whose neighbouring powers of
// ten are not near any double).
bool scaledDigits(double value, std::uint64_t& digits, int& decimalExponent) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  if (biased == 0 || biased == 0x7ff) return false;
  const std::uint64_t significand = (bits << 11) | (std::uint64_t{1} << 63);
  const int binary = biased - 1023;  // |value| in [2^binary, 2^(binary+1))
  const int low =
      (binary * 78913) >> 18;  // floor(binary * log10 2): |value| in [10^low, 10^(low+2))
  const ScaledTables& tables = scaledTables();
  const int e = low + (std::fabs(value) >= tables.power[low - kMinExponent] ? 1 : 0);
  const ScaledTables::Scale& s = tables.scale[e - kMinExponent];
  const U128 product = U128{significand} * s.high + ((U128{significand} * s.low) >> 64);
  // product * 2^(binary - 63 + exponent + 64) is |value| * S(E) * 10^14 < 2^50; in 64.64 fixed
  // point it is product shifted right by 12 to 21 places.
  const auto shift = static_cast<unsigned>(-(binary + 65 + s.exponent));
  const U128 fixed = product >> shift;
  const auto fraction = static_cast<std::uint64_t>(fixed);
  constexpr std::uint64_t kHalf = std::uint64_t{1} << 63;
  constexpr std::uint64_t kMargin = std::uint64_t{1} << 55;  // 2^-9
  if (fraction - (kHalf - kMargin) < 2 * kMargin) return false;
  digits = static_cast<std::uint64_t>(fixed >> 64) + (fraction >> 63);
  decimalExponent = e;
  return true;
}

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

void putPair(char* at, std::uint32_t pair) {
  std::memcpy(at, kPairs + 2 * pair, 2);
}

// The four digits of v < 10000 at at[0..4).
void putFour(char* at, std::uint32_t v) {
  putPair(at, v / 100);
  putPair(at + 2, v % 100);
}

// All fifteen digits of digits < 10^15, leading and trailing zeros included, at out[0..15).
// The halves are independent, so their divisions overlap.
void putFifteen(char* out, std::uint64_t digits) {
  const auto high = static_cast<std::uint32_t>(digits / 100000000);  // 7 digits
  const auto low = static_cast<std::uint32_t>(digits % 100000000);   // 8 digits
  const std::uint32_t top = high / 10000;                            // 3 digits
  out[0] = static_cast<char>('0' + top / 100);
  putPair(out + 1, top % 100);
  putFour(out + 3, high % 10000);
  putFour(out + 7, low / 10000);
  putFour(out + 11, low % 10000);
}

}  // namespace

// Writes into a scratch buffer with fixed-size copies, which may run past the text; the
// caller's buffer receives one fixed-size copy.
namespace {

constexpr std::size_t kScratch = 48;

std::size_t formatInto(double value, char* out, bool byDivision) {
  char* p = out;
  if (value == 0) {
    std::memcpy(p, " 0", 2);
    return 2;
  }
  *p++ = value < 0 ? '-' : ' ';

  int exponent = 0;
  std::uint64_t digits = 0;
  if (byDivision || !scaledDigits(value, digits, exponent)) {
    const Ext a = scaleToOneDigit(value, exponent);
    digits = roundedDigits(a);
  }
  // A carry through fifteen nines (and a guard should a division round a up to 10).
  if (digits >= kTen15) {
    digits = kTen15 / 10;
    ++exponent;
  }
  char d[32] = {};  // room for the 16-byte copies from any digit position
  putFifteen(d, digits);
  int n = 15;
  while (d[n - 1] == '0') --n;

  if (exponent >= 0 && exponent <= 14) {
    // The integer part is the first exponent + 1 of the fifteen digits, zeros included.
    const int whole = exponent + 1;
    std::memcpy(p, d, 16);
    if (n <= whole) return static_cast<std::size_t>(1 + whole);
    p[whole] = '.';
    std::memcpy(p + whole + 1, d + whole, 16);
    return static_cast<std::size_t>(1 + n + 1);
  }
  if (exponent < 0 && (-exponent - 1) + n <= 15) {
    const int zeros = -exponent - 1;
    *p++ = '.';
    std::memset(p, '0', 16);
    std::memcpy(p + zeros, d, 16);
    return static_cast<std::size_t>(2 + zeros + n);
  }
  *p++ = d[0];
  if (n > 1) {
    *p++ = '.';
    std::memcpy(p, d + 1, 16);
    p += n - 1;
  }
  *p++ = 'D';
  *p++ = exponent < 0 ? '-' : '+';
  const int magnitude = exponent < 0 ? -exponent : exponent;
  *p++ = static_cast<char>('0' + magnitude / 100);
  putPair(p, static_cast<std::uint32_t>(magnitude % 100));
  p += 2;
  return static_cast<std::size_t>(p - out);
}

}  // namespace

std::size_t formatNumber(double value, char* out) {
  char scratch[kScratch] = {};
  const std::size_t length = formatInto(value, scratch, false);
  std::memcpy(out, scratch, kMaxNumberTextLength);
  return length;
}

std::size_t formatNumberByDivision(double value, char* out) {
  char scratch[kScratch] = {};
  const std::size_t length = formatInto(value, scratch, true);
  std::memcpy(out, scratch, kMaxNumberTextLength);
  return length;
}

Text NUMTEXT(double value) {
  char scratch[kScratch] = {};
  return Text(scratch, formatInto(value, scratch, false));
}

}  // namespace suchi
