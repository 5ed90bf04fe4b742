// In-place inversion by Gauss-Jordan elimination without pivoting.
#include "numeric/arith.h"
#include "numeric/steps.h"

namespace suchi::num {

InversionOutcome inversionStep(Workspace& ws) {
  Arith ar;
  auto& pivotRow = ws.rowOf(ws.k);
  const int pivotColumn = elementIndex(ws.k);
  const double p = pivotRow[pivotColumn];
  // Set before the test, so a stopped inversion leaves 1 here.
  pivotRow[pivotColumn] = 1;
  if (p == 0) return InversionOutcome::kZeroPivot;
  // All columns: A(K,K) becomes 1/p, and A(I,K), cleared first, becomes -f A(K,K).
  const bool done =
      indexLoop(ws.j, 1, ws.nc,
                [&](int column) {
                  return ar.storeQuotient(pivotRow[column], pivotRow[column], p);
                }) &&
      // I and K are whole numbers here, so I = K exactly when their indexes agree.
      indexLoop(ws.i, 1, ws.nc, [&](int rowIndex) {
        if (rowIndex == pivotColumn) return true;
        auto& row = ws.a[rowIndex];
        const double f = row[pivotColumn];
        row[pivotColumn] = 0;
        return indexLoop(ws.j, 1, ws.nc, [&](int column) {
          return ar.storeUpdate(row[column], row[column], f, pivotRow[column]);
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
