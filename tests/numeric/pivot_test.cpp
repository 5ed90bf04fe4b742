#include "numeric/pivot.h"

#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "tests/numeric/fixture.h"

namespace suchi::num {
namespace {

// The search the method uses against the one-element-at-a-time search, on blocks of every
// position and width drawn from a few magnitudes, so that ties are everywhere; some blocks
// hold NaNs, which both pass over.
TEST(PivotSearch, AgreesWithThePlainSearchOnBlocksFullOfTies) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double values[] = {0, -0.0, 0.5, -0.5, 1, -1, 2, -2, 3, -3, 1e-7, nan};
  std::mt19937 random(11);
  for (int trial = 0; trial < 20000; ++trial) {
    const bool withNaN = trial % 4 == 0;
    std::uniform_int_distribution<int> pick(0, withNaN ? 11 : 10);
    const int k = std::uniform_int_distribution<int>(1, kDim - 1)(random);
    const int last = std::uniform_int_distribution<int>(
        k, trial % 2 ? kDim - 1 : std::min(k + 11, kDim - 1))(random);
    Matrix a{};
    for (auto& row : a)
      for (double& v : row) v = values[pick(random)];
    const Pivot plain = searchPlain(a, k, last), found = searchPivot(a, k, last);
    EXPECT_BITS(found.m, plain.m) << "k " << k << " last " << last;
    EXPECT_EQ(found.r, plain.r) << "k " << k << " last " << last;
    EXPECT_EQ(found.c, plain.c) << "k " << k << " last " << last;
    if (::testing::Test::HasFailure()) break;
  }
}

// The order of the plain search itself: columns outer, rows inner, strictly greater.
TEST(PivotSearch, TheFirstOfEqualMagnitudesWins) {
  struct Case {
    int k, last;
    double cells[3][3];  // rows and columns k..k+2
    int r, c;
  };
  for (const Case& t : {Case{1, 3, {{1, 2, 0}, {-2, 0, 0}, {0, 0, 2}}, 2, 1},
                        Case{1, 3, {{-3, 3, 0}, {3, 1, 0}, {0, 0, -3}}, 1, 1},
                        Case{2, 4, {{0, 1, 0}, {0, 0, 1}, {0, 1, 0}}, 2, 3},
                        Case{28, 30, {{0, 0, 0}, {0, 0, 0}, {0, 0, -4}}, 30, 30},
                        Case{29, 30, {{1, 1, 0}, {1, -1, 0}, {0, 0, 0}}, 29, 29}}) {
    Matrix a{};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j)
        if (t.k + i < kDim && t.k + j < kDim) a[t.k + i][t.k + j] = t.cells[i][j];
    for (const Pivot& p : {searchPlain(a, t.k, t.last), searchPivot(a, t.k, t.last)}) {
      EXPECT_EQ(p.r, t.r) << t.k;
      EXPECT_EQ(p.c, t.c) << t.k;
    }
  }
}

}  // namespace
}  // namespace suchi::num
