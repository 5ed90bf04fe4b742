// The software extended type against the x87 unit: every operation on millions of seeded random
// operands, compared bit for bit. SUCHI_SOFTEXT_COUNT sets the operand count per operation
// (default 2000000), SUCHI_SOFTEXT_SEED the seed.
#include "textconv/softext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "textconv/extended.h"
#include "textconv/softext_fused.h"

namespace suchi {
namespace {

#if defined(__x86_64__) || defined(__i386__)

long double toNative(SoftExt x) {
  long double r = 0;
  const std::uint64_t sig = x.significand();
  const std::uint16_t se = x.signExponent();
  std::memcpy(&r, &sig, 8);
  std::memcpy(reinterpret_cast<char*>(&r) + 8, &se, 2);
  return r;
}

SoftExt fromNative(long double x) {
  std::uint64_t sig = 0;
  std::uint16_t se = 0;
  std::memcpy(&sig, &x, 8);
  std::memcpy(&se, reinterpret_cast<const char*>(&x) + 8, 2);
  return SoftExt::fromBits(se, sig);
}

std::string hex(SoftExt x) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04x:%016llx", x.signExponent(),
                static_cast<unsigned long long>(x.significand()));
  return buf;
}

bool same(SoftExt a, SoftExt b) {
  return a.signExponent() == b.signExponent() && a.significand() == b.significand();
}

std::uint64_t envCount() {
  const char* v = std::getenv("SUCHI_SOFTEXT_COUNT");
  return v != nullptr ? std::strtoull(v, nullptr, 10) : 2000000;
}

std::uint64_t envSeed() {
  const char* v = std::getenv("SUCHI_SOFTEXT_SEED");
  return v != nullptr ? std::strtoull(v, nullptr, 10) : 20261220;
}

// Operands of every kind the arithmetic meets, weighted towards the places where rounding,
// overflow and underflow decide.
class Operands {
 public:
  explicit Operands(std::uint64_t salt) : rng_(envSeed() * 0x9e3779b97f4a7c15ULL + salt) {}

  std::uint64_t bits() { return rng_(); }
  std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(rng_() % n); }

  // A significand with the integer bit set: random, or sparse (few set bits, so that results
  // fall exactly on ties and cancellations run long).
  std::uint64_t significand() {
    switch (below(4)) {
      case 0: {
        std::uint64_t s = 1ULL << 63;
        for (unsigned n = below(4); n > 0; --n) s |= 1ULL << below(64);
        return s;
      }
      case 1:  // a short odd factor high up: products of two of them give ties at 64 bits
        return ((rng_() >> 31) | 1ULL << 32 | 1) << 31;
      case 2:  // many trailing ones or zeros
        return (1ULL << 63) | (below(2) ? (~0ULL >> below(64)) : (rng_() & (~0ULL << below(64))));
      default: return rng_() | 1ULL << 63;
    }
  }

  SoftExt withExponent(std::int32_t e) {
    const auto sign = static_cast<std::uint16_t>(below(2) << 15);
    if (e <= 0) return SoftExt::fromBits(sign, significand() >> (below(63) + 1));  // denormal
    if (e >= 0x7fff) e = 0x7ffe;
    return SoftExt::fromBits(static_cast<std::uint16_t>(sign | e), significand());
  }

  SoftExt special() {
    const auto sign = static_cast<std::uint16_t>(below(2) << 15);
    switch (below(9)) {
      case 0: return SoftExt::fromBits(sign, 0);
      case 1: return SoftExt::fromBits(sign | 0x7fff, 1ULL << 63);
      case 2:
        return SoftExt::fromBits(sign | 0x7fff, (3ULL << 62) | (rng_() >> below(64)));    // QNaN
      case 3: return SoftExt::fromBits(sign | 0x7fff, (1ULL << 63) | (rng_() >> 2 | 1));  // SNaN
      case 4: return SoftExt::fromBits(0xffff, 3ULL << 62);    // indefinite
      case 5: return SoftExt::fromBits(sign, 1);               // smallest
      case 6: return SoftExt::fromBits(sign | 0x7ffe, ~0ULL);  // largest
      case 7: return SoftExt::fromBits(sign | 1, 1ULL << 63);  // smallest normal
      default: return SoftExt::fromBits(sign, ~0ULL >> 1);     // largest denormal
    }
  }

  // One operand. `unsupported` admits the encodings the x87 unit refuses.
  SoftExt value(bool unsupported = true) {
    switch (below(20)) {
      case 0: {  // any encoding the x87 unit supports
        const auto e = static_cast<std::uint16_t>(rng_() & 0xffff);
        const std::uint64_t s = (e & 0x7fff) == 0 ? rng_() >> 1 : rng_() | 1ULL << 63;
        return SoftExt::fromBits(e, s);
      }
      case 1: return withExponent(0x7ffe - static_cast<std::int32_t>(below(80)));  // near overflow
      case 2:
      case 3: return withExponent(static_cast<std::int32_t>(below(80)) - 1);  // near underflow
      case 4:
      case 5: {  // a widened double, as every operand of the program is
        const double d = std::bit_cast<double>(rng_());
        return SoftExt(d);
      }
      case 6: {
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng_()));
        return SoftExt(f);
      }
      case 7: return special();
      case 8:
        return SoftExt(static_cast<std::int64_t>(below(4001)) - 2000) / SoftExt(below(2) ? 1 : 2);
      case 9:
        if (unsupported)  // unnormal, pseudo-infinity or pseudo-NaN
          return SoftExt::fromBits(static_cast<std::uint16_t>(rng_() | 1), rng_() >> 1);
        [[fallthrough]];
      default:  // ordinary magnitudes
        return withExponent(16383 + static_cast<std::int32_t>(below(160)) - 80);
    }
  }

  // A second operand related to the first where that matters: close in magnitude (cancellation),
  // far below with exactly half a unit in its lost bits (ties), or placed so that the result of
  // `op` lands near overflow or underflow.
  SoftExt partner(SoftExt a, char op) {
    const std::int32_t ea = a.exponentField();
    switch (below(8)) {
      case 0:
      case 1:
      case 2: return value();
      case 3: {  // nearly equal or nearly opposite
        std::uint64_t s = a.significand() ^ (rng_() >> below(64) >> 1);
        if (ea != 0) s |= 1ULL << 63;
        const auto e = static_cast<std::int32_t>(ea) + static_cast<std::int32_t>(below(3)) - 1;
        return SoftExt::fromBits(static_cast<std::uint16_t>((rng_() & 0x8000) | (e < 0        ? 0
                                                                                 : e > 0x7ffe ? ea
                                                                                              : e)),
                                 s);
      }
      case 4: {  // d places below, with exactly one half unit (or just above or below) shifted out
        const std::uint32_t d = 1 + below(66);
        std::uint64_t s = significand();
        if (d <= 64) {
          const std::uint64_t low = 1ULL << (d - 1) << 1;
          s = (s & ~(low - 1)) | (low >> 1);
          if (d > 1 && below(3) == 0) s += below(2) ? 1 : -1ULL;
          s |= 1ULL << 63;
        }
        const std::int32_t e = ea - static_cast<std::int32_t>(d);
        if (e < 1) return withExponent(e);
        return SoftExt::fromBits(static_cast<std::uint16_t>((rng_() & 0x8000) | e), s);
      }
      default: {  // the result near the edges of the range, or of the double and float ranges
        static constexpr std::int32_t kTargets[] = {0,
                                                    1,
                                                    64,
                                                    0x7ffe,
                                                    0x7fff,
                                                    16383 - 1022,
                                                    16383 - 1074,
                                                    16383 + 1023,
                                                    16383 - 126,
                                                    16383 - 149,
                                                    16383 + 127};
        const std::int32_t t =
            kTargets[below(std::size(kTargets))] + static_cast<std::int32_t>(below(5)) - 2;
        std::int32_t e = 0;
        if (op == '*')
          e = t - ea + 16383;
        else if (op == '/')
          e = ea - t + 16383;
        else
          e = t;
        if (e >= 0x7fff) e = 0x7ffe;
        return withExponent(e);
      }
    }
  }

 private:
  std::mt19937_64 rng_;
};

// Runs `check` on `count` operands and reports the first few mismatches in hex.
class Mismatches {
 public:
  explicit Mismatches(const char* what) : what_(what) {}
  ~Mismatches() { EXPECT_EQ(count_, 0u) << what_ << ": " << count_ << " mismatches"; }
  void add(const std::string& text) {
    if (++count_ <= 10) ADD_FAILURE() << what_ << ": " << text;
  }

 private:
  const char* what_;
  std::uint64_t count_ = 0;
};

template <typename Soft, typename Native>
void binaryOp(char op, Soft soft, Native native) {
  Operands gen(static_cast<std::uint64_t>(op));
  const char name[] = {op, 0};
  Mismatches bad(name);
  const std::uint64_t n = envCount();
  for (std::uint64_t i = 0; i < n; ++i) {
    const SoftExt a = gen.value();
    const SoftExt b = gen.partner(a, op);
    const SoftExt mine = soft(a, b);
    const SoftExt x87 = fromNative(native(toNative(a), toNative(b)));
    if (!same(mine, x87))
      bad.add(hex(a) + " " + op + " " + hex(b) + ": soft " + hex(mine) + ", x87 " + hex(x87));
  }
}

TEST(SoftExtTest, Add) {
  binaryOp(
      '+', [](SoftExt a, SoftExt b) { return a + b; },
      [](long double a, long double b) { return a + b; });
}

TEST(SoftExtTest, Subtract) {
  binaryOp(
      '-', [](SoftExt a, SoftExt b) { return a - b; },
      [](long double a, long double b) { return a - b; });
}

TEST(SoftExtTest, Multiply) {
  binaryOp(
      '*', [](SoftExt a, SoftExt b) { return a * b; },
      [](long double a, long double b) { return a * b; });
}

TEST(SoftExtTest, Divide) {
  binaryOp(
      '/', [](SoftExt a, SoftExt b) { return a / b; },
      [](long double a, long double b) { return a / b; });
}

TEST(SoftExtTest, CompoundAssignmentsAreTheOperations) {
  Operands gen(1);
  for (int i = 0; i < 10000; ++i) {
    const SoftExt a = gen.value(), b = gen.partner(a, '+');
    SoftExt r = a;
    r += b;
    r -= a;
    r *= b;
    r /= a;
    const SoftExt expected = (((a + b) - a) * b) / a;
    ASSERT_TRUE(same(r, expected)) << hex(a) << " " << hex(b);
  }
}

TEST(SoftExtTest, Comparisons) {
  Operands gen('<');
  Mismatches bad("comparison");
  const std::uint64_t n = envCount();
  for (std::uint64_t i = 0; i < n; ++i) {
    const SoftExt a = gen.value();
    SoftExt b = gen.partner(a, '+');
    switch (gen.below(8)) {
      case 0: b = a; break;
      case 1: b = -a; break;
      default: break;
    }
    const long double na = toNative(a), nb = toNative(b);
    const unsigned mine =
        (a == b) | (a != b) << 1 | (a < b) << 2 | (a <= b) << 3 | (a > b) << 4 | (a >= b) << 5;
    const unsigned x87 = (na == nb) | (na != nb) << 1 | (na < nb) << 2 | (na <= nb) << 3 |
                         (na > nb) << 4 | (na >= nb) << 5;
    if (mine != x87)
      bad.add(hex(a) + " ? " + hex(b) + ": soft " + std::to_string(mine) + ", x87 " +
              std::to_string(x87));
  }
}

TEST(SoftExtTest, NegationOnlyFlipsTheSign) {
  Operands gen('~');
  for (int i = 0; i < 100000; ++i) {
    const SoftExt a = gen.value();
    const SoftExt x87 = fromNative(-toNative(a));
    ASSERT_TRUE(same(-a, x87)) << hex(a) << ": soft " << hex(-a) << ", x87 " << hex(x87);
  }
}

TEST(SoftExtTest, ToDoubleAndFloat) {
  Operands gen('d');
  Mismatches badDouble("to double"), badFloat("to float");
  const std::uint64_t n = envCount();
  for (std::uint64_t i = 0; i < n; ++i) {
    SoftExt a = gen.value();
    if (gen.below(2) == 0) {  // around the double and float ranges, and their rounding ties
      static constexpr std::int32_t kEdges[] = {
          16383 - 1022, 16383 - 1074, 16383 + 1023, 16383 - 126, 16383 - 149, 16383 + 127, 16383};
      const std::int32_t e =
          kEdges[gen.below(std::size(kEdges))] + static_cast<std::int32_t>(gen.below(7)) - 3;
      a = gen.withExponent(e);
    }
    const long double na = toNative(a);
    const auto myDouble = std::bit_cast<std::uint64_t>(static_cast<double>(a));
    const auto x87Double = std::bit_cast<std::uint64_t>(static_cast<double>(na));
    if (myDouble != x87Double)
      badDouble.add(hex(a) + ": soft " + std::to_string(myDouble) + ", x87 " +
                    std::to_string(x87Double));
    const auto myFloat = std::bit_cast<std::uint32_t>(static_cast<float>(a));
    const auto x87Float = std::bit_cast<std::uint32_t>(static_cast<float>(na));
    if (myFloat != x87Float)
      badFloat.add(hex(a) + ": soft " + std::to_string(myFloat) + ", x87 " +
                   std::to_string(x87Float));
  }
}

TEST(SoftExtTest, FromDoubleFloatAndIntegers) {
  Operands gen('i');
  Mismatches bad("widening");
  const std::uint64_t n = envCount();
  for (std::uint64_t i = 0; i < n; ++i) {
    const std::uint64_t r = gen.bits() >> gen.below(64);
    const double d = std::bit_cast<double>(gen.bits());
    const float f = std::bit_cast<float>(static_cast<std::uint32_t>(gen.bits()));
    const auto s = static_cast<std::int64_t>(gen.below(2) ? r : 0 - r);
    const SoftExt pairs[][2] = {
        {SoftExt(d), fromNative(static_cast<long double>(d))},
        {SoftExt(f), fromNative(static_cast<long double>(f))},
        {SoftExt(r), fromNative(static_cast<long double>(r))},
        {SoftExt(s), fromNative(static_cast<long double>(s))},
    };
    for (const auto& p : pairs)
      if (!same(p[0], p[1])) bad.add("soft " + hex(p[0]) + ", x87 " + hex(p[1]));
  }
  EXPECT_TRUE(same(SoftExt(INT64_MIN), fromNative(static_cast<long double>(INT64_MIN))));
  EXPECT_TRUE(same(SoftExt(UINT64_MAX), fromNative(static_cast<long double>(UINT64_MAX))));
  EXPECT_TRUE(same(SoftExt(0), fromNative(0.0L)));
  EXPECT_TRUE(same(SoftExt(-0.0), fromNative(-0.0L)));
}

TEST(SoftExtTest, ToInt64Truncates) {
  Operands gen('t');
  Mismatches bad("to int64");
  for (std::uint64_t i = 0; i < envCount() / 4; ++i) {
    // Only values inside the range: outside it the native conversion is undefined.
    SoftExt a = gen.withExponent(16383 + static_cast<std::int32_t>(gen.below(68)) - 4);
    if (a.exponentField() >= 16383 + 63)
      a = SoftExt::fromBits(0xc000 | (16383 + 63), 1ULL << 63);  // -2^63
    const auto mine = static_cast<std::int64_t>(a);
    const auto x87 = static_cast<std::int64_t>(toNative(a));
    if (mine != x87)
      bad.add(hex(a) + ": soft " + std::to_string(mine) + ", x87 " + std::to_string(x87));
  }
}

TEST(SoftExtTest, Helpers) {
  Operands gen('h');
  Mismatches bad("helpers");
  const std::uint64_t n = envCount() / 4;
  for (std::uint64_t i = 0; i < n; ++i) {
    const SoftExt a = gen.value(false);
    const long double na = toNative(a);
    if (!same(a.trunc(), fromNative(std::trunc(na))) && !(a.isNaN() && std::isnan(std::trunc(na))))
      bad.add("trunc " + hex(a) + ": soft " + hex(a.trunc()) + ", x87 " +
              hex(fromNative(std::trunc(na))));
    if (!same(a.abs(), fromNative(std::fabs(na)))) bad.add("abs " + hex(a));
    if (a.isFinite() != static_cast<bool>(std::isfinite(na))) bad.add("isFinite " + hex(a));
    if (a.isNaN() != static_cast<bool>(std::isnan(na))) bad.add("isNaN " + hex(a));
    if (a.isFinite() && !a.isZero()) {
      int e = 0;
      const long double m = std::frexp(std::fabs(na), &e);
      const SoftExt::Unpacked u = a.unpackFinite();
      if (u.negative != std::signbit(na) ||
          u.significand != static_cast<std::uint64_t>(std::ldexp(m, 64)) ||
          u.exponent - 16383 - 63 != e - 64)
        bad.add("unpack " + hex(a));
    }
    const bool negative = gen.below(2) != 0;
    const auto exponent =
        static_cast<std::int32_t>(gen.bits() % 33000) - 16500 - (gen.below(50) == 0 ? 1 << 30 : 0);
    const std::uint64_t sig = gen.bits() >> gen.below(64);
    const long double v = std::ldexp(static_cast<long double>(sig), exponent);
    const SoftExt expected = fromNative(negative ? -v : v);
    const SoftExt mine = SoftExt::compose(negative, exponent, sig);
    if (!same(mine, expected))
      bad.add("compose " + std::to_string(sig) + "*2^" + std::to_string(exponent) + ": soft " +
              hex(mine) + ", x87 " + hex(expected));
  }
}

// Doubles as operands of the fused assignments: every kind of double, weighted towards those that
// decide the fused paths (short significands, whose products and differences fall exactly on
// ties and cancel exactly; values near 1; the edges of the double range).
class DoubleOperands {
 public:
  explicit DoubleOperands(std::uint64_t salt) : rng_(envSeed() * 0x9e3779b97f4a7c15ULL + salt) {}

  std::uint32_t below(std::uint32_t n) { return static_cast<std::uint32_t>(rng_() % n); }
  bool coin() { return (rng_() & 1) != 0; }

  // 52 fraction bits: random, a few set bits, or runs of ones or zeros at the bottom.
  std::uint64_t fraction() {
    constexpr std::uint64_t kMask = (1ULL << 52) - 1;
    switch (below(4)) {
      case 0: {
        std::uint64_t s = 0;
        for (unsigned n = below(4); n > 0; --n) s |= 1ULL << below(52);
        return s;
      }
      case 1: return (rng_() & ~(kMask >> below(53))) & kMask;  // few significant bits
      case 2: return coin() ? kMask >> below(53) : (rng_() & (kMask << below(53))) & kMask;
      default: return rng_() & kMask;
    }
  }

  // sign * 1.fraction * 2^exponent for an exponent of a normal double; rounded by ldexp below.
  double make(bool negative, int exponent, std::uint64_t fraction) {
    const double m = std::bit_cast<double>((std::uint64_t{1023} << 52) | fraction);
    const double v =
        exponent >= -1022 && exponent <= 1023
            ? std::bit_cast<double>((static_cast<std::uint64_t>(exponent + 1023) << 52) | fraction)
            : std::ldexp(m, exponent);
    return negative ? -v : v;
  }

  double special() {
    const bool n = coin();
    switch (below(8)) {
      case 0: return n ? -0.0 : 0.0;
      case 1: return n ? -HUGE_VAL : HUGE_VAL;
      case 2:
        return std::bit_cast<double>((n ? 1ULL << 63 : 0) | 0x7ff8000000000000ULL |
                                     (rng_() >> 13));  // QNaN
      case 3:
        return std::bit_cast<double>((n ? 1ULL << 63 : 0) | 0x7ff0000000000000ULL |
                                     (rng_() >> 14 | 1));  // SNaN
      case 4: return n ? -DBL_TRUE_MIN : DBL_TRUE_MIN;
      case 5: return n ? -DBL_MAX : DBL_MAX;
      case 6: return n ? -DBL_MIN : DBL_MIN;
      default: return std::bit_cast<double>((n ? 1ULL << 63 : 0) | (rng_() >> 12));  // subnormal
    }
  }

  // One operand of ordinary magnitude, or now and then any double at all.
  double any() {
    switch (below(16)) {
      case 0: return std::bit_cast<double>(rng_());
      case 1: return special();
      case 2: return make(coin(), static_cast<int>(below(2046)) - 1022, fraction());
      default: return make(coin(), static_cast<int>(below(41)) - 20, fraction());
    }
  }

 private:
  std::mt19937_64 rng_;
};

// Whether x lies in the double's normal range and its last 11 bits are a half unit of the double:
// rounding it to double is a tie.
bool doubleTie(SoftExt x) {
  const std::uint32_t e = x.exponentField();
  return e >= 16383 - 1022 && e <= 16383 + 1023 && (x.significand() & 0x7ff) == 0x400;
}

std::string hex(double x) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%a (%016llx)", x,
                static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(x)));
  return buf;
}

bool same(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// A signaling NaN double is quieted when the x87 unit loads it, but not when it is the memory
// operand of an operation, where it then loses to a quiet NaN: the native result depends on the
// instructions the compiler chose. The software type quiets every operand as it widens it, and
// the fused forms give what it gives; so with such an operand they are compared with it alone.
bool signalingNaN(double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  return std::isnan(x) && (bits & (1ULL << 51)) == 0;
}

// One result of a fused form of two operands, and the generic software type's, against the x87
// unit's; with a signaling NaN operand, whose x87 result depends on the instructions chosen,
// against the generic one alone. Counts the ties of the store that the operands reached.
void checkFused(Mismatches& bad, const char* op, double a, double b, double fused, SoftExt generic,
                long double x87, std::uint64_t& doubleTies) {
  const bool x87Decides = !signalingNaN(a) && !signalingNaN(b);
  const double expected = x87Decides ? static_cast<double>(x87) : static_cast<double>(generic);
  if (!same(fused, expected) || !same(static_cast<double>(generic), expected))
    bad.add(hex(a) + op + hex(b) + ": fused " + hex(fused) + ", generic " +
            hex(static_cast<double>(generic)) + (x87Decides ? ", x87 " : ", expected ") +
            hex(expected));
  if (generic.isFinite() && !generic.isZero() && doubleTie(generic)) ++doubleTies;
}

TEST(SoftExtTest, FusedSubtractionOfAProduct) {
  DoubleOperands gen('f');
  Mismatches bad("a - f * b");
  std::uint64_t productTies = 0, differenceTies = 0, doubleTies = 0, cancellations = 0;
  const std::uint64_t n = envCount();
  for (std::uint64_t i = 0; i < n; ++i) {
    double f = gen.any(), b = gen.any(), a = gen.any();
    const double p = static_cast<double>(SoftExt(f) * SoftExt(b));
    switch (gen.below(8)) {
      case 0: break;
      case 1:
      case 2: {  // a some places above or below the product: d around 0, 11, 53, 64
        static constexpr int kPlaces[] = {0, 1, 2, 10, 11, 12, 13, 52, 53, 54, 62, 63, 64, 65, 66};
        const int d = kPlaces[gen.below(std::size(kPlaces))] * (gen.coin() ? 1 : -1) +
                      static_cast<int>(gen.below(3)) - 1;
        if (std::isfinite(p) && p != 0) a = gen.make(gen.coin(), std::ilogb(p) + d, gen.fraction());
        break;
      }
      case 3: {  // the product near 2^k, a with its last place at 2^(k+1): the difference is
                 // close to half a unit of a, so the rounding to double ties after the first
        f = gen.make(gen.coin(), static_cast<int>(gen.below(41)) - 20, gen.fraction());
        const int k = static_cast<int>(gen.below(61)) - 30;
        b = std::ldexp(1.0, k) / f;
        a = gen.make(gen.coin(), std::ilogb(f * b) + 1 + 52, gen.fraction());
        break;
      }
      case 4:  // exactly the product, or its negative, when that is a double
        a = gen.coin() ? p : -p;
        break;
      case 5: {  // far down: differences that are subnormal doubles, or underflow to zero
        const int ef = -500 - static_cast<int>(gen.below(40)),
                  eb = -500 - static_cast<int>(gen.below(40));
        f = gen.make(gen.coin(), ef, gen.fraction());
        b = gen.make(gen.coin(), eb, gen.fraction());
        a = gen.coin()
                ? gen.make(gen.coin(), ef + eb + static_cast<int>(gen.below(3)) - 1, gen.fraction())
                : static_cast<double>(SoftExt(f) * SoftExt(b));
        break;
      }
      case 6: {  // far up: results that overflow to infinity or just stay finite
        f = gen.make(gen.coin(), 500 + static_cast<int>(gen.below(24)), gen.fraction());
        b = gen.make(gen.coin(), 500 + static_cast<int>(gen.below(24)), gen.fraction());
        a = gen.make(gen.coin(), 1023 - static_cast<int>(gen.below(3)), gen.fraction());
        break;
      }
      default:  // the magnitudes of an elimination
        a = gen.make(gen.coin(), static_cast<int>(gen.below(5)) - 2, gen.fraction());
        break;
    }
    const double fused = subMulToDouble(a, f, b);
    const SoftExt generic = SoftExt(a) - SoftExt(f) * SoftExt(b);
    const long double na = a, nf = f, nb = b;
    const long double np = nf * nb;
    const long double nd = na - np;
    const bool x87Decides = !signalingNaN(a) && !signalingNaN(f) && !signalingNaN(b);
    const double expected = x87Decides ? static_cast<double>(nd) : static_cast<double>(generic);
    if (!same(fused, expected) || !same(static_cast<double>(generic), expected))
      bad.add(hex(a) + " - " + hex(f) + " * " + hex(b) + ": fused " + hex(fused) + ", generic " +
              hex(static_cast<double>(generic)) + (x87Decides ? ", x87 " : ", expected ") +
              hex(expected));
    // What the operands reached: a tie at the product's rounding (its error exactly half a unit),
    // at the difference's (the same, by the exact error of a sum) and at the store's.
    if (std::isfinite(np) && np != 0 && std::isfinite(nd) && nd != 0) {
      const long double productError = std::fmal(nf, nb, -np);  // exact: the product has 106 bits
      const int eUnit = std::ilogb(np) - 63;
      if (std::fabs(productError) == std::ldexp(0.5L, eUnit)) ++productTies;
      const long double back = nd - na;  // the exact error of na - np (two-sum)
      const long double sumError = (na - (nd - back)) + (-np - back);
      if (std::fabs(sumError) == std::ldexp(0.5L, std::ilogb(nd) - 63)) ++differenceTies;
    }
    if (nd == 0 && na != 0) ++cancellations;
    if (generic.isFinite() && !generic.isZero() && doubleTie(generic)) ++doubleTies;
  }
  // Each kind of case must come up often enough to have been tried.
  EXPECT_GT(productTies, n / 1000);
  EXPECT_GT(differenceTies, n / 1000);
  EXPECT_GT(doubleTies, n / 1000);
  EXPECT_GT(cancellations, n / 1000);
}

// The forms of one fused operation under test, each with a count of its own mismatches.
template <typename Form>
struct FormsUnderTest {
  std::vector<std::pair<const char*, Form>> forms;
  std::vector<Mismatches> bad;
  explicit FormsUnderTest(std::vector<std::pair<const char*, Form>> list) : forms(std::move(list)) {
    bad.reserve(forms.size());
    for (const auto& form : forms) bad.emplace_back(form.first);
  }
};

// The forms of a row x[i] = x[i] - f y[i]: first the one the program calls, for any f, then
// each it may choose for |f| >= 2^-450 (the two-lane form, and the four-lane one where the
// processor has it).
using RowForm = void (*)(double*, double, const double*, int);
FormsUnderTest<RowForm> rowForms() {
  std::vector<std::pair<const char*, RowForm>> forms = {
      {"row", [](double* x, double f, const double* y, int n) { subMulRowToDouble(x, f, y, n); }},
      {"two-lane row", softext_fused::subMulRowPairs}};
#if defined(SUCHI_SOFTEXT_WIDE_ROWS)
  if (softext_fused::wideRows()) forms.emplace_back("four-lane row", softext_fused::subMulRowWide);
#endif
  return FormsUnderTest<RowForm>(std::move(forms));
}

// The forms of the quotients x[i] = x[i] / p: one at a time, then the row the program calls,
// and the four-lane row where the processor has it.
using QuotientRow = void (*)(double*, double, int);
FormsUnderTest<QuotientRow> quotientForms() {
  std::vector<std::pair<const char*, QuotientRow>> forms = {{"quotient",
                                                             [](double* x, double p, int n) {
                                                               for (int j = 0; j < n; ++j)
                                                                 x[j] = divToDouble(x[j], p);
                                                             }},
                                                            {"quotient row", divRowToDouble}};
#if defined(SUCHI_SOFTEXT_WIDE_ROWS)
  if (softext_fused::wideRows())
    forms.emplace_back("four-lane quotient row", softext_fused::divRowWide);
#endif
  return FormsUnderTest<QuotientRow>(std::move(forms));
}

// A row's factor: a zero, a tiny one (which the fast forms leave) or any other below 2^511.
double rowFactor(DoubleOperands& gen) {
  switch (gen.below(8)) {
    case 0: return gen.coin() ? 0.0 : -0.0;
    case 1: return gen.make(gen.coin(), -451 - static_cast<int>(gen.below(40)), gen.fraction());
    default: return gen.make(gen.coin(), static_cast<int>(gen.below(1020)) - 510, gen.fraction());
  }
}

// The row forms, for operands below 2^511 as the elimination passes them: rows of ordinary
// values with zeros, subnormals and tiny products among them, cancellations (which the fast
// test sends lane by lane to the software type, in any group of a row), and zero and tiny
// factors.
TEST(SoftExtTest, FusedRowSubtraction) {
  DoubleOperands gen('r');
  FormsUnderTest<RowForm> tested = rowForms();
  const std::uint64_t n = envCount() / 16;
  for (std::uint64_t i = 0; i < n; ++i) {
    const int count = static_cast<int>(gen.below(13));
    double x[12], y[12], expected[12];
    const double f = rowFactor(gen);
    for (int j = 0; j < count; ++j) {
      switch (gen.below(10)) {
        case 0: x[j] = gen.coin() ? 0.0 : -0.0; break;
        case 1:
          x[j] = gen.make(gen.coin(), static_cast<int>(gen.below(1020)) - 510, gen.fraction());
          break;
        default:
          x[j] = gen.make(gen.coin(), static_cast<int>(gen.below(5)) - 2, gen.fraction());
          break;
      }
      switch (gen.below(10)) {
        case 0: y[j] = gen.coin() ? 0.0 : -0.0; break;
        case 1:
          y[j] = std::bit_cast<double>(gen.coin() ? gen.below(1u << 30)
                                                  : (1ULL << 63) | gen.below(1u << 30));
          break;
        case 2:
          y[j] = gen.make(gen.coin(), static_cast<int>(gen.below(1020)) - 510, gen.fraction());
          break;
        case 3: y[j] = f != 0 ? x[j] / f : 1.0; break;  // cancellation
        default:
          y[j] = gen.make(gen.coin(), static_cast<int>(gen.below(9)) - 6, gen.fraction());
          break;
      }
      if (!(std::fabs(y[j]) < 0x1p511)) y[j] = 1.0;
      expected[j] =
          static_cast<double>(static_cast<long double>(x[j]) - static_cast<long double>(f) * y[j]);
    }
    for (std::size_t k = 0; k < tested.forms.size(); ++k) {
      if (k > 0 && !(std::fabs(f) >= 0x1p-450)) continue;
      // Past the row's end the forms must leave everything alone.
      double row[16];
      std::copy(x, x + count, row);
      std::fill(row + count, row + 16, 7.0);
      tested.forms[k].second(row, f, y, count);
      for (int j = 0; j < count; ++j)
        if (!same(row[j], expected[j]))
          tested.bad[k].add(hex(x[j]) + " - " + hex(f) + " * " + hex(y[j]) + " at " +
                            std::to_string(j) + " of " + std::to_string(count) + ": " +
                            hex(row[j]) + ", x87 " + hex(expected[j]));
      if (std::any_of(row + count, row + 16, [](double v) { return v != 7.0; }))
        tested.bad[k].add("wrote past a row of " + std::to_string(count));
    }
  }
}

// The rows of a step in one call: a block of up to 7 rows, each with its own factor (zero, tiny
// or ordinary) at its own column, over the same y, with cancellations in any row and group so
// that a failing group is followed by more rows; with the factor's element cleared first,
// inside the updated columns or outside them. Nothing outside the updated columns and the
// factor's element may change.
TEST(SoftExtTest, FusedRowBlock) {
  DoubleOperands gen('b');
  using Row = std::array<double, 16>;
  using Block = void (*)(Row*, int, int, int, const double*, int);
  std::vector<std::pair<const char*, std::pair<Block, bool>>> list = {
      {"block", {subMulRowsToDouble<false, Row>, false}},
      {"block clearing its factors", {subMulRowsToDouble<true, Row>, true}}};
#if defined(SUCHI_SOFTEXT_WIDE_ROWS)
  if (softext_fused::wideRows()) {
    list.push_back({"four-lane block", {softext_fused::subMulRowsWide<false, Row>, false}});
    list.push_back(
        {"four-lane block clearing its factors", {softext_fused::subMulRowsWide<true, Row>, true}});
  }
#endif
  FormsUnderTest<std::pair<Block, bool>> tested(std::move(list));
  const std::uint64_t n = envCount() / 64;
  for (std::uint64_t i = 0; i < n; ++i) {
    const int rows = static_cast<int>(gen.below(8)), count = static_cast<int>(gen.below(13));
    const int from = 1 + static_cast<int>(gen.below(3));
    double y[12];
    for (int j = 0; j < count; ++j)
      y[j] = gen.below(12) == 0
                 ? 0.0
                 : gen.make(gen.coin(), static_cast<int>(gen.below(9)) - 6, gen.fraction());
    Row block[7];
    for (int r = 0; r < rows; ++r) {
      block[r].fill(7.0);
      const double f = rowFactor(gen);
      for (int j = 0; j < count; ++j) {
        switch (gen.below(6)) {
          case 0: block[r][from + j] = f * y[j] * (1 + 0x1p-40 * (gen.below(9) - 4.0)); break;
          case 1: block[r][from + j] = gen.coin() ? 0.0 : -0.0; break;
          default:
            block[r][from + j] =
                gen.make(gen.coin(), static_cast<int>(gen.below(5)) - 2, gen.fraction());
            break;
        }
      }
      block[r][0] = f;
    }
    // The factor's column: before the updated ones, or (to be cleared) among them.
    const int inside = count > 0 && gen.coin() ? from + static_cast<int>(gen.below(count)) : 0;
    for (std::size_t k = 0; k < tested.forms.size(); ++k) {
      const bool clears = tested.forms[k].second.second;
      const int factorColumn = clears ? inside : 0;
      Row expected[7], got[7];
      for (int r = 0; r < rows; ++r) {
        got[r] = expected[r] = block[r];
        if (factorColumn != 0) got[r][factorColumn] = expected[r][factorColumn] = block[r][0];
        const double f = expected[r][factorColumn];
        if (clears) expected[r][factorColumn] = 0;
        for (int j = 0; j < count; ++j)
          expected[r][from + j] = static_cast<double>(
              static_cast<long double>(expected[r][from + j]) - static_cast<long double>(f) * y[j]);
      }
      tested.forms[k].second.first(got, rows, from, factorColumn, y, count);
      for (int r = 0; r < rows; ++r)
        for (int j = 0; j < 16; ++j)
          if (!same(got[r][j], expected[r][j]))
            tested.bad[k].add("row " + std::to_string(r) + " of " + std::to_string(rows) +
                              ", column " + std::to_string(j) + " (from " + std::to_string(from) +
                              ", count " + std::to_string(count) + ", factor at " +
                              std::to_string(factorColumn) + "): " + hex(got[r][j]) + ", x87 " +
                              hex(expected[r][j]));
    }
  }
}

// The rows of a step around its pivot row: a block of up to 9 rows but one of them (or none)
// left alone, with factors zero, tiny or ordinary, and many cancellations, so that rows before
// and after the one left alone leave the fast groups and the rest of the block goes on.
TEST(SoftExtTest, FusedRowBlockAroundARow) {
  DoubleOperands gen('p');
  using Row = std::array<double, 16>;
  using Around = void (*)(Row*, int, int, int, int, const double*, int);
  std::vector<std::pair<const char*, std::pair<Around, bool>>> list = {
      {"block around a row", {subMulRowsAroundToDouble<false, true, Row>, false}},
      {"block around a row clearing its factors",
       {subMulRowsAroundToDouble<true, true, Row>, true}}};
#if defined(SUCHI_SOFTEXT_WIDE_ROWS)
  if (softext_fused::wideRows()) {
    list.push_back({"four-lane block around a row",
                    {softext_fused::subMulRowsAroundWide<false, true, Row>, false}});
    list.push_back({"four-lane block around a row clearing its factors",
                    {softext_fused::subMulRowsAroundWide<true, true, Row>, true}});
  }
#endif
  FormsUnderTest<std::pair<Around, bool>> tested(std::move(list));
  const std::uint64_t n = envCount() / 64;
  for (std::uint64_t i = 0; i < n; ++i) {
    const int rows = static_cast<int>(gen.below(10)), count = static_cast<int>(gen.below(13));
    const int skip = static_cast<int>(gen.below(11)) - 1;  // -1 and rows: none left alone
    double y[12];
    for (int j = 0; j < count; ++j)
      y[j] = gen.make(gen.coin(), static_cast<int>(gen.below(9)) - 6, gen.fraction());
    Row block[9];
    for (int r = 0; r < rows; ++r) {
      block[r].fill(7.0);
      const double f = rowFactor(gen);
      block[r][0] = f;
      for (int j = 0; j < count; ++j)
        block[r][1 + j] =
            gen.coin() ? f * y[j] * (1 + 0x1p-45 * (gen.below(9) - 4.0))
                       : gen.make(gen.coin(), static_cast<int>(gen.below(5)) - 2, gen.fraction());
    }
    for (std::size_t k = 0; k < tested.forms.size(); ++k) {
      const bool clears = tested.forms[k].second.second;
      Row expected[9], got[9];
      for (int r = 0; r < rows; ++r) {
        got[r] = expected[r] = block[r];
        if (r == skip) continue;
        const double f = block[r][0];
        if (clears) expected[r][0] = 0;
        for (int j = 0; j < count; ++j)
          expected[r][1 + j] = static_cast<double>(static_cast<long double>(block[r][1 + j]) -
                                                   static_cast<long double>(f) * y[j]);
      }
      tested.forms[k].second.first(got, rows, skip, 1, 0, y, count);
      for (int r = 0; r < rows; ++r)
        for (int j = 0; j < 16; ++j)
          if (!same(got[r][j], expected[r][j]))
            tested.bad[k].add("row " + std::to_string(r) + " of " + std::to_string(rows) + " but " +
                              std::to_string(skip) + ", column " + std::to_string(j) + " (count " +
                              std::to_string(count) + "): " + hex(got[r][j]) + ", x87 " +
                              hex(expected[r][j]));
    }
  }
}

// The forms of a chain s = s - a[i] x[i]: the one the program calls, and each it may choose.
using Chain = double (*)(double, const double*, const double*, int);
FormsUnderTest<Chain> chainForms() {
  std::vector<std::pair<const char*, Chain>> forms = {{"chain", subMulChainToDouble}};
#if defined(SUCHI_SOFTEXT_WIDE_ROWS)
  if (__builtin_cpu_supports("fma")) forms.emplace_back("FMA chain", softext_fused::subMulChainFma);
  if (softext_fused::wideRows())
    forms.emplace_back("four-lane chain", softext_fused::subMulChainWide);
#endif
  return FormsUnderTest<Chain>(std::move(forms));
}

// Every chain form from s0 over the terms against the x87 unit's result.
void checkChains(FormsUnderTest<Chain>& tested, double s0, const double* a, const double* x,
                 int count, double expected) {
  for (std::size_t k = 0; k < tested.forms.size(); ++k) {
    const double mine = tested.forms[k].second(s0, a, x, count);
    if (!same(mine, expected))
      tested.bad[k].add("from " + hex(s0) + " over " + std::to_string(count) + " terms, first " +
                        hex(a[0]) + " * " + hex(x[0]) + ": " + hex(mine) + ", x87 " +
                        hex(expected));
  }
}

// s = s - a[i] x[i], one after another, as the residuals of the iterations: from X = 0 (zero
// factors), near the solution (long cancellations), and with ties of the store.
TEST(SoftExtTest, FusedResidualChain) {
  DoubleOperands gen('c');
  FormsUnderTest<Chain> tested = chainForms();
  const std::uint64_t n = envCount() / 16;
  for (std::uint64_t i = 0; i < n; ++i) {
    // Past one chunk of the four-lane form, too.
    const int count = 1 + static_cast<int>(gen.below(gen.coin() ? 12 : 40));
    double a[40], x[40];
    const int kind = static_cast<int>(gen.below(5));
    double s0 = gen.below(8) == 0
                    ? (gen.coin() ? 0.0 : -0.0)
                    : gen.make(gen.coin(), static_cast<int>(gen.below(9)) - 4, gen.fraction());
    for (int j = 0; j < count; ++j) {
      a[j] = gen.below(16) == 0
                 ? gen.any()
                 : gen.make(gen.coin(), static_cast<int>(gen.below(9)) - 4, gen.fraction());
      x[j] = kind == 0   ? (gen.coin() ? 0.0 : -0.0)
             : kind == 1 ? gen.any()
                         : gen.make(gen.coin(), static_cast<int>(gen.below(9)) - 4, gen.fraction());
    }
    if (kind == 2) {  // the right-hand side of a solution: the residual cancels at the end
      long double sum = 0;
      for (int j = 0; j < count; ++j) sum += static_cast<long double>(a[j]) * x[j];
      s0 = static_cast<double>(sum);
    }
    const auto step = [&](double s, int j) {
      return static_cast<double>(static_cast<long double>(s) -
                                 static_cast<long double>(a[j]) * x[j]);
    };
    if (kind == 3) {  // one term whose product is about half a unit of the s it meets: the store
                      // after the extended difference is near a tie, or on one
      const int tie = static_cast<int>(gen.below(static_cast<std::uint32_t>(count)));
      double at = s0;
      for (int j = 0; j < tie; ++j) at = step(at, j);
      if (std::isfinite(at) && at != 0) {
        a[tie] = gen.make(gen.coin(), static_cast<int>(gen.below(41)) - 20, gen.fraction());
        x[tie] = std::ldexp(1.0, std::ilogb(at) - 53 + static_cast<int>(gen.below(3)) - 1) / a[tie];
      }
    }
    if (kind == 4) {  // a first product just below a power of two, 2^k (1 - 2^-64), from s0 = 2^k:
                      // only the product's rounding to 64 bits, on the grid of the binade below,
                      // is left
      const int p = static_cast<int>(gen.below(41)) - 20, q = static_cast<int>(gen.below(41)) - 20;
      a[0] = std::ldexp(1 - 0x1p-32, p) * (gen.coin() ? 1 : -1);
      x[0] = std::ldexp(1 + 0x1p-32, q) * (gen.coin() ? 1 : -1);
      s0 = std::ldexp(1.0, p + q) * (std::signbit(a[0]) == std::signbit(x[0]) ? 1 : -1);
    }
    double expected = s0;
    for (int j = 0; j < count; ++j) expected = step(expected, j);
    bool decides = !signalingNaN(s0);
    for (int j = 0; j < count; ++j) decides = decides && !signalingNaN(a[j]) && !signalingNaN(x[j]);
    if (!decides) continue;  // the x87 unit's result would depend on the instructions chosen
    checkChains(tested, s0, a, x, count, expected);
  }
}

// a + b as the iterations add their corrections: any operands, exact cancellations, and sums
// whose error is about half a unit of the double (ties of the store after the extended sum).
TEST(SoftExtTest, FusedSum) {
  DoubleOperands gen('s');
  Mismatches bad("a + b");
  std::uint64_t doubleTies = 0;
  const std::uint64_t n = envCount();
  for (std::uint64_t i = 0; i < n; ++i) {
    double a = gen.any(), b = gen.any();
    switch (gen.below(6)) {
      case 0: break;
      case 1: b = -a; break;
      case 2:  // b about half a unit of a, or a few places around that
        if (std::isfinite(a) && a != 0)
          b = gen.make(gen.coin(), std::ilogb(a) - 53 + static_cast<int>(gen.below(5)) - 2,
                       gen.fraction());
        break;
      case 3:  // subnormal sums
        a = std::bit_cast<double>((gen.coin() ? 1ULL << 63 : 0) | gen.below(1u << 30));
        b = std::bit_cast<double>((gen.coin() ? 1ULL << 63 : 0) | gen.below(1u << 30));
        break;
      case 4:  // next to the largest double
        a = gen.make(gen.coin(), 1023, gen.fraction());
        b = gen.make(std::signbit(a), 1023 - static_cast<int>(gen.below(60)), gen.fraction());
        break;
      default:
        a = gen.make(gen.coin(), static_cast<int>(gen.below(9)) - 4, gen.fraction());
        b = gen.make(gen.coin(), static_cast<int>(gen.below(9)) - 4, gen.fraction());
        break;
    }
    const long double na = a, nb = b;
    checkFused(bad, " + ", a, b, addToDouble(a, b), SoftExt(a) + SoftExt(b), na + nb, doubleTies);
  }
  EXPECT_GT(doubleTies, n / 1000);
}

TEST(SoftExtTest, FusedQuotient) {
  DoubleOperands gen('q');
  Mismatches bad("a / p");
  std::uint64_t doubleTies = 0;
  const std::uint64_t n = envCount();
  for (std::uint64_t i = 0; i < n; ++i) {
    const double p = gen.any();
    double a = gen.any();
    switch (gen.below(4)) {
      case 0: break;
      case 1:  // quotients over the whole double range and beyond
        if (std::isfinite(p) && p != 0)
          a = gen.make(gen.coin(), std::ilogb(p) + static_cast<int>(gen.below(2100)) - 1050,
                       gen.fraction());
        break;
      case 2:
        a = p * gen.make(gen.coin(), static_cast<int>(gen.below(5)) - 2, gen.fraction());
        break;  // often exact
      default: a = gen.make(gen.coin(), static_cast<int>(gen.below(5)) - 2, gen.fraction()); break;
    }
    const long double na = a, np = p;
    checkFused(bad, " / ", a, p, divToDouble(a, p), SoftExt(a) / SoftExt(p), na / np, doubleTies);
  }
  EXPECT_GT(doubleTies, n / 10000);
}

// A quotient next to a tie of the store, whose 64-bit rounding lands on the tie, in each of the
// lowest binades of normal doubles: there the bound of its distance from the rounded quotient is
// itself below the normal range and must not be lost to underflow.
TEST(SoftExtTest, QuotientsNearATieInTheLowestBinades) {
  FormsUnderTest<QuotientRow> tested = quotientForms();
  for (int scale = 0; scale <= 60; ++scale) {
    for (const double sign : {1.0, -1.0}) {
      const double p = -0x1.00000000401p+721 * sign;
      const double a = std::ldexp(-0x1.007ffffffffffp-301, scale);
      const double expected =
          static_cast<double>(static_cast<long double>(a) / static_cast<long double>(p));
      for (std::size_t k = 0; k < tested.forms.size(); ++k) {
        double x = a;
        tested.forms[k].second(&x, p, 1);
        if (!same(x, expected))
          tested.bad[k].add(hex(a) + " / " + hex(p) + ": " + hex(x) + ", x87 " + hex(expected));
      }
    }
  }
}

// The quotient rows x[i] = x[i] / p, in each form: the operands of FusedQuotient, rows of up
// to 12.
TEST(SoftExtTest, FusedQuotientRow) {
  DoubleOperands gen('d');
  FormsUnderTest<QuotientRow> tested = quotientForms();
  const std::uint64_t n = envCount() / 16;
  for (std::uint64_t i = 0; i < n; ++i) {
    const int count = static_cast<int>(gen.below(13));
    const double p = gen.below(8) == 0
                         ? gen.any()
                         : gen.make(gen.coin(), static_cast<int>(gen.below(9)) - 4, gen.fraction());
    double x[12], expected[12];
    bool decides = !signalingNaN(p);
    for (int j = 0; j < count; ++j) {
      switch (gen.below(4)) {
        case 0: x[j] = gen.any(); break;
        case 1:  // exact quotients, and their neighbours
          x[j] = p * gen.make(gen.coin(), static_cast<int>(gen.below(5)) - 2, gen.fraction());
          break;
        case 2:  // quotients beyond the double range, or below it, or in its lowest binades
          x[j] = std::isfinite(p) && p != 0
                     ? gen.make(
                           gen.coin(),
                           std::ilogb(p) + (gen.coin() ? 1000 + static_cast<int>(gen.below(40))
                                                       : -1060 + static_cast<int>(gen.below(100))),
                           gen.fraction())
                     : 1.0;
          break;
        default:
          x[j] = gen.make(gen.coin(), static_cast<int>(gen.below(5)) - 2, gen.fraction());
          break;
      }
      decides = decides && !signalingNaN(x[j]);
      expected[j] =
          static_cast<double>(static_cast<long double>(x[j]) / static_cast<long double>(p));
    }
    if (!decides) continue;
    for (std::size_t k = 0; k < tested.forms.size(); ++k) {
      double row[16];
      std::copy(x, x + count, row);
      std::fill(row + count, row + 16, 7.0);
      tested.forms[k].second(row, p, count);
      for (int j = 0; j < count; ++j)
        if (!same(row[j], expected[j]))
          tested.bad[k].add(hex(x[j]) + " / " + hex(p) + ": " + hex(row[j]) + ", x87 " +
                            hex(expected[j]));
      if (std::any_of(row + count, row + 16, [](double v) { return v != 7.0; }))
        tested.bad[k].add("wrote past a row of " + std::to_string(count));
    }
  }
}

// Results next to an end of the store's rounding interval, the midpoint between a double and its
// neighbour: from within a few steps of the 64-bit grid (where the extended result lands on the
// end, a tie of the store) out to 2^-5 of the half interval, on either side of the end, below and
// above doubles, powers of two among them (whose interval below is half as wide). Every fused
// form against the x87 unit: a - f b alone, in rows and in chains, a + b, and the quotients.
class NearAnEnd {
 public:
  explicit NearAnEnd(DoubleOperands& gen) : gen_(gen) {}

  // An ordinary double, a power of two now and then.
  double value() {
    return gen_.make(gen_.coin(), static_cast<int>(gen_.below(41)) - 20,
                     gen_.below(4) == 0 ? 0 : gen_.fraction());
  }

  // d such that v + d lies next to an end of v's interval (towards zero or away from it): half
  // the interval on that side, scaled by 1 + j 2^-11 (j/2 steps of the 64-bit grid there) and
  // now and then by a little more, off the grid.
  double toAnEnd(double v) {
    const bool down = gen_.coin();
    const bool powerOfTwo = (std::bit_cast<std::uint64_t>(v) & ((1ULL << 52) - 1)) == 0;
    const int e = std::ilogb(v) - 53 - (down && powerOfTwo ? 1 : 0);
    const double j = static_cast<double>(gen_.below(81)) - 40;
    const double off = gen_.coin() ? 0 : (static_cast<double>(gen_.below(2001)) - 1000) * 0x1p-40;
    const double d = std::ldexp(1 + j * 0x1p-11 + off, e);
    return std::signbit(v) == down ? d : -d;
  }

  // A factor f and a b with f b next to -d: a - f b = a + d, but for the product's own rounding.
  std::pair<double, double> product(double d) {
    const double f = value();
    return {f, -d / f};
  }

 private:
  DoubleOperands& gen_;
};

long double x87SubMul(double a, double f, double b) {
  return static_cast<long double>(a) - static_cast<long double>(f) * b;
}

TEST(SoftExtTest, FusedFormsNearAnEndOfTheStoresInterval) {
  DoubleOperands gen('e');
  NearAnEnd near(gen);
  FormsUnderTest<RowForm> rows = rowForms();
  FormsUnderTest<Chain> chains = chainForms();
  FormsUnderTest<QuotientRow> quotients = quotientForms();
  Mismatches single("a - f * b"), sums("a + b");
  std::uint64_t doubleTies = 0, quotientTies = 0;  // of a - f b and a + b, and of a / p
  const std::uint64_t n = envCount() / 16;
  for (std::uint64_t i = 0; i < n; ++i) {
    // One a - f b and one a + b.
    const double a = near.value(), d = near.toAnEnd(a);
    const auto [f, b] = near.product(d);
    const long double extended = x87SubMul(a, f, b);
    const double expected = static_cast<double>(extended);
    if (doubleTie(fromNative(extended))) ++doubleTies;
    if (!same(subMulToDouble(a, f, b), expected))
      single.add(hex(a) + " - " + hex(f) + " * " + hex(b) + ": " + hex(subMulToDouble(a, f, b)) +
                 ", x87 " + hex(expected));
    checkFused(sums, " + ", a, d, addToDouble(a, d), SoftExt(a) + SoftExt(d),
               static_cast<long double>(a) + d, doubleTies);

    // A row of them with one factor, and a chain of them, each term next to an end for the s
    // it meets.
    const int count = 1 + static_cast<int>(gen.below(12));
    const double rowFactor = near.value();
    double x[12], y[12], rowExpected[12], terms[12], xs[12];
    double s = near.value();
    const double s0 = s;
    for (int j = 0; j < count; ++j) {
      x[j] = near.value();
      y[j] = -near.toAnEnd(x[j]) / rowFactor;
      rowExpected[j] = static_cast<double>(x87SubMul(x[j], rowFactor, y[j]));
      std::tie(terms[j], xs[j]) = near.product(near.toAnEnd(s));
      s = static_cast<double>(x87SubMul(s, terms[j], xs[j]));
    }
    for (std::size_t k = 0; k < rows.forms.size(); ++k) {
      double row[12];
      std::copy(x, x + count, row);
      rows.forms[k].second(row, rowFactor, y, count);
      for (int j = 0; j < count; ++j)
        if (!same(row[j], rowExpected[j]))
          rows.bad[k].add(hex(x[j]) + " - " + hex(rowFactor) + " * " + hex(y[j]) + ": " +
                          hex(row[j]) + ", x87 " + hex(rowExpected[j]));
    }
    checkChains(chains, s0, terms, xs, count, s);

    // Quotients: a dividend whose quotient by p is near the end of a double's interval (its own
    // rounding moves the quotient by up to 2^-53, so some land within the grid's few steps).
    const double p = near.value();
    double q[12], qExpected[12];
    for (int j = 0; j < count; ++j) {
      const double target = near.value();
      q[j] = static_cast<double>((static_cast<long double>(target) + near.toAnEnd(target)) * p);
      const long double exact = static_cast<long double>(q[j]) / p;
      qExpected[j] = static_cast<double>(exact);
      if (doubleTie(fromNative(exact))) ++quotientTies;
    }
    for (std::size_t k = 0; k < quotients.forms.size(); ++k) {
      double row[12];
      std::copy(q, q + count, row);
      quotients.forms[k].second(row, p, count);
      for (int j = 0; j < count; ++j)
        if (!same(row[j], qExpected[j]))
          quotients.bad[k].add(hex(q[j]) + " / " + hex(p) + ": " + hex(row[j]) + ", x87 " +
                               hex(qExpected[j]));
    }
  }
  // The extended results that land on an end itself must have come up often enough.
  EXPECT_GT(doubleTies, n / 200);
  EXPECT_GT(quotientTies, n / 1000);
}

// The alias and its helpers, whichever type the build chose.
TEST(SoftExtTest, ExtendedHeaderHelpers) {
  const Ext third = Ext(1) / Ext(3);
  EXPECT_EQ(static_cast<double>(third), 1.0 / 3.0);
  const ExtParts p = decompose(third);
  EXPECT_EQ(p.significand, 0xaaaaaaaaaaaaaaabULL);
  EXPECT_EQ(p.exponent, -65);
  EXPECT_TRUE(compose(p.negative, p.exponent, p.significand) == third);
  EXPECT_TRUE(extTrunc(Ext(-2.75)) == Ext(-2));
  EXPECT_TRUE(extAbs(Ext(-2.75)) == Ext(2.75));
  EXPECT_FALSE(extIsFinite(Ext(1) / Ext(0)));
  EXPECT_EQ(static_cast<std::int64_t>(Ext(-7.5)), -7);
  // Zero has no top bit to normalise; both types give the sign with a zero significand.
  for (const double zero : {0.0, -0.0}) {
    const ExtParts z = decompose(Ext(zero));
    EXPECT_EQ(z.negative, std::signbit(zero));
    EXPECT_EQ(z.significand, 0u);
    EXPECT_EQ(z.exponent, 0);
  }
}

#else

TEST(SoftExtTest, NeedsTheX87UnitToCompareWith) {
  GTEST_SKIP() << "no native 80-bit extended type here";
}

#endif

}  // namespace
}  // namespace suchi
