#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

#include "numeric/methods.h"
#include "numeric/steps.h"
#include "tests/numeric/fixture.h"

namespace suchi::num {
namespace {

using testing::errorOf;

class IterativeTest : public testing::NumericTest {
 protected:
  // The dominant system with the solution (1, 1).
  void loadDominant() { loadSystem({{4, 1, 5}, {1, 3, 4}}); }
  double largestCorrection() { return std::max(std::fabs(ws.D(1)), std::fabs(ws.D(2))); }
};

TEST_F(IterativeTest, TheDominantSystemConvergesAtTheKnownSweeps) {
  struct Case {
    const Iteration& method;
    double sweeps;
  };
  for (const Case& c : {Case{kGaussSeidel, 7}, Case{kJacobi, 13}}) {
    loadDominant();
    EXPECT_EQ(iterate(ws, c.method), Outcome::kDone);
    EXPECT_EQ(ws.k, c.sweeps);
    EXPECT_LE(largestCorrection(), ws.eps);
    EXPECT_NEAR(ws.A(1, 3), 1, 2e-7);  // Jacobi's x2 is 1 + 1.1e-7
    EXPECT_NEAR(ws.A(2, 3), 1, 2e-7);
    EXPECT_BITS(ws.A(1, 3), ws.X(1));
    EXPECT_BITS(ws.A(2, 3), ws.X(2));
  }
  loadDominant();
  gaussSeidel(ws);
  EXPECT_NEAR(largestCorrection(), 9.2e-7, 0.05e-7);
}

TEST_F(IterativeTest, TheFirstSweepOfEachMethod) {
  Iteration seidel = kGaussSeidel, jacobi = kJacobi;
  seidel.sweeps = jacobi.sweeps = 1;

  loadDominant();
  EXPECT_EQ(iterate(ws, seidel), Outcome::kAborted);
  EXPECT_BITS(ws.D(1), 1.25);
  EXPECT_BITS(ws.D(2), 0.9166666666666666);  // (4 - 1.25) / 3, from the updated X(1)
  EXPECT_BITS(ws.X(2), 0.9166666666666666);

  loadDominant();
  EXPECT_EQ(iterate(ws, jacobi), Outcome::kAborted);
  EXPECT_BITS(ws.D(1), 1.25);
  EXPECT_BITS(ws.D(2), 4.0 / 3);  // from X(1) = 0
  EXPECT_BITS(ws.X(1), 1.25);
  EXPECT_BITS(ws.X(2), 4.0 / 3);
}

// The test follows every sweep: convergence first reached at the limit succeeds.
TEST_F(IterativeTest, ConvergenceAtTheLastAllowedSweepSucceeds) {
  Iteration seidel = kGaussSeidel;
  seidel.sweeps = 7;
  loadDominant();
  EXPECT_EQ(iterate(ws, seidel), Outcome::kDone);
  seidel.sweeps = 6;
  loadDominant();
  EXPECT_EQ(iterate(ws, seidel), Outcome::kAborted);
  EXPECT_EQ(ws.reason, seidelLimitReason());
}

TEST_F(IterativeTest, ADivergingSystemReachesTheLimitAndKeepsTheRightHandSides) {
  struct Case {
    Outcome (*method)(Workspace&);
    double sweepsAfter;
    const Text& reason;
  };
  for (const Case& c :
       {Case{gaussSeidel, 101, seidelLimitReason()}, Case{jacobi, 151, jacobiLimitReason()}}) {
    loadSystem({{1, 2, 3}, {2, 1, 3}});
    EXPECT_EQ(c.method(ws), Outcome::kAborted);
    EXPECT_EQ(ws.reason, c.reason);
    EXPECT_EQ(ws.k, c.sweepsAfter);
    EXPECT_BITS(ws.A(1, 3), 3);
    EXPECT_BITS(ws.A(2, 3), 3);
    EXPECT_GT(std::fabs(ws.X(1)), 1e20);  // X and D keep the last sweep
  }
}

TEST_F(IterativeTest, SmallSystemsConvergeEarly) {
  for (auto method : {gaussSeidel, jacobi}) {
    // Zero right-hand sides: every correction of sweep 1 is 0.
    loadSystem({{4, 1, 0}, {1, 3, 0}});
    ws.x[1] = ws.x[2] = 5;  // the iteration starts from 0 whatever X held
    EXPECT_EQ(method(ws), Outcome::kDone);
    EXPECT_EQ(ws.k, 1);
    EXPECT_BITS(ws.A(1, 3), 0);
    EXPECT_BITS(ws.A(2, 3), 0);

    // N = 1: sweep 1 gives b / a, sweep 2 a correction of 0.
    loadSystem({{3, 2}});
    EXPECT_EQ(method(ws), Outcome::kDone);
    EXPECT_EQ(ws.k, 2);
    EXPECT_BITS(ws.A(1, 2), 2.0 / 3);
  }
}

// A correction of exactly 1e-6 is within Jacobi's tolerance but above Gauss-Seidel's.
TEST_F(IterativeTest, ACorrectionOfOneMillionth) {
  loadSystem({{1, 1e-6}});
  EXPECT_EQ(jacobi(ws), Outcome::kDone);
  EXPECT_EQ(ws.k, 1);
  loadSystem({{1, 1e-6}});
  EXPECT_EQ(gaussSeidel(ws), Outcome::kDone);
  EXPECT_EQ(ws.k, 2);
  EXPECT_BITS(ws.A(1, 2), 1e-6);
}

// The mended faults: an iteration that meets a zero diagonal element or overflows aborts with a
// reason instead of ending the program, leaving what the stores before the fault left.
TEST_F(IterativeTest, AZeroDiagonalElementAborts) {
  for (auto method : {gaussSeidel, jacobi}) {
    loadSystem({{0, 1, 1}, {1, 0, 2}});
    ws.d[1] = 7;
    EXPECT_EQ(method(ws), Outcome::kAborted);
    EXPECT_EQ(ws.reason, zeroDiagonalReason());
    EXPECT_EQ(ws.k, 1);
    EXPECT_EQ(ws.i, 1);
    EXPECT_BITS(ws.D(1), 7);
    EXPECT_BITS(ws.X(1), 0);
    EXPECT_BITS(ws.A(1, 3), 1);
  }
}

TEST_F(IterativeTest, AnOverflowAborts) {
  // Sweep 1 leaves X = (1, -1e200); sweep 2 needs 1e200 * 1e200 in the residual of equation 1.
  loadSystem({{1, 1e200, 1}, {1e200, 1, 1}});
  EXPECT_EQ(gaussSeidel(ws), Outcome::kAborted);
  EXPECT_EQ(ws.reason, overflowReason());
  EXPECT_EQ(ws.k, 2);
  EXPECT_EQ(ws.i, 1);
  EXPECT_EQ(ws.j, 2);
  EXPECT_BITS(ws.X(1), 1);
  EXPECT_BITS(ws.X(2), -1e200);
  EXPECT_BITS(ws.D(2), -1e200);
  EXPECT_BITS(ws.A(1, 3), 1);

  // Jacobi: sweep 1 gives D = (1, 1); sweep 2 gives D(1) = 1 - 1 - 1e200 = -1e200, D(2) the
  // same, and X(1) = 1 + D(1); the sweep 3 residual overflows.
  loadSystem({{1, 1e200, 1}, {1e200, 1, 1}});
  EXPECT_EQ(jacobi(ws), Outcome::kAborted);
  EXPECT_EQ(ws.reason, overflowReason());
  EXPECT_EQ(ws.k, 3);
  EXPECT_BITS(ws.X(1), -1e200);
  EXPECT_BITS(ws.X(2), -1e200);
}

// The iteration written out plainly with a test at every store (a store whose value does not
// round to a finite double is not made and ends it) and the values the loops leave in K, I and J.
struct PlainIteration {
  double a[12][12] = {}, x[12] = {}, d[12] = {};
  double k = 0, i = 0, j = 0;
  enum { kConverged, kLimit, kZeroDiagonal, kOverflow } end = kLimit;

  void run(int n, const Iteration& method) {
    const auto store = [](double& target, long double value) {
      const double rounded = static_cast<double>(value);
      if (!std::isfinite(rounded)) return false;
      target = rounded;
      return true;
    };
    for (int m = 1; m <= n; ++m) x[m] = 0;
    for (k = 1; k <= method.sweeps; ++k) {
      for (i = 1; i <= n; ++i) {
        const int r = static_cast<int>(i);
        double s = a[r][n + 1];
        for (j = 1; j <= n; ++j)
          if (!store(s, s - static_cast<long double>(a[r][static_cast<int>(j)]) *
                                x[static_cast<int>(j)])) {
            end = kOverflow;
            return;
          }
        if (a[r][r] == 0) {
          end = kZeroDiagonal;
          return;
        }
        if (!store(d[r], s / static_cast<long double>(a[r][r])) ||
            (method.updateAtOnce && !store(x[r], x[r] + static_cast<long double>(d[r])))) {
          end = kOverflow;
          return;
        }
      }
      if (!method.updateAtOnce)
        for (int l = 1; l <= n; ++l)
          if (!store(x[l], x[l] + static_cast<long double>(d[l]))) {
            end = kOverflow;
            return;
          }
      bool converged = true;
      for (int l = 1; l <= n && converged; ++l) converged = !(std::fabs(d[l]) > method.eps);
      if (converged) {
        end = kConverged;
        for (int r = 1; r <= n; ++r) a[r][n + 1] = x[r];
        return;
      }
    }
    k = method.sweeps;  // the loop's last value, as the program's counting loop leaves it
    k = k + 1;
  }
};

// Dominant, weak and huge systems, so that residuals are summed both without and with the test
// of each store and many iterations overflow somewhere: the stores, the faulting one and K, I
// and J agree with the plain iteration.
TEST_F(IterativeTest, EachOverflowIsFoundAtItsStore) {
  std::mt19937 random(17);
  const double magnitudes[] = {1, 3, 0.25, 1e100, 1e200, 1e300, 1e308, 0x1p-600};
  std::uniform_int_distribution<int> pick(0, 7), sign(0, 1);
  int overflows = 0, converged = 0;
  for (int trial = 0; trial < 600; ++trial) {
    const Iteration& method = trial % 2 ? kGaussSeidel : kJacobi;
    const int n = 1 + trial / 2 % 10;
    PlainIteration plain;
    ws = Workspace{};
    ws.n = n;
    ws.nc = n + 1;
    for (int r = 1; r <= n; ++r)
      for (int c = 1; c <= n + 1; ++c) {
        const double m = trial % 3 ? magnitudes[pick(random) % 3] : magnitudes[pick(random)];
        plain.a[r][c] = ws.a[r][c] = (sign(random) ? -m : m) * (1 + pick(random) / 8.0);
      }
    for (int r = 1; r <= n; ++r)  // mostly dominant
      if (trial % 5) plain.a[r][r] = ws.a[r][r] = 4 * n * std::fabs(ws.a[r][r]);
    plain.run(n, method);
    const Outcome outcome = iterate(ws, method);
    ASSERT_EQ(outcome == Outcome::kDone, plain.end == PlainIteration::kConverged) << trial;
    if (plain.end == PlainIteration::kConverged) ++converged;
    if (plain.end == PlainIteration::kOverflow) {
      ++overflows;
      EXPECT_EQ(ws.reason, overflowReason()) << trial;
    }
    if (plain.end != PlainIteration::kConverged && plain.end != PlainIteration::kLimit) {
      EXPECT_EQ(ws.k, plain.k) << trial;
      EXPECT_EQ(ws.i, plain.i) << trial;
      EXPECT_EQ(ws.j, plain.j) << trial;
    }
    for (int r = 1; r <= n; ++r) {
      EXPECT_BITS(ws.X(r), plain.x[r]) << trial;
      EXPECT_BITS(ws.D(r), plain.d[r]) << trial;
      for (int c = 1; c <= n + 1; ++c) EXPECT_BITS(ws.a[r][c], plain.a[r][c]) << trial;
    }
    if (HasFailure()) break;
  }
  EXPECT_GT(overflows, 30);
  EXPECT_GT(converged, 100);
}

TEST_F(IterativeTest, AnIndexBeyondTheArrayStaysARuntimeError) {
  ws.n = 30;
  ws.nc = 31;
  for (int i = 1; i <= 30; ++i) ws.a[i][i] = 1;
  EXPECT_EQ(errorOf([&] { gaussSeidel(ws); }), err::kIndexOutOfRange);
  EXPECT_EQ(errorOf([&] { jacobi(ws); }), err::kIndexOutOfRange);
}

}  // namespace
}  // namespace suchi::num
