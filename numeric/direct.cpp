// Gauss-Jordan elimination, without pivoting and with complete pivoting.
#include <cmath>
#include <utility>

#include "numeric/arith.h"
#include "numeric/methods.h"

namespace suchi::num {
namespace {

Outcome aborted(Workspace& ws, const Text& reason) {
  ws.reason = reason;
  return Outcome::kAborted;
}

// Divides row K from column K+1 to NC by the pivot p, then subtracts f times row K from every
// other row I over the same columns, f = A(I,K). Columns 1..K are not updated: no later step
// reads them. Shared by both methods; false after a faulting store.
bool eliminate(Workspace& ws, Arith& ar, double p) {
  if (!countingLoop(ws.j, ws.k + 1, ws.nc, [&] {
        return ar.store(ws.A(ws.k, ws.j), ar.div(ws.A(ws.k, ws.j), p));
      }))
    return false;
  return countingLoop(ws.i, 1, ws.n, [&] {
    if (ws.i == ws.k) return true;
    const double f = ws.A(ws.i, ws.k);
    return countingLoop(ws.j, ws.k + 1, ws.nc, [&] {
      return ar.store(ws.A(ws.i, ws.j), ws.A(ws.i, ws.j) - Ext{f} * ws.A(ws.k, ws.j));
    });
  });
}

}  // namespace

Outcome gaussJordan(Workspace& ws) {
  Arith ar;
  bool zeroPivot = false;
  const bool done = countingLoop(ws.k, 1, ws.n, [&] {
    const double p = ws.A(ws.k, ws.k);
    if (p == 0) {
      zeroPivot = true;
      return false;
    }
    return eliminate(ws, ar, p);
  });
  if (done) return Outcome::kDone;
  return aborted(ws, zeroPivot ? zeroDiagonalReason() : overflowReason());
}

Outcome completePivoting(Workspace& ws) {
  Arith ar;
  ws.eps = 1e-6;
  double pos = 0;
  countingLoop(pos, 1, ws.n, [&] {
    ws.IP(pos) = pos;
    return true;
  });

  bool singular = false;
  const bool done = countingLoop(ws.k, 1, ws.n, [&] {
    // The largest magnitude of the remaining block, column by column and each column from row
    // K down; the comparison is strict, so the first of equal magnitudes wins.
    double m = std::fabs(ws.A(ws.k, ws.k));
    double r = ws.k, c = ws.k;
    countingLoop(ws.j, ws.k, ws.n, [&] {
      return countingLoop(ws.i, ws.k, ws.n, [&] {
        const double magnitude = std::fabs(ws.A(ws.i, ws.j));
        if (magnitude > m) {
          m = magnitude;
          r = ws.i;
          c = ws.j;
        }
        return true;
      });
    });
    if (m < ws.eps) {
      singular = true;
      return false;
    }
    // Columns 1..K-1 of the two rows are left as they are.
    if (r != ws.k) {
      countingLoop(ws.j, ws.k, ws.nc, [&] {
        std::swap(ws.A(ws.k, ws.j), ws.A(r, ws.j));
        return true;
      });
    }
    // The whole column, rows above K included; IP follows the unknowns.
    if (c != ws.k) {
      countingLoop(ws.i, 1, ws.n, [&] {
        std::swap(ws.A(ws.i, ws.k), ws.A(ws.i, c));
        return true;
      });
      std::swap(ws.IP(ws.k), ws.IP(c));
    }
    return eliminate(ws, ar, ws.A(ws.k, ws.k));
  });
  if (!done) return aborted(ws, singular ? singularReason() : overflowReason());

  // Back to the order of entry, with column N as scratch: afterwards columns N and NC both
  // hold the solution.
  countingLoop(ws.i, 1, ws.n, [&] {
    ws.A(ws.IP(ws.i), ws.n) = ws.A(ws.i, ws.nc);
    return true;
  });
  countingLoop(ws.i, 1, ws.n, [&] {
    ws.A(ws.i, ws.nc) = ws.A(ws.i, ws.n);
    return true;
  });
  return Outcome::kDone;
}

Outcome solve(Workspace& ws, double methodCode) {
  if (methodCode == 7) return gaussJordan(ws);
  if (methodCode == 8) return completePivoting(ws);
  if (methodCode == 9) return gaussSeidel(ws);
  return jacobi(ws);
}

}  // namespace suchi::num
