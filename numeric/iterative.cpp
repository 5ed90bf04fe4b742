// Gauss-Seidel and Jacobi iteration, from X = 0, with the correction of each equation computed
// from its full residual.
#include <cmath>

#include "numeric/arith.h"
#include "numeric/steps.h"

namespace suchi::num {
namespace {

// D(I) = (A(I,NC) - sum of A(I,J) X(J) over J = 1..N, the diagonal term included) / A(I,I),
// with the X of the moment.
bool correct(Workspace& ws, Arith& ar, const Text*& reason) {
  const auto& row = ws.rowOf(ws.i);
  double s = row[elementIndex(ws.nc)];
  if (!indexLoop(ws.j, 1, ws.n, [&](int column) {
        return ar.storeUpdate(s, s, row[column], ws.x[column]);
      })) {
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
  if (ar.store(ws.X(i), ws.X(i) + Ext{ws.D(i)})) return true;
  reason = &overflowReason();
  return false;
}

// True when no correction of the sweep exceeds EPS; the first one that does ends the test.
bool converged(Workspace& ws) {
  double l = 0;
  return countingLoop(l, 1, ws.n, [&] { return !(std::fabs(ws.D(l)) > ws.eps); });
}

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

Outcome gaussSeidel(Workspace& ws) { return iterate(ws, kGaussSeidel); }

Outcome jacobi(Workspace& ws) { return iterate(ws, kJacobi); }

}  // namespace suchi::num
