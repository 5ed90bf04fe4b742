#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <utility>
#include <vector>

#include "numeric/methods.h"
#include "tests/numeric/fixture.h"
#include "textconv/parse.h"

namespace suchi::num {
namespace {

using testing::CheckedStores;
using testing::countedLoop;
using testing::countedStore;
using testing::errorOf;
using testing::faultTestEntry;
using testing::Rows;

class DirectTest : public testing::NumericTest {};

TEST_F(DirectTest, GaussJordanStopsOnAZeroDiagonalWithoutSearching) {
  loadSystem({{0, 1, 1}, {1, 0, 2}});
  EXPECT_EQ(gaussJordan(ws), Outcome::kAborted);
  EXPECT_EQ(ws.reason, zeroDiagonalReason());
  expectRow(1, {0, 1, 1});
  expectRow(2, {1, 0, 2});

  loadSystem({{0, 1, 1}, {1, 0, 2}});
  EXPECT_EQ(completePivoting(ws), Outcome::kDone);
  EXPECT_BITS(ws.A(1, 3), 2);
  EXPECT_BITS(ws.A(2, 3), 1);
}

TEST_F(DirectTest, GaussJordanStopsWhereThePivotBecomesExactlyZero) {
  loadSystem({{1, 2, 3}, {2, 4, 6}});
  ws.reason = "earlier";
  EXPECT_EQ(gaussJordan(ws), Outcome::kAborted);
  EXPECT_EQ(ws.reason, zeroDiagonalReason());
  EXPECT_EQ(ws.k, 2);
  // Step 1 updated the columns right of 1 only.
  expectRow(1, {1, 2, 3});
  expectRow(2, {2, 0, 0});
}

TEST_F(DirectTest, OrderOneDividesAndTheDirectMethodsTestDifferently) {
  loadSystem({{4, 3}});
  EXPECT_EQ(gaussJordan(ws), Outcome::kDone);
  EXPECT_BITS(ws.A(1, 2), 0.75);

  loadSystem({{1e-7, 3}});
  EXPECT_EQ(gaussJordan(ws), Outcome::kDone);
  EXPECT_BITS(ws.A(1, 2), 3 / 1e-7);
  loadSystem({{1e-7, 3}});
  EXPECT_EQ(completePivoting(ws), Outcome::kAborted);
  EXPECT_EQ(ws.reason, singularReason());
  loadSystem({{-2, 3}});
  EXPECT_EQ(completePivoting(ws), Outcome::kDone);
  EXPECT_BITS(ws.A(1, 2), -1.5);

  loadSystem({{0, 3}});
  EXPECT_EQ(gaussJordan(ws), Outcome::kAborted);
  EXPECT_EQ(ws.reason, zeroDiagonalReason());
}

// Order 0: NC = 1, every loop runs once with index 1, and A(1,1) holds the value read last.
TEST_F(DirectTest, OrderZeroRunsEachLoopOnce) {
  ws.n = 0;
  ws.nc = 1;
  ws.a[1][1] = 5;
  ws.a[1][2] = 10;
  EXPECT_EQ(gaussJordan(ws), Outcome::kDone);
  EXPECT_BITS(ws.A(1, 1), 5);
  EXPECT_BITS(ws.A(1, 2), 2);
  EXPECT_EQ(ws.k, 2);

  ws.a[1][1] = -5;
  ws.a[1][2] = 10;
  ws.ip[1] = 9;
  EXPECT_EQ(completePivoting(ws), Outcome::kDone);
  EXPECT_BITS(ws.IP(1), 1);
  EXPECT_BITS(ws.A(1, 2), -2);
  EXPECT_BITS(ws.A(1, 0), -5);  // column N = 0 served as scratch
  EXPECT_BITS(ws.A(1, 1), -5);

  ws.a[1][1] = 0;
  EXPECT_EQ(gaussJordan(ws), Outcome::kAborted);
}

TEST_F(DirectTest, TheFirstOfEqualMagnitudesWinsTheSearch) {
  // |2| at row 2, column 1 is met before |2| at row 1, column 2: only the rows change places.
  loadSystem({{1, 2, 4}, {2, 1, 5}});
  EXPECT_EQ(completePivoting(ws), Outcome::kDone);
  EXPECT_BITS(ws.IP(1), 1);
  EXPECT_BITS(ws.IP(2), 2);
  EXPECT_BITS(ws.A(1, 3), 2);
  EXPECT_BITS(ws.A(2, 3), 1);

  // A(K,K) wins every tie.
  loadSystem({{-3, 3, 0}, {3, 1, 4}});
  EXPECT_EQ(completePivoting(ws), Outcome::kDone);
  EXPECT_BITS(ws.IP(1), 1);
  EXPECT_BITS(ws.IP(2), 2);
}

// Complete pivoting written out as plainly as it is described, with int loops and long
// double arithmetic, for systems of order n whose entries are small integers with many ties.
// Singular systems are skipped.
bool plainCompletePivoting(double a[12][12], double ip[12], int n) {
  for (int p = 1; p <= n; ++p) ip[p] = p;
  for (int k = 1; k <= n; ++k) {
    double m = std::fabs(a[k][k]);
    int r = k, c = k;
    for (int j = k; j <= n; ++j)
      for (int i = k; i <= n; ++i)
        if (std::fabs(a[i][j]) > m) {
          m = std::fabs(a[i][j]);
          r = i;
          c = j;
        }
    if (m < 1e-6) return false;
    if (r != k)
      for (int j = k; j <= n + 1; ++j) std::swap(a[k][j], a[r][j]);
    if (c != k) {
      for (int i = 1; i <= n; ++i) std::swap(a[i][k], a[i][c]);
      std::swap(ip[k], ip[c]);
    }
    const double p = a[k][k];
    for (int j = k + 1; j <= n + 1; ++j)
      a[k][j] = static_cast<double>(a[k][j] / static_cast<long double>(p));
    for (int i = 1; i <= n; ++i) {
      if (i == k) continue;
      const double f = a[i][k];
      for (int j = k + 1; j <= n + 1; ++j)
        a[i][j] = static_cast<double>(a[i][j] - static_cast<long double>(f) * a[k][j]);
    }
  }
  for (int i = 1; i <= n; ++i) a[static_cast<int>(ip[i])][n] = a[i][n + 1];
  for (int i = 1; i <= n; ++i) a[i][n + 1] = a[i][n];
  return true;
}

TEST_F(DirectTest, CompletePivotingAgreesWithThePlainAlgorithm) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> entry(-3, 3);
  int compared = 0;
  for (int trial = 0; trial < 300; ++trial) {
    const int n = 1 + trial % 10;
    double plain[12][12] = {}, ip[12] = {};
    ws = Workspace{};
    ws.n = n;
    ws.nc = n + 1;
    for (int i = 1; i <= n; ++i)
      for (int j = 1; j <= n + 1; ++j) plain[i][j] = ws.a[i][j] = entry(random);
    if (!plainCompletePivoting(plain, ip, n)) continue;
    ASSERT_EQ(completePivoting(ws), Outcome::kDone) << trial;
    ++compared;
    for (int i = 1; i <= n; ++i) {
      EXPECT_BITS(ws.IP(i), ip[i]) << trial;
      for (int j = 1; j <= n + 1; ++j) EXPECT_BITS(ws.a[i][j], plain[i][j]) << trial;
    }
  }
  EXPECT_GT(compared, 150);
}

// Gauss-Jordan written out plainly with a test at every store: a store whose value does not
// round to a finite double is not made and ends the calculation, leaving I and J at it.
Outcome plainGaussJordan(double a[12][13], double* /* no IP */, int n, CheckedStores& store) {
  double &i = store.i, &j = store.j;
  for (int k = 1; k <= n; ++k) {
    const double p = a[k][k];
    if (p == 0) return Outcome::kAborted;
    for (int c = k + 1; c <= n + 1; ++c)
      if (!store(a[k][c], a[k][c] / static_cast<long double>(p), i, c)) return Outcome::kAborted;
    for (int r = 1; r <= n; ++r) {
      if (r == k) continue;
      const double f = a[r][k];
      for (int c = k + 1; c <= n + 1; ++c)
        if (!store(a[r][c], a[r][c] - static_cast<long double>(f) * a[k][c], r, c))
          return Outcome::kAborted;
    }
    i = n + 1;
    j = n + 2;
  }
  return Outcome::kDone;
}

using PlainMethod = Outcome (*)(double a[12][13], double ip[12], int n, CheckedStores& store);

// Trials of `method` against `plain` on entries of every size up to near DBL_MAX, so that steps
// are stored both without and with the test of each store (the steps whose every store is shown
// safe in advance run untested) and many systems overflow somewhere: the stores, the faulting one
// and I and J agree with the plain algorithm.
void expectEachOverflowAtItsStore(Workspace& ws, Outcome (*method)(Workspace&), PlainMethod plain,
                                  unsigned seed, int leastOverflows) {
  std::mt19937 random(seed);
  const double magnitudes[] = {1, 3, 0.25, 0x1p509, 0x1p511, 0x1p600, 1e300, 1e308};
  int overflows = 0, done = 0;
  for (int trial = 0; trial < 2000; ++trial) {
    const int n = 1 + trial % 10;
    double a[12][13] = {}, ip[12] = {};
    ws = Workspace{};
    ws.n = n;
    ws.nc = n + 1;
    for (int r = 1; r <= n; ++r)
      for (int c = 1; c <= n + 1; ++c)
        a[r][c] = ws.a[r][c] = faultTestEntry(random, trial, magnitudes);
    CheckedStores store;
    const Outcome expected = plain(a, ip, n, store);
    ASSERT_EQ(method(ws), expected) << trial;
    if (expected == Outcome::kDone) ++done;
    if (expected == Outcome::kAborted && ws.reason == overflowReason()) ++overflows;
    EXPECT_EQ(ws.i, store.i) << trial;
    EXPECT_EQ(ws.j, store.j) << trial;
    for (int r = 1; r <= n; ++r) {
      EXPECT_BITS(ws.IP(r), ip[r]) << trial;
      for (int c = 1; c <= n + 1; ++c) EXPECT_BITS(ws.a[r][c], a[r][c]) << trial;
    }
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_GT(overflows, leastOverflows);
  EXPECT_GT(done, 200);
}

TEST_F(DirectTest, GaussJordanFindsEachOverflowAtItsStore) {
  expectEachOverflowAtItsStore(ws, gaussJordan, plainGaussJordan, 5, 200);
}

// Complete pivoting written out plainly with a test at every store, as plainGaussJordan, and
// the values the loops leave in I and J.
Outcome plainCheckedCompletePivoting(double a[12][13], double ip[12], int n, CheckedStores& store) {
  double &i = store.i, &j = store.j;
  for (int q = 1; q <= n; ++q) ip[q] = q;
  for (int k = 1; k <= n; ++k) {
    double m = std::fabs(a[k][k]);
    int r = k, c = k;
    for (int col = k; col <= n; ++col)
      for (int row = k; row <= n; ++row)
        if (std::fabs(a[row][col]) > m) {
          m = std::fabs(a[row][col]);
          r = row;
          c = col;
        }
    i = j = n + 1;
    if (m < 1e-6) return Outcome::kAborted;
    if (r != k) {
      for (int col = k; col <= n + 1; ++col) std::swap(a[k][col], a[r][col]);
      j = n + 2;
    }
    if (c != k) {
      for (int row = 1; row <= n; ++row) std::swap(a[row][k], a[row][c]);
      std::swap(ip[k], ip[c]);
    }
    const double p = a[k][k];
    for (int col = k + 1; col <= n + 1; ++col)
      if (!store(a[k][col], a[k][col] / static_cast<long double>(p), i, col))
        return Outcome::kAborted;
    for (int row = 1; row <= n; ++row) {
      if (row == k) continue;
      const double f = a[row][k];
      for (int col = k + 1; col <= n + 1; ++col)
        if (!store(a[row][col], a[row][col] - static_cast<long double>(f) * a[k][col], row, col))
          return Outcome::kAborted;
    }
    i = n + 1;
    j = n + 2;
  }
  for (int row = 1; row <= n; ++row) a[static_cast<int>(ip[row])][n] = a[row][n + 1];
  for (int row = 1; row <= n; ++row) a[row][n + 1] = a[row][n];
  return Outcome::kDone;
}

TEST_F(DirectTest, CompletePivotingFindsEachOverflowAtItsStore) {
  expectEachOverflowAtItsStore(ws, completePivoting, plainCheckedCompletePivoting, 11, 100);
}

// Both systems have the solution (1, 2, 3), and every operation on them is exact.
TEST_F(DirectTest, ColumnExchangesAreUndoneThroughColumnN) {
  struct Case {
    Rows rows;
    std::vector<double> ip;
  };
  // The first: unknowns 1 and 3 change places at step 1. The second: at step 2 as well, where
  // the exchange must include row 1 above the step.
  for (const Case& c : {Case{{{1, 0, 4, 13}, {0, 2, 0, 4}, {0, 0, 1, 3}}, {3, 2, 1}},
                        Case{{{4, 2, 8, 32}, {1, 2, 4, 17}, {4, 0, 0, 4}}, {3, 1, 2}}}) {
    loadSystem(c.rows);
    ws.ip[4] = 77;
    EXPECT_EQ(completePivoting(ws), Outcome::kDone);
    for (int i = 1; i <= 3; ++i) {
      EXPECT_BITS(ws.IP(i), c.ip[i - 1]);
      EXPECT_BITS(ws.A(i, 4), i);
      EXPECT_BITS(ws.A(i, 3), i);  // column N, the scratch of the undoing
    }
    EXPECT_BITS(ws.IP(4), 77);
  }
}

TEST_F(DirectTest, TheSingularTestComparesStrictlyWithOneMillionth) {
  struct Case {
    double scale;
    Outcome outcome;
  };
  // 1e-7 I is regular but below the tolerance; exactly 1e-6 passes; "0.000001" entered as a
  // single-precision value is just below it.
  for (const Case& c : {Case{1e-7, Outcome::kAborted}, Case{1e-6, Outcome::kDone},
                        Case{9.999999974752427e-7, Outcome::kAborted},
                        Case{static_cast<double>(1e-6f), Outcome::kAborted}}) {
    loadSystem({{c.scale, 0, 1}, {0, c.scale, 2}});
    ws.reason.clear();
    EXPECT_EQ(completePivoting(ws), c.outcome) << c.scale;
    EXPECT_BITS(ws.eps, 1e-6);
    if (c.outcome == Outcome::kAborted) {
      EXPECT_EQ(ws.reason, singularReason());
      EXPECT_EQ(ws.k, 1);
      expectRow(1, {c.scale, 0, 1});  // the failing step changes nothing
    } else {
      EXPECT_TRUE(ws.reason.empty());
    }
  }
}

// The tolerance of complete pivoting against the entry "0.000001", read as a single, and
// "1D-6", read as the double.
TEST_F(DirectTest, OneMillionthAsEntered) {
  struct Case {
    const char* entry;
    Outcome outcome;
  };
  for (const Case& c : {Case{"0.000001", Outcome::kAborted}, Case{"1D-6", Outcome::kDone}}) {
    const double v = NUMVALUE(c.entry);
    loadSystem({{v, 0, 1}, {0, v, 1}});
    EXPECT_EQ(completePivoting(ws), c.outcome) << c.entry;
  }
  EXPECT_BITS(NUMVALUE("0.000001"), 9.999999974752427e-7);
}

// x + 3y = 1, x + 6y = 2: the solution is (0, 1/3). Stored 1/3 is slightly below 1/3, and
// x = 1 - 3 * (1/3 as a double) keeps the difference 2^-54 when the product is not rounded
// before the subtraction; rounded after each operation it would give 0.
TEST_F(DirectTest, TheRightHandSideIsRoundedOnceWhenStored) {
  const double third = 1.0 / 3;
  const double perOperation = 1 - 3 * third;  // doubles, rounded after each operation
  ASSERT_EQ(perOperation, 0);
  const long double extended = 1.0L - 3.0L * static_cast<long double>(third);
  ASSERT_EQ(static_cast<double>(extended), std::ldexp(1.0, -54));

  loadSystem({{1, 3, 1}, {1, 6, 2}});
  EXPECT_EQ(gaussJordan(ws), Outcome::kDone);
  EXPECT_BITS(ws.A(1, 3), std::ldexp(1.0, -54));
  EXPECT_BITS(ws.A(2, 3), third);
}

// A fault inside the elimination aborts like the method's own tests; the faulting store does
// not write, so the workspace holds what the stores before it left.
TEST_F(DirectTest, AnOverflowAbortsAtTheFaultingStore) {
  // 2^1000 / 2^-1000 does not fit a double.
  loadSystem({{0x1p-1000, 1, 0x1p1000}, {1, 1, 1}});
  EXPECT_EQ(gaussJordan(ws), Outcome::kAborted);
  EXPECT_EQ(ws.reason, overflowReason());
  EXPECT_EQ(ws.k, 1);
  EXPECT_EQ(ws.j, 3);
  expectRow(1, {0x1p-1000, 0x1p1000, 0x1p1000});
  expectRow(2, {1, 1, 1});

  // 1e308 - (-2) * 5e307 does not fit a double.
  loadSystem({{2, 0, 1e308}, {-2, 1, 1e308}});
  EXPECT_EQ(completePivoting(ws), Outcome::kAborted);
  EXPECT_EQ(ws.reason, overflowReason());
  EXPECT_EQ(ws.i, 2);
  EXPECT_EQ(ws.j, 3);
  expectRow(1, {2, 0, 5e307});
  expectRow(2, {-2, 1, 1e308});
  EXPECT_BITS(ws.IP(1), 1);
  EXPECT_BITS(ws.IP(2), 2);
}

TEST_F(DirectTest, AnIndexBeyondTheArrayStaysARuntimeError) {
  // Order 30 puts the right-hand sides in column 31.
  ws.n = 30;
  ws.nc = 31;
  for (int i = 1; i <= 30; ++i) ws.a[i][i] = 1;
  EXPECT_EQ(errorOf([&] { gaussJordan(ws); }), err::kIndexOutOfRange);
  EXPECT_EQ(ws.j, 31);
  EXPECT_EQ(errorOf([&] { completePivoting(ws); }), err::kIndexOutOfRange);
}

// The elimination of step K as the counting loops run it, the body first and then the test,
// so that every loop runs at least once whatever N and NC are; every index goes through A().
bool countedElimination(Workspace& w) {
  const double p = w.A(w.k, w.k);
  return countedLoop(w.j, w.k + 1, w.nc,
                     [&] {
                       return countedStore(w.A(w.k, w.j),
                                           w.A(w.k, w.j) / static_cast<long double>(p));
                     }) &&
         countedLoop(w.i, 1, w.n, [&] {
           if (w.i == w.k) return true;
           const double f = w.A(w.i, w.k);
           return countedLoop(w.j, w.k + 1, w.nc, [&] {
             return countedStore(w.A(w.i, w.j),
                                 w.A(w.i, w.j) - static_cast<long double>(f) * w.A(w.k, w.j));
           });
         });
}

Outcome countedGaussJordan(Workspace& w) {
  return countedLoop(w.k, 1, w.n, [&] { return w.A(w.k, w.k) != 0 && countedElimination(w); })
             ? Outcome::kDone
             : Outcome::kAborted;
}

Outcome countedCompletePivoting(Workspace& w) {
  w.eps = 1e-6;
  double q = 0;
  countedLoop(q, 1, w.n, [&] {
    w.IP(q) = q;
    return true;
  });
  const bool done = countedLoop(w.k, 1, w.n, [&] {
    double m = std::fabs(w.A(w.k, w.k)), r = w.k, c = w.k;
    countedLoop(w.j, w.k, w.n, [&] {
      return countedLoop(w.i, w.k, w.n, [&] {
        if (std::fabs(w.A(w.i, w.j)) > m) {
          m = std::fabs(w.A(w.i, w.j));
          r = w.i;
          c = w.j;
        }
        return true;
      });
    });
    if (m < w.eps) return false;
    if (r != w.k) {
      countedLoop(w.j, w.k, w.nc, [&] {
        std::swap(w.A(w.k, w.j), w.A(r, w.j));
        return true;
      });
    }
    if (c != w.k) {
      countedLoop(w.i, 1, w.n, [&] {
        std::swap(w.A(w.i, w.k), w.A(w.i, c));
        return true;
      });
      std::swap(w.IP(w.k), w.IP(c));
    }
    return countedElimination(w);
  });
  if (!done) return Outcome::kAborted;
  countedLoop(w.i, 1, w.n, [&] {
    w.A(w.IP(w.i), w.n) = w.A(w.i, w.nc);
    return true;
  });
  countedLoop(w.i, 1, w.n, [&] {
    w.A(w.i, w.nc) = w.A(w.i, w.n);
    return true;
  });
  return Outcome::kDone;
}

// Orders and columns of right-hand sides of every kind, with the whole working matrix filled so
// that a store outside the loops' ranges shows: both methods leave the workspace, I, J and K
// (and IP) as the counted loops do, or stop with the same runtime error at the same place.
// With `zeroAtStep2` rows 1 and 2 start proportional, so that Gauss-Jordan meets an exact zero
// pivot after a step.
TEST_F(DirectTest, TheLoopsRunAsCountedForAnyOrderAndColumn) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double n, nc;
    bool zeroAtStep2 = false;
  };
  const Case cases[] = {{3, 4},   {3, 6},   {3, 3},       {3, 2},       {3, 0},        {3, -2},
                        {3, 4.5}, {3, nan}, {2.5, 5},     {0.5, 2},     {nan, 3},      {1, 2},
                        {6, 4},   {29, 30}, {29, 12},     {30, 30},     {30, 31},      {29, 31},
                        {12, 31}, {-1, 3},  {3, 4, true}, {6, 2, true}, {30, 31, true}};
  std::mt19937 random(17);
  std::uniform_int_distribution<int> entry(-4, 4);
  for (auto method : {&gaussJordan, &completePivoting}) {
    const bool pivoting = method == &completePivoting;
    for (const Case& c : cases) {
      Workspace start{};
      for (int r = 0; r < kDim; ++r)
        for (int col = 0; col < kDim; ++col) start.a[r][col] = r == col ? 9 + r % 3 : entry(random);
      if (c.zeroAtStep2) {
        start.a[1][1] = 8;
        start.a[1][2] = 4;
        start.a[2][1] = 16;
        start.a[2][2] = 8;  // 8 - 16 (4 / 8) = 0
      }
      start.n = c.n;
      start.nc = c.nc;
      start.i = start.j = start.k = -7;
      Workspace expected = start;
      Outcome expectedOutcome = Outcome::kAborted;
      const int expectedError = errorOf([&] {
        expectedOutcome =
            pivoting ? countedCompletePivoting(expected) : countedGaussJordan(expected);
      });
      ws = start;
      Outcome outcome = Outcome::kAborted;
      EXPECT_EQ(errorOf([&] { outcome = method(ws); }), expectedError) << c.n << " " << c.nc;
      if (expectedError == 0) {
        EXPECT_EQ(outcome, expectedOutcome) << c.n << " " << c.nc;
      }
      EXPECT_BITS(ws.i, expected.i) << c.n << " " << c.nc;
      EXPECT_BITS(ws.j, expected.j) << c.n << " " << c.nc;
      EXPECT_BITS(ws.k, expected.k) << c.n << " " << c.nc;
      for (int r = 0; r < kDim; ++r) {
        EXPECT_BITS(ws.ip[r], expected.ip[r]) << c.n << " " << c.nc << " IP " << r;
        for (int col = 0; col < kDim; ++col)
          EXPECT_BITS(ws.a[r][col], expected.a[r][col])
              << c.n << " " << c.nc << " A " << r << "," << col;
      }
      if (HasFailure()) return;
    }
  }
}

// Told apart by what each leaves: the step and sweep counts in K and the tolerance.
TEST_F(DirectTest, DispatchByMethodCode) {
  struct Case {
    double code, k, eps;
  };
  const double single = static_cast<double>(1e-6f);
  for (const Case& c : {Case{7, 3, -1}, Case{8, 3, 1e-6}, Case{9, 7, single}, Case{10, 13, 1e-6},
                        Case{11, 13, 1e-6}, Case{0, 13, 1e-6}}) {
    loadSystem({{4, 1, 5}, {1, 3, 4}});
    ws.eps = -1;
    EXPECT_EQ(solve(ws, c.code), Outcome::kDone) << c.code;
    EXPECT_EQ(ws.k, c.k) << c.code;
    EXPECT_BITS(ws.eps, c.eps);
  }
}

}  // namespace
}  // namespace suchi::num
