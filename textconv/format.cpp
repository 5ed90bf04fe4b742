#include "textconv/format.h"

#include <cstdint>
#include <cstring>

#include "textconv/extended.h"
#include "textconv/powers.h"

namespace suchi {
namespace {

constexpr std::uint64_t kTen15 = 1000000000000000;  // 10^15

// The magnitude as a in [1, 10) and its decimal exponent. The divisions (not multiplications
// by the opposite column) decide the last bits of a.
Ext scaleToOneDigit(Ext a, int& decimalExponent) {
  const PowerTable& table = powerTable();
  int pexp = 0;
  if (a < 1) {
    for (int k = kPowerTableSize - 1; k >= 0; --k) {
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
    for (int k = kPowerTableSize - 1; k >= 0; --k) {
      if (a >= table.positive[k]) {
        a = a / table.positive[k];
        pexp += 1 << k;
      }
    }
  }
  decimalExponent = pexp;
  return a;
}

// Fifteen digits of a, rounded by the sixteenth, as an integer of up to 15 digits with its
// trailing zeros removed; `digitCount` receives their number. E grows by one when the rounding
// carries into a new leading digit.
std::uint64_t roundedDigits(Ext a, int& decimalExponent, int& digitCount) {
  const ExtParts parts = decompose(a);
  // a < 16, so the binary exponent is at most -60 and the product needs at most 114 bits.
  const unsigned shift = static_cast<unsigned>(-parts.exponent);
  const auto sixteen =
      static_cast<std::uint64_t>((static_cast<unsigned __int128>(parts.significand) * kTen15) >> shift);
  std::uint64_t digits = sixteen / 10;
  if (sixteen % 10 >= 5) ++digits;
  // A carry through fifteen nines; also a = 10, which a division can round up to.
  if (digits >= kTen15) {
    ++decimalExponent;
    digitCount = 1;
    return 1;
  }
  int count = 15;
  while (digits % 10000 == 0) {
    digits /= 10000;
    count -= 4;
  }
  while (digits % 10 == 0) {
    digits /= 10;
    --count;
  }
  digitCount = count;
  return digits;
}

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Writes the `count` decimal digits of `digits` at out[0..count).
void writeDigits(std::uint64_t digits, int count, char* out) {
  char* p = out + count;
  while (count >= 2) {
    const auto pair = static_cast<unsigned>(digits % 100);
    digits /= 100;
    p -= 2;
    std::memcpy(p, kPairs + 2 * pair, 2);
    count -= 2;
  }
  if (count == 1) *--p = static_cast<char>('0' + digits);
}

}  // namespace

std::size_t formatNumber(double value, char* out) {
  char* p = out;
  if (value == 0) {
    std::memcpy(p, " 0", 2);
    return 2;
  }
  *p++ = value < 0 ? '-' : ' ';

  int exponent = 0;
  const Ext a = scaleToOneDigit(extAbs(Ext(value)), exponent);
  int n = 0;
  const std::uint64_t digits = roundedDigits(a, exponent, n);
  char d[16];
  writeDigits(digits, n, d);

  if (exponent >= 0 && exponent <= 14) {
    const int whole = exponent + 1;
    if (n <= whole) {
      std::memcpy(p, d, n);
      std::memset(p + n, '0', whole - n);
      p += whole;
    } else {
      std::memcpy(p, d, whole);
      p += whole;
      *p++ = '.';
      std::memcpy(p, d + whole, n - whole);
      p += n - whole;
    }
  } else if (exponent < 0 && (-exponent - 1) + n <= 15) {
    *p++ = '.';
    std::memset(p, '0', -exponent - 1);
    p += -exponent - 1;
    std::memcpy(p, d, n);
    p += n;
  } else {
    *p++ = d[0];
    if (n > 1) {
      *p++ = '.';
      std::memcpy(p, d + 1, n - 1);
      p += n - 1;
    }
    *p++ = 'D';
    *p++ = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    *p++ = static_cast<char>('0' + magnitude / 100);
    std::memcpy(p, kPairs + 2 * (magnitude % 100), 2);
    p += 2;
  }
  return static_cast<std::size_t>(p - out);
}

Text NUMTEXT(double value) {
  char buffer[kMaxNumberTextLength];
  return Text(buffer, formatNumber(value, buffer));
}

}  // namespace suchi
