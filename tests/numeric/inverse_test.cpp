#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

#include "numeric/methods.h"
#include "numeric/steps.h"
#include "tests/numeric/fixture.h"

namespace suchi::num {
namespace {

using testing::CheckedStores;
using testing::countedLoop;
using testing::countedStore;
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

// Every entry tiny, so that what grows largest is the 1 set at K divided by a tiny pivot: step 1
// stores 1 / 2^-1000 and -2^-600 2^1000 = -2^400, and step 2's quotient -2^400 / 2^-700 does not
// fit a double. A bound on the steps that missed the 1 at K would let step 2 run untested.
TEST_F(InverseTest, AnOverflowGrownFromTheOneAtThePivotIsFound) {
  loadMatrix({{0x1p-1000, 0}, {0x1p-600, 0x1p-700}});
  EXPECT_EQ(invert(ws), InversionOutcome::kOverflow);
  EXPECT_EQ(ws.k, 2);
  EXPECT_EQ(ws.j, 1);
  expectRow(1, {0x1p1000, 0});
  expectRow(2, {-0x1p400, 1});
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

// The inversion as its counting loops run it, the body first and then the test, every index
// through A(), each store as countedStore.
InversionOutcome countedInversion(Workspace& w) {
  InversionOutcome outcome = InversionOutcome::kDone;
  countedLoop(w.k, 1, w.nc, [&] {
    const double p = w.A(w.k, w.k);
    w.A(w.k, w.k) = 1;
    if (p == 0) {
      outcome = InversionOutcome::kZeroPivot;
      return false;
    }
    const bool stored =
        countedLoop(w.j, 1, w.nc,
                    [&] {
                      return countedStore(w.A(w.k, w.j),
                                          w.A(w.k, w.j) / static_cast<long double>(p));
                    }) &&
        countedLoop(w.i, 1, w.nc, [&] {
          if (w.i == w.k) return true;
          const double f = w.A(w.i, w.k);
          w.A(w.i, w.k) = 0;
          return countedLoop(w.j, 1, w.nc, [&] {
            return countedStore(w.A(w.i, w.j),
                                w.A(w.i, w.j) - static_cast<long double>(f) * w.A(w.k, w.j));
          });
        });
    outcome = stored ? InversionOutcome::kDone : InversionOutcome::kOverflow;
    return stored;
  });
  return outcome;
}

// Orders of every kind (fractional, NaN, below 1, past the array), a matrix that meets an exact
// zero pivot at step 2 and one that overflows at step 2, with the whole working matrix filled:
// the inversion leaves the workspace, I, J and K as the counted loops do, or stops with the
// same runtime error at the same place.
TEST_F(InverseTest, TheLoopsRunAsCountedForAnyOrder) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  enum Start { kPlain, kZeroAtStep2, kOverflowAtStep2 };
  struct Case {
    double nc;
    Start start = kPlain;
  };
  const Case cases[] = {{3},
                        {2.5},
                        {0.5},
                        {0},
                        {-1},
                        {nan},
                        {1},
                        {10},
                        {30},
                        {31},
                        {4, kZeroAtStep2},
                        {12, kZeroAtStep2},
                        {4, kOverflowAtStep2},
                        {12, kOverflowAtStep2}};
  std::mt19937 random(19);
  std::uniform_int_distribution<int> entry(-4, 4);
  for (const Case& c : cases) {
    Workspace start{};
    for (int r = 0; r < kDim; ++r)
      for (int col = 0; col < kDim; ++col) start.a[r][col] = r == col ? 9 + r % 3 : entry(random);
    if (c.start == kZeroAtStep2) {
      start.a[1][1] = 8;
      start.a[1][2] = 4;
      start.a[2][1] = 16;
      start.a[2][2] = 8;  // 8 - 16 (4 / 8) = 0
    }
    if (c.start == kOverflowAtStep2) {
      // Step 1 leaves A(2,2) as it is; A(2,3) / A(2,2) then does not fit a double.
      start.a[2][2] = 0x1p-1000;
      start.a[2][1] = start.a[1][2] = 0;
      start.a[2][3] = 0x1p100;
    }
    start.nc = c.nc;
    start.i = start.j = start.k = -7;
    Workspace expected = start;
    InversionOutcome expectedOutcome = InversionOutcome::kDone;
    const int expectedError = errorOf([&] { expectedOutcome = countedInversion(expected); });
    ws = start;
    InversionOutcome outcome = InversionOutcome::kDone;
    EXPECT_EQ(errorOf([&] { outcome = invert(ws); }), expectedError) << c.nc;
    if (expectedError == 0) {
      EXPECT_EQ(outcome, expectedOutcome) << c.nc;
    }
    EXPECT_BITS(ws.i, expected.i) << c.nc;
    EXPECT_BITS(ws.j, expected.j) << c.nc;
    EXPECT_BITS(ws.k, expected.k) << c.nc;
    for (int r = 0; r < kDim; ++r)
      for (int col = 0; col < kDim; ++col)
        EXPECT_BITS(ws.a[r][col], expected.a[r][col]) << c.nc << " A " << r << "," << col;
    if (HasFailure()) return;
  }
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
