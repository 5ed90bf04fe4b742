// In-place inversion by Gauss-Jordan elimination without pivoting.
#include "numeric/arith.h"
#include "numeric/steps.h"

namespace suchi::num {

InversionOutcome inversionStep(Workspace& ws) {
  Arith ar;
  const double p = ws.A(ws.k, ws.k);
  // Set before the test, so a stopped inversion leaves 1 here.
  ws.A(ws.k, ws.k) = 1;
  if (p == 0) return InversionOutcome::kZeroPivot;
  // All columns: A(K,K) becomes 1/p, and A(I,K), cleared first, becomes -f A(K,K).
  const bool done =
      countingLoop(ws.j, 1, ws.nc,
                   [&] { return ar.store(ws.A(ws.k, ws.j), ar.div(ws.A(ws.k, ws.j), p)); }) &&
      countingLoop(ws.i, 1, ws.nc, [&] {
        if (ws.i == ws.k) return true;
        const double f = ws.A(ws.i, ws.k);
        ws.A(ws.i, ws.k) = 0;
        return countingLoop(ws.j, 1, ws.nc, [&] {
          return ar.store(ws.A(ws.i, ws.j), ws.A(ws.i, ws.j) - Ext{f} * ws.A(ws.k, ws.j));
        });
      });
  return done ? InversionOutcome::kDone : InversionOutcome::kOverflow;
}

InversionOutcome invert(Workspace& ws) {
  InversionOutcome outcome = InversionOutcome::kDone;
  countingLoop(ws.k, 1, ws.nc, [&] {
    outcome = inversionStep(ws);
    return outcome == InversionOutcome::kDone;
  });
  return outcome;
}

}  // namespace suchi::num
