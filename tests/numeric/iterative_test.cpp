#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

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
  for (const Case& c : {Case{gaussSeidel, 101, seidelLimitReason()},
                        Case{jacobi, 151, jacobiLimitReason()}}) {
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

TEST_F(IterativeTest, AnIndexBeyondTheArrayStaysARuntimeError) {
  ws.n = 30;
  ws.nc = 31;
  for (int i = 1; i <= 30; ++i) ws.a[i][i] = 1;
  EXPECT_EQ(errorOf([&] { gaussSeidel(ws); }), err::kIndexOutOfRange);
  EXPECT_EQ(errorOf([&] { jacobi(ws); }), err::kIndexOutOfRange);
}

}  // namespace
}  // namespace suchi::num
