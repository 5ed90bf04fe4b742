/*
 * Pins down how doubles become 16-bit and 32-bit integers: which way exact halves go, where the
 * range ends, and that NaN and infinities raise the overflow error. The last test covers a branch
 * selector, which is rounded first and then matched against the number of targets.
 */
#include "textconv/round.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/errors.h"
#include "tests/textconv/test_support.h"

namespace suchi {
namespace {

using testing::errorOf;

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(RoundAway, HalvesGoAwayFromZero) {
  struct Case {
    double in;
    std::int32_t out;
  };
  // 0.49999999999999994 is the largest double below one half; adding 0.5 to it gives exactly 1.0,
  // so rounding by floor(x + 0.5) would fail here. The last two cases show that the limits apply
  // to the rounded value.
  for (const Case c : {Case{0.0, 0},
                       {-0.0, 0},
                       {2.5, 3},
                       {-2.5, -3},
                       {0.49999999999999994, 0},
                       {-0.49999999999999994, 0},
                       {1.4999999, 1},
                       {0.5, 1},
                       {-0.5, -1},
                       {2147483647.4, 2147483647},
                       {-2147483648.4, -2147483647 - 1}}) {
    EXPECT_EQ(ROUNDAWAY32(c.in), c.out) << c.in;
  }
  EXPECT_EQ(ROUNDAWAY16(32767.49), 32767);
  EXPECT_EQ(ROUNDAWAY16(-32768.49), -32768);
}

TEST(RoundAway, OutOfRangeAndNaNAreOverflow) {
  for (double v : {2147483647.5, -2147483648.5, 1e300, kInf, -kInf, kNaN})
    EXPECT_EQ(errorOf([&] { ROUNDAWAY32(v); }), err::kOverflow) << v;
  // 40000 fits 32 bits but not 16.
  for (double v : {32767.5, -32768.5, 40000.0, kNaN})
    EXPECT_EQ(errorOf([&] { ROUNDAWAY16(v); }), err::kOverflow) << v;
}

TEST(RoundEven, HalvesGoToEven) {
  struct Case {
    double in;
    std::int16_t out;
  };
  // -32768.5 ties to the even -32768 and fits, whereas ROUNDAWAY16 overflows on it.
  for (const Case c : {Case{0.5, 0},
                       {1.5, 2},
                       {2.5, 2},
                       {3.5, 4},
                       {-0.5, 0},
                       {-2.5, -2},
                       {-32768.5, -32768},
                       {32767.4, 32767}}) {
    EXPECT_EQ(ROUNDEVEN16(c.in), c.out) << c.in;
  }
  for (double v : {32767.5, -32769.0, kNaN, kInf})
    EXPECT_EQ(errorOf([&] { ROUNDEVEN16(v); }), err::kOverflow) << v;
}

TEST(ComputedBranch, SelectorsOutsideTheTargetsContinueWithoutError) {
  EXPECT_EQ(computedBranch(1, 10), 1);
  EXPECT_EQ(computedBranch(10.4, 10), 10);
  // The half goes away from zero; rounding to even would pick target 2.
  EXPECT_EQ(computedBranch(2.5, 10), 3);
  for (double s : {0.0, 11.0, -1.0, 0.4}) EXPECT_EQ(computedBranch(s, 10), 0) << s;
  EXPECT_EQ(errorOf([] { computedBranch(40000, 10); }), err::kOverflow);
}

}  // namespace
}  // namespace suchi
