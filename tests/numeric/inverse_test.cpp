#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "numeric/methods.h"
#include "numeric/steps.h"
#include "tests/numeric/fixture.h"

namespace suchi::num {
namespace {

using testing::CheckedStores;
using testing::errorOf;
using testing::faultTestEntry;
using testing::Rows;

class InverseTest : public testing::NumericTest {};

TEST_F(InverseTest, SmallMatricesInvertExactly) {
  struct Case {
    Rows matrix, inverse;
  };
  for (const Case& c : {Case{{{1, 2}, {3, 4}}, {{-2, 1}, {1.5, -0.5}}},
                        Case{{{2, 0}, {0, 4}}, {{0.5, 0}, {0, 0.25}}},
                        Case{{{1, 0}, {0, 1}}, {{1, 0}, {0, 1}}}, Case{{{-8}}, {{-0.125}}}}) {
    loadMatrix(c.matrix);
    ws.a[1][3] = ws.a[3][1] = 9;
    EXPECT_EQ(invert(ws), InversionOutcome::kDone);
    for (std::size_t i = 0; i < c.inverse.size(); ++i)
      for (std::size_t j = 0; j < c.inverse.size(); ++j)
        EXPECT_BITS(ws.a[i + 1][j + 1], c.inverse[i][j]) << i + 1 << "," << j + 1;
    EXPECT_BITS(ws.a[1][3], 9);  // outside the matrix nothing changes
    EXPECT_BITS(ws.a[3][1], 9);
  }
}

TEST_F(InverseTest, AfterTheFirstStep) {
  loadMatrix({{1, 2}, {3, 4}});
  ws.k = 1;
  EXPECT_EQ(inversionStep(ws), InversionOutcome::kDone);
  expectRow(1, {1, 2});
  expectRow(2, {-3, -2});
}

TEST_F(InverseTest, AZeroPivotStopsWithOneOnTheDiagonal) {
  // Regular, but no rows are exchanged.
  loadMatrix({{0, 1}, {1, 0}});
  EXPECT_EQ(invert(ws), InversionOutcome::kZeroPivot);
  EXPECT_EQ(ws.k, 1);
  expectRow(1, {1, 1});
  expectRow(2, {1, 0});

  // Singular: step 1 leaves a pivot of 4 - 2 * 2 = 0 for step 2.
  loadMatrix({{1, 2}, {2, 4}});
  EXPECT_EQ(invert(ws), InversionOutcome::kZeroPivot);
  EXPECT_EQ(ws.k, 2);
  expectRow(1, {1, 2});
  expectRow(2, {-2, 1});

  loadMatrix({{0}});
  EXPECT_EQ(invert(ws), InversionOutcome::kZeroPivot);
  EXPECT_BITS(ws.A(1, 1), 1);
}

// The mended fault: an overflow stops the inversion with its own outcome.
TEST_F(InverseTest, AnOverflowIsReportedApartFromTheZeroPivot) {
  loadMatrix({{0x1p-1000, 0x1p100}, {1, 1}});
  EXPECT_EQ(invert(ws), InversionOutcome::kOverflow);
  EXPECT_EQ(ws.k, 1);
  EXPECT_EQ(ws.j, 2);
  expectRow(1, {0x1p1000, 0x1p100});  // 1 / 2^-1000 was stored, 2^100 / 2^-1000 was not
  expectRow(2, {1, 1});
}

// The inversion written out plainly with a test at every store: a store whose value does not
// round to a finite double is not made and ends the inversion, leaving I and J at it.
InversionOutcome plainInversion(double a[12][12], int n, CheckedStores& store) {
  double &i = store.i, &j = store.j;
  for (int k = 1; k <= n; ++k) {
    const double p = a[k][k];
    a[k][k] = 1;
    if (p == 0) return InversionOutcome::kZeroPivot;
    for (int c = 1; c <= n; ++c)
      if (!store(a[k][c], a[k][c] / static_cast<long double>(p), i, c))
        return InversionOutcome::kOverflow;
    for (int r = 1; r <= n; ++r) {
      if (r == k) continue;
      const double f = a[r][k];
      a[r][k] = 0;
      for (int c = 1; c <= n; ++c)
        if (!store(a[r][c], a[r][c] - static_cast<long double>(f) * a[k][c], r, c))
          return InversionOutcome::kOverflow;
    }
    i = j = n + 1;
  }
  return InversionOutcome::kDone;
}

// Entries of every size up to near DBL_MAX and down to 2^-600, so that some steps are shown
// safe in advance and run untested and others are tested store by store, and many matrices
// overflow somewhere: the stores, the faulting one and I and J agree with the plain inversion.
TEST_F(InverseTest, EachOverflowIsFoundAtItsStore) {
  std::mt19937 random(13);
  const double magnitudes[] = {1, 3, 0.25, 0x1p-600, 0x1p511, 0x1p600, 1e300, 1e308};
  int overflows = 0, done = 0;
  for (int trial = 0; trial < 2000; ++trial) {
    const int n = 1 + trial % 10;
    double plain[12][12] = {};
    ws = Workspace{};
    ws.nc = n;
    for (int r = 1; r <= n; ++r)
      for (int c = 1; c <= n; ++c)
        plain[r][c] = ws.a[r][c] = faultTestEntry(random, trial, magnitudes);
    CheckedStores store;
    const InversionOutcome expected = plainInversion(plain, n, store);
    ASSERT_EQ(invert(ws), expected) << trial;
    if (expected == InversionOutcome::kDone) ++done;
    if (expected == InversionOutcome::kOverflow) ++overflows;
    EXPECT_EQ(ws.i, store.i) << trial;
    EXPECT_EQ(ws.j, store.j) << trial;
    for (int r = 1; r <= n; ++r)
      for (int c = 1; c <= n; ++c) EXPECT_BITS(ws.a[r][c], plain[r][c]) << trial;
    if (HasFailure()) break;
  }
  EXPECT_GT(overflows, 100);
  EXPECT_GT(done, 200);
}

TEST_F(InverseTest, OrderZeroInvertsTheFirstElement) {
  ws.nc = 0;
  ws.a[1][1] = 4;
  EXPECT_EQ(invert(ws), InversionOutcome::kDone);
  EXPECT_BITS(ws.A(1, 1), 0.25);
}

TEST_F(InverseTest, AnOrderBeyondTheArrayIsARuntimeError) {
  ws.nc = 31;
  for (int i = 1; i <= 30; ++i) ws.a[i][i] = 1;
  EXPECT_EQ(errorOf([&] { invert(ws); }), err::kIndexOutOfRange);
}

}  // namespace
}  // namespace suchi::num
