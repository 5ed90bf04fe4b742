// Gauss-Seidel and Jacobi iteration, from X = 0, with the correction of each equation computed
// from its full residual.
#include <cmath>

#include "numeric/arith.h"
#include "numeric/bound.h"
#include "numeric/steps.h"

namespace suchi::num {
namespace {

// D(I) = (A(I,NC) - sum of A(I,J) X(J) over J = 1..N, the diagonal term included) / A(I,I),
// with the X of the moment.
bool correct(Workspace& ws, Arith& ar, const Text*& reason) {
  const auto& row = ws.rowOf(ws.i);
  double s = row[elementIndex(ws.nc)];
  if (!indexLoop(ws.j, 1, ws.n,
                 [&](int column) { return ar.storeUpdate(s, s, row[column], ws.x[column]); })) {
    reason = &overflowReason();
    return false;
  }
  const double diagonal = row[elementIndex(ws.i)];
  if (diagonal == 0) {
    reason = &zeroDiagonalReason();
    return false;
  }
  if (!ar.storeQuotient(ws.D(ws.i), s, diagonal)) {
    reason = &overflowReason();
    return false;
  }
  return true;
}

bool advance(Workspace& ws, Arith& ar, double i, const Text*& reason) {
  if (ar.storeSum(ws.X(i), ws.X(i), ws.D(i))) return true;
  reason = &overflowReason();
  return false;
}

// True when no correction of the sweep exceeds EPS; the first one that does ends the test.
bool converged(Workspace& ws) {
  double l = 0;
  return countingLoop(l, 1, ws.n, [&] { return !(std::fabs(ws.D(l)) > ws.eps); });
}

// The sweeps with plain indexes, for an order n in 1..30 and a column nc in 0..30: the stores,
// faults and values of I and J of iterate()'s. The matrix does not change while the methods
// iterate, so every partial residual of equation I stays within |A(I,NC)| + rowSum(I) xBound,
// rowSum(I) the magnitude sum of its coefficients and xBound the largest magnitude in X. Where
// that stays below kSafeBound / 2, less than the roundings of up to 30 steps can take it past
// kSafeBound, the residual is summed without the per-store test, which it cannot fail; so each
// equation gets a limit for xBound, worked out once, with a margin for the roundings of the
// limit itself. Other residuals are tested store by store.
class PlainSweeps {
 public:
  PlainSweeps(Workspace& ws, Arith& ar)
      : ws_(ws), ar_(ar), n_(static_cast<int>(ws.n)), nc_(static_cast<int>(ws.nc)) {
    for (int i = 1; i <= n_; ++i) {
      const double b = std::fabs(ws.a[i][nc_]), rowSum = magnitudeSum(&ws.a[i][1], n_);
      // A NaN (from an infinite rowSum) fails every comparison, as -1 does.
      limits_[i] = b < kSafeBound / 4 ? (kSafeBound / 2 - b) / rowSum * (1 - 0x1p-40) : -1;
    }
  }

  template <bool atOnce>
  bool run(const Iteration& method, const Text*& reason) {
    bool done = false;
    double xBound = 0;
    for (int m = 1; m <= n_; ++m) xBound = larger(xBound, std::fabs(ws_.x[m]));
    countingLoop(ws_.k, 1, method.sweeps, [&] {
      if (!sweep<atOnce>(xBound, reason)) return false;
      done = true;
      for (int l = 1; l <= n_ && done; ++l) done = !(std::fabs(ws_.d[l]) > ws_.eps);
      return !done;
    });
    return done;
  }

 private:
  // X holds stored doubles, so no NaN.
  static double larger(double a, double b) { return a > b ? a : b; }

  template <bool atOnce>
  bool sweep(double& xBound, const Text*& reason) {
    auto& x = ws_.x;
    for (int i = 1; i <= n_; ++i) {
      const auto& row = ws_.a[i];
      double s = row[nc_];
      if (xBound < limits_[i]) {
        s = ar_.fittingResidual(s, &row[1], &x[1], n_);
      } else {
        for (int j = 1; j <= n_; ++j) {
          if (!ar_.storeUpdate(s, s, row[j], x[j])) return stop(i, j, reason, overflowReason());
        }
      }
      const double diagonal = row[i];
      if (diagonal == 0) return stop(i, n_ + 1, reason, zeroDiagonalReason());
      if (!ar_.storeQuotient(ws_.d[i], s, diagonal))
        return stop(i, n_ + 1, reason, overflowReason());
      if constexpr (atOnce) {
        if (!ar_.storeSum(x[i], x[i], ws_.d[i])) return stop(i, n_ + 1, reason, overflowReason());
        xBound = larger(xBound, std::fabs(x[i]));
      }
    }
    ws_.i = n_ + 1;
    ws_.j = n_ + 1;
    if constexpr (!atOnce) {
      double largest = 0;
      for (int l = 1; l <= n_; ++l) {
        if (!ar_.storeSum(x[l], x[l], ws_.d[l])) {
          reason = &overflowReason();
          return false;
        }
        largest = larger(largest, std::fabs(x[l]));
      }
      xBound = largest;
    }
    return true;
  }

  bool stop(int i, int j, const Text*& reason, const Text& why) {
    ws_.i = i;
    ws_.j = j;
    reason = &why;
    return false;
  }

  Workspace& ws_;
  Arith& ar_;
  const int n_, nc_;
  double limits_[kDim];
};

}  // namespace

Outcome iterate(Workspace& ws, const Iteration& method) {
  Arith ar;
  ws.eps = method.eps;
  double m = 0;
  countingLoop(m, 1, ws.n, [&] {
    ws.X(m) = 0;
    return true;
  });

  const Text* reason = nullptr;  // of a fault; null when the sweep loop ends on convergence
  bool done = false;
  if (ws.n >= 1 && ws.n <= kDim - 1 && static_cast<int>(ws.n) == ws.n && ws.nc >= 0 &&
      ws.nc <= kDim - 1 && static_cast<int>(ws.nc) == ws.nc) {
    PlainSweeps sweeps(ws, ar);
    done =
        method.updateAtOnce ? sweeps.run<true>(method, reason) : sweeps.run<false>(method, reason);
  } else {
    countingLoop(ws.k, 1, method.sweeps, [&] {
      if (!countingLoop(ws.i, 1, ws.n, [&] {
            return correct(ws, ar, reason) &&
                   (!method.updateAtOnce || advance(ws, ar, ws.i, reason));
          }))
        return false;
      if (!method.updateAtOnce) {
        double l = 0;
        if (!countingLoop(l, 1, ws.n, [&] { return advance(ws, ar, l, reason); })) return false;
      }
      done = converged(ws);
      return !done;
    });
  }
  if (reason) {
    ws.reason = *reason;
    return Outcome::kAborted;
  }
  if (!done) {
    ws.reason = method.limitReason();
    return Outcome::kAborted;
  }
  // Only a converged iterate replaces the right-hand sides.
  countingLoop(ws.i, 1, ws.n, [&] {
    ws.A(ws.i, ws.nc) = ws.X(ws.i);
    return true;
  });
  return Outcome::kDone;
}

// Gauss-Seidel's tolerance is the single-precision value nearest to 10^-6, widened.
const Iteration kGaussSeidel{static_cast<double>(1e-6f), 100, true, &seidelLimitReason};
const Iteration kJacobi{1e-6, 150, false, &jacobiLimitReason};

Outcome gaussSeidel(Workspace& ws) {
  return iterate(ws, kGaussSeidel);
}

Outcome jacobi(Workspace& ws) {
  return iterate(ws, kJacobi);
}

}  // namespace suchi::num
