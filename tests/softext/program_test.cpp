// The program's number work with the software extended type against the native one, on seeded
// random entries: NUMVALUE, NUMTEXT and every calculation must agree bit for bit.
// SUCHI_SOFTEXT_COUNT scales the counts (default 2000000 operands; texts and systems fewer).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <random>
#include <string>

#include "tests/softext/twin.h"  // suchi::twin, the native type where there is one
#include "textconv/extended.h"
// The header is read a second time with the outer namespace renamed, which declares the same
// functions and State again under suchi_soft::twin. The macro has to go right after it, or every
// later suchi in the code would be renamed too.
#define suchi suchi_soft
#include "tests/softext/twin.h"  // suchi_soft::twin, the software type  // NOLINT: a second time
#undef suchi

namespace {

namespace native = suchi::twin;
namespace soft = suchi_soft::twin;

// The environment variable replaces the operand count before the division, so the default gives
// 200000 rounds at divisor 10 and 5000 at 400. strtoull turns text without a leading number into
// 0, and the loops then run no rounds.
std::uint64_t scaled(std::uint64_t divisor) {
  const char* v = std::getenv("SUCHI_SOFTEXT_COUNT");
  return (v != nullptr ? std::strtoull(v, nullptr, 10) : 2000000) / divisor;
}

std::string hex(double v) {
  char buf[48];
  std::snprintf(buf, sizeof buf, "%a (%016llx)", v,
                static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(v)));
  return buf;
}

// Comparing the bits tells 0.0 from -0.0 and accepts two NaNs of the same pattern; == would do the
// opposite in both cases.
bool same(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

class TwinTest : public ::testing::Test {
 protected:
  void SetUp() override {
#if defined(SUCHI_EXT_IS_SOFT)
    GTEST_SKIP() << "the program's own type is the software one here: nothing to compare with";
#endif
  }
  // The seed is fixed and gtest builds a new fixture for each test, so a test draws the same
  // inputs whichever tests ran before it. An added or removed draw changes all inputs after it.
  std::mt19937_64 rng{20261220};
  // Gives 0 to n - 1; n must not be 0.
  std::uint32_t below(std::uint32_t n) {
    return static_cast<std::uint32_t>(rng() % n);
  }

  std::string digits(std::uint32_t count) {
    std::string s;
    for (std::uint32_t i = 0; i < count; ++i) s += static_cast<char>('0' + below(10));
    return s;
  }

  // Entries of every form NUMVALUE reads, and some it does not.
  std::string entry() {
    static const char* const kSuffixes[] = {"", "", "", "!", "#", "%", "&", "%!", "abc", " 5"};
    std::string t(below(4) == 0 ? below(3) : 0, ' ');
    switch (below(10)) {
      case 0: {
        t += below(2) ? "&H" : "&O";
        static const char kHex[] = "0123456789ABCDEFabcdefZ";
        // The - 1 leaves out the terminating zero of the array. Z is no digit in either base, and
        // after &O the digits 8, 9 and A to F are out of range as well.
        for (std::uint32_t n = below(20); n > 0; --n) t += kHex[below(sizeof kHex - 1)];
        return t;
      }
      case 1: {
        // Arbitrary bytes, zero bytes and those from 0x80 up included.
        for (std::uint32_t n = below(12); n > 0; --n) t += static_cast<char>(below(256));
        return t;
      }
      default: break;
    }
    if (below(3) == 0) t += below(2) ? '-' : '+';
    // One text in four may have up to 31 digits here, more than a double can hold exactly.
    t += digits(below(4) == 0 ? below(32) : below(8));
    if (below(2)) t += '.' + std::string(below(3) == 0 ? below(40) : 0, '0') + digits(below(20));
    if (below(3) == 0) {
      t += "EeDd"[below(4)];
      if (below(2)) t += below(2) ? '-' : '+';
      t += digits(below(4));
    }
    return t + kSuffixes[below(std::size(kSuffixes))];
  }

  // Doubles of every kind NUMTEXT meets: random bits, short decimals as the entries give them,
  // values just beside the decimal rounding boundaries.
  double value() {
    switch (below(5)) {
      case 0: {
        // Random bits can also form an infinity or a NaN, which are replaced by a plain number.
        const double d = std::bit_cast<double>(rng());
        return std::isfinite(d) ? d : 1.5;
      }
      case 1: {
        int error = 0;
        return native::numvalue(entry(), error);
      }
      case 2: {  // a single widened
        const float f = std::bit_cast<float>(static_cast<std::uint32_t>(rng()));
        return std::isfinite(f) ? f : 0.25;
      }
      case 3: {  // k / 10^m and their neighbours
        const double v =
            static_cast<double>(rng() % 10000000000000000ULL) / std::pow(10.0, below(40));
        // Moves the bit pattern by -2 to +2, that is, up to two neighbouring doubles away.
        // Stepping down from 0 wraps round to a NaN pattern, and the check below then returns v
        // itself.
        const double near = std::bit_cast<double>(std::bit_cast<std::uint64_t>(v) + below(5) - 2);
        return std::isfinite(near) ? near : v;
      }
      // The exponents run from -324 to 308. The lowest lies below half the smallest subnormal and
      // gives zero, with either sign.
      default: return std::pow(10.0, static_cast<int>(below(633)) - 324) * (below(2) ? 1 : -1);
    }
  }
};

TEST_F(TwinTest, NumvalueAgrees) {
  int bad = 0;
  for (std::uint64_t n = scaled(10); n > 0; --n) {
    const std::string t = entry();
    int nativeError = 0, softError = 0;
    const double a = native::numvalue(t, nativeError), b = soft::numvalue(t, softError);
    // Every mismatch is counted, but only the first ten are printed.
    if ((!same(a, b) || nativeError != softError) && ++bad <= 10)
      ADD_FAILURE() << "\"" << t << "\": native " << hex(a) << " error " << nativeError << ", soft "
                    << hex(b) << " error " << softError;
  }
  EXPECT_EQ(bad, 0);
}

TEST_F(TwinTest, NumtextAgrees) {
  int bad = 0;
  for (std::uint64_t n = scaled(10); n > 0; --n) {
    const double v = value();
    const std::string a = native::numtext(v), b = soft::numtext(v);
    if (a != b && ++bad <= 10)
      ADD_FAILURE() << hex(v) << ": native \"" << a << "\", soft \"" << b << "\"";
  }
  EXPECT_EQ(bad, 0);
}

TEST_F(TwinTest, CalculationsAgree) {
  int bad = 0;
  int finished = 0;  // the comparison covers complete calculations, not only early aborts
  // Method 0 selects the inversion in calculate; the others are passed on to the solver.
  static const double kMethods[] = {7, 8, 9, 10, 0};
  for (std::uint64_t n = scaled(400); n > 0; --n) {
    static native::State in;
    in = native::State{};
    const double method = kMethods[below(std::size(kMethods))];
    const auto order = static_cast<int>(below(11));
    in.n = order;
    // Solving needs one column more than the order, for the right-hand side; inversion does not.
    in.nc = method == 0 ? order : order + 1;
    const bool dominant = below(2) != 0;
    for (int r = 1; r <= order; ++r) {
      for (int c = 1; c <= order + 1; ++c) {
        int error = 0;
        // The 53 random bits times 2^-53 lie in [0, 1); the further power from -10 to 9 spreads
        // them up to just below 512.
        double e = below(3) == 0 ? native::numvalue(entry(), error)
                                 : std::ldexp(static_cast<double>(rng() >> 11),
                                              -53 + static_cast<int>(below(20)) - 10);
        if (below(2)) e = -e;
        if (below(20) == 0) e = 0;
        // Added after the zeroing above, so a zeroed diagonal entry becomes 100 in these systems.
        if (dominant && r == c) e += 100;
        in.a[r][c] = e;
      }
    }
    native::State a = in;
    static soft::State b;
    b = soft::State{};
    // The two State types are distinct, so the cells are copied one by one.
    for (int r = 0; r < 31; ++r)
      for (int c = 0; c < 31; ++c) b.a[r][c] = in.a[r][c];
    b.n = in.n;
    b.nc = in.nc;
    native::calculate(method, a);
    soft::calculate(method, b);
    finished += a.outcome == 0 ? 1 : 0;
    std::string diff;
    if (a.outcome != b.outcome)
      diff += " outcome " + std::to_string(a.outcome) + " / " + std::to_string(b.outcome);
    if (a.reason != b.reason) diff += " reason";
    // Stops after the first differing row, and lists no cells when outcome or reason already
    // differ.
    for (int r = 0; r < 31 && diff.empty(); ++r) {
      for (int c = 0; c < 31; ++c)
        if (!same(a.a[r][c], b.a[r][c]))
          diff += " A(" + std::to_string(r) + "," + std::to_string(c) + ") " + hex(a.a[r][c]) +
                  " / " + hex(b.a[r][c]);
      if (!same(a.x[r], b.x[r]) || !same(a.d[r], b.d[r]) || !same(a.ip[r], b.ip[r]))
        diff += " X, D or IP";
    }
    if (!same(a.i, b.i) || !same(a.j, b.j) || !same(a.k, b.k) || !same(a.eps, b.eps))
      diff += " I, J, K or EPS";
    if (!diff.empty() && ++bad <= 10)
      ADD_FAILURE() << "method " << method << " order " << order << ":" << diff;
  }
  EXPECT_EQ(bad, 0);
  // With the default 5000 systems, more than 1250 must end with outcome 0.
  EXPECT_GT(finished, static_cast<int>(scaled(400) / 4));
}

}  // namespace
