// The software extended type against the x87 unit: every operation on millions of seeded random
// operands, compared bit for bit. SUCHI_SOFTEXT_COUNT sets the operand count per operation
// (default 2000000), SUCHI_SOFTEXT_SEED the seed.
#include "textconv/softext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>

#include "textconv/extended.h"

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
  std::snprintf(buf, sizeof buf, "%04x:%016llx", x.signExponent(), static_cast<unsigned long long>(x.significand()));
  return buf;
}

bool same(SoftExt a, SoftExt b) { return a.signExponent() == b.signExponent() && a.significand() == b.significand(); }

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
      default:
        return rng_() | 1ULL << 63;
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
      case 2: return SoftExt::fromBits(sign | 0x7fff, (3ULL << 62) | (rng_() >> below(64)));  // QNaN
      case 3: return SoftExt::fromBits(sign | 0x7fff, (1ULL << 63) | (rng_() >> 2 | 1));     // SNaN
      case 4: return SoftExt::fromBits(0xffff, 3ULL << 62);                                   // indefinite
      case 5: return SoftExt::fromBits(sign, 1);                                               // smallest
      case 6: return SoftExt::fromBits(sign | 0x7ffe, ~0ULL);                                  // largest
      case 7: return SoftExt::fromBits(sign | 1, 1ULL << 63);                                  // smallest normal
      default: return SoftExt::fromBits(sign, ~0ULL >> 1);                                     // largest denormal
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
      case 2: case 3: return withExponent(static_cast<std::int32_t>(below(80)) - 1);  // near underflow
      case 4: case 5: {  // a widened double, as every operand of the program is
        const double d = std::bit_cast<double>(rng_());
        return SoftExt(d);
      }
      case 6: {
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng_()));
        return SoftExt(f);
      }
      case 7: return special();
      case 8: return SoftExt(static_cast<std::int64_t>(below(4001)) - 2000) / SoftExt(below(2) ? 1 : 2);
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
      case 0: case 1: case 2: return value();
      case 3: {  // nearly equal or nearly opposite
        std::uint64_t s = a.significand() ^ (rng_() >> below(64) >> 1);
        if (ea != 0) s |= 1ULL << 63;
        const auto e = static_cast<std::int32_t>(ea) + static_cast<std::int32_t>(below(3)) - 1;
        return SoftExt::fromBits(static_cast<std::uint16_t>((rng_() & 0x8000) | (e < 0 ? 0 : e > 0x7ffe ? ea : e)), s);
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
        static constexpr std::int32_t kTargets[] = {0, 1, 64, 0x7ffe, 0x7fff, 16383 - 1022, 16383 - 1074,
                                                    16383 + 1023, 16383 - 126, 16383 - 149, 16383 + 127};
        const std::int32_t t = kTargets[below(std::size(kTargets))] + static_cast<std::int32_t>(below(5)) - 2;
        std::int32_t e = 0;
        if (op == '*') e = t - ea + 16383;
        else if (op == '/') e = ea - t + 16383;
        else e = t;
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
    if (!same(mine, x87)) bad.add(hex(a) + " " + op + " " + hex(b) + ": soft " + hex(mine) + ", x87 " + hex(x87));
  }
}

TEST(SoftExtTest, Add) {
  binaryOp('+', [](SoftExt a, SoftExt b) { return a + b; }, [](long double a, long double b) { return a + b; });
}

TEST(SoftExtTest, Subtract) {
  binaryOp('-', [](SoftExt a, SoftExt b) { return a - b; }, [](long double a, long double b) { return a - b; });
}

TEST(SoftExtTest, Multiply) {
  binaryOp('*', [](SoftExt a, SoftExt b) { return a * b; }, [](long double a, long double b) { return a * b; });
}

TEST(SoftExtTest, Divide) {
  binaryOp('/', [](SoftExt a, SoftExt b) { return a / b; }, [](long double a, long double b) { return a / b; });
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
    const unsigned mine = (a == b) | (a != b) << 1 | (a < b) << 2 | (a <= b) << 3 | (a > b) << 4 | (a >= b) << 5;
    const unsigned x87 = (na == nb) | (na != nb) << 1 | (na < nb) << 2 | (na <= nb) << 3 | (na > nb) << 4 |
                         (na >= nb) << 5;
    if (mine != x87) bad.add(hex(a) + " ? " + hex(b) + ": soft " + std::to_string(mine) + ", x87 " + std::to_string(x87));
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
      static constexpr std::int32_t kEdges[] = {16383 - 1022, 16383 - 1074, 16383 + 1023, 16383 - 126,
                                                16383 - 149,  16383 + 127,  16383};
      const std::int32_t e = kEdges[gen.below(std::size(kEdges))] + static_cast<std::int32_t>(gen.below(7)) - 3;
      a = gen.withExponent(e);
    }
    const long double na = toNative(a);
    const auto myDouble = std::bit_cast<std::uint64_t>(static_cast<double>(a));
    const auto x87Double = std::bit_cast<std::uint64_t>(static_cast<double>(na));
    if (myDouble != x87Double)
      badDouble.add(hex(a) + ": soft " + std::to_string(myDouble) + ", x87 " + std::to_string(x87Double));
    const auto myFloat = std::bit_cast<std::uint32_t>(static_cast<float>(a));
    const auto x87Float = std::bit_cast<std::uint32_t>(static_cast<float>(na));
    if (myFloat != x87Float)
      badFloat.add(hex(a) + ": soft " + std::to_string(myFloat) + ", x87 " + std::to_string(x87Float));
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
    if (a.exponentField() >= 16383 + 63) a = SoftExt::fromBits(0xc000 | (16383 + 63), 1ULL << 63);  // -2^63
    const auto mine = static_cast<std::int64_t>(a);
    const auto x87 = static_cast<std::int64_t>(toNative(a));
    if (mine != x87) bad.add(hex(a) + ": soft " + std::to_string(mine) + ", x87 " + std::to_string(x87));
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
      bad.add("trunc " + hex(a) + ": soft " + hex(a.trunc()) + ", x87 " + hex(fromNative(std::trunc(na))));
    if (!same(a.abs(), fromNative(std::fabs(na)))) bad.add("abs " + hex(a));
    if (a.isFinite() != static_cast<bool>(std::isfinite(na))) bad.add("isFinite " + hex(a));
    if (a.isNaN() != static_cast<bool>(std::isnan(na))) bad.add("isNaN " + hex(a));
    if (a.isFinite() && !a.isZero()) {
      int e = 0;
      const long double m = std::frexp(std::fabs(na), &e);
      const SoftExt::Unpacked u = a.unpackFinite();
      if (u.negative != std::signbit(na) || u.significand != static_cast<std::uint64_t>(std::ldexp(m, 64)) ||
          u.exponent - 16383 - 63 != e - 64)
        bad.add("unpack " + hex(a));
    }
    const bool negative = gen.below(2) != 0;
    const auto exponent = static_cast<std::int32_t>(gen.bits() % 33000) - 16500 - (gen.below(50) == 0 ? 1 << 30 : 0);
    const std::uint64_t sig = gen.bits() >> gen.below(64);
    const long double v = std::ldexp(static_cast<long double>(sig), exponent);
    const SoftExt expected = fromNative(negative ? -v : v);
    const SoftExt mine = SoftExt::compose(negative, exponent, sig);
    if (!same(mine, expected))
      bad.add("compose " + std::to_string(sig) + "*2^" + std::to_string(exponent) + ": soft " + hex(mine) +
              ", x87 " + hex(expected));
  }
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

TEST(SoftExtTest, NeedsTheX87UnitToCompareWith) { GTEST_SKIP() << "no native 80-bit extended type here"; }

#endif

}  // namespace
}  // namespace suchi
