// In-place inversion by Gauss-Jordan elimination without pivoting.
#include <cmath>

#include "numeric/arith.h"
#include "numeric/bound.h"
#include "numeric/steps.h"

namespace suchi::num {
namespace {

// All columns: A(K,K) becomes 1/p, and A(I,K), cleared first, becomes -f A(K,K).
bool eliminateAnyIndexes(Workspace& ws, Arith& ar, std::array<double, kDim>& pivotRow,
                         int pivotColumn, double p) {
  return indexLoop(
             ws.j, 1, ws.nc,
             [&](int column) { return ar.storeQuotient(pivotRow[column], pivotRow[column], p); }) &&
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
}

// The updates of step `pivotColumn` for rows and columns 1..last, each store tested.
[[gnu::noinline]] InversionOutcome updateChecked(Workspace& ws, Arith& ar, int pivotColumn,
                                                 int last) {
  const auto& pivotRow = ws.a[pivotColumn];
  for (int rowIndex = 1; rowIndex <= last; ++rowIndex) {
    if (rowIndex == pivotColumn) continue;
    auto& row = ws.a[rowIndex];
    const double f = row[pivotColumn];
    row[pivotColumn] = 0;
    for (int column = 1; column <= last; ++column) {
      if (!ar.storeUpdate(row[column], row[column], f, pivotRow[column])) {
        ws.j = column;
        ws.i = rowIndex;
        return InversionOutcome::kOverflow;
      }
    }
  }
  return InversionOutcome::kDone;
}

// Step K with the stores, values of I and J and faults of eliminateAnyIndexes. With K whole and
// the order within the array the loops run over plain indexes, and a step that `bound` (rows
// and columns 1..NC) shows cannot fault updates its rows without the per-store test.
// `pivotColumn` is elementIndex(ws.k).
[[gnu::always_inline]] inline InversionOutcome step(Workspace& ws, Arith& ar, int pivotColumn,
                                                    UpdateBound& bound) {
  auto& pivotRow = ws.a[pivotColumn];
  const double p = pivotRow[pivotColumn];
  const int last = lastIndex(1, ws.nc);
  const bool plain = pivotColumn == ws.k && last <= kDim - 1;
  if (plain && !bound.known()) bound.scan(ws.a, 1, last, 1, last);
  // Set before the test, so a stopped inversion leaves 1 here.
  pivotRow[pivotColumn] = 1;
  if (p == 0) return InversionOutcome::kZeroPivot;
  if (!plain) {
    bound.forget();
    return eliminateAnyIndexes(ws, ar, pivotRow, pivotColumn, p) ? InversionOutcome::kDone
                                                                 : InversionOutcome::kOverflow;
  }
  // The quotients, and so the row's elements y in the updates, are within bound / |p|, or
  // 1 / |p| for the 1 now at K (a little more for the rounding); when that does not show the
  // updates safe, their sum may.
  const double quotients = bound.quotientBound(p), reciprocal = 1 / std::fabs(p) * (1 + 0x1p-40);
  const double rowBound = quotients > reciprocal ? quotients : reciprocal;
  if (rowBound < kSafeBound) {
    ar.storeFittingQuotients(&pivotRow[1], p, last);
  } else {
    for (int column = 1; column <= last; ++column) {
      if (!ar.storeQuotient(pivotRow[column], pivotRow[column], p)) {
        ws.j = column;
        return InversionOutcome::kOverflow;
      }
    }
  }
  ws.j = ws.i = last + 1;
  if (bound.admits(rowBound) || bound.admits(magnitudeSum(&pivotRow[1], last))) {
    // The rows above the pivot row, then those below it.
    const auto update = [&](int rowIndex) {
      auto& row = ws.a[rowIndex];
      const double f = row[pivotColumn];
      row[pivotColumn] = 0;
      ar.storeFittingRow(&row[1], f, &pivotRow[1], last);
    };
    const int aboveEnd = pivotColumn - 1 < last ? pivotColumn - 1 : last;
    for (int rowIndex = 1; rowIndex <= aboveEnd; ++rowIndex) update(rowIndex);
    for (int rowIndex = pivotColumn + 1; rowIndex <= last; ++rowIndex) update(rowIndex);
    return InversionOutcome::kDone;
  }
  bound.forget();
  return updateChecked(ws, ar, pivotColumn, last);
}

}  // namespace

InversionOutcome inversionStep(Workspace& ws) {
  Arith ar;
  UpdateBound bound;
  return step(ws, ar, elementIndex(ws.k), bound);
}

InversionOutcome invert(Workspace& ws) {
  Arith ar;
  UpdateBound bound;
  InversionOutcome outcome = InversionOutcome::kDone;
  stepLoop(ws.k, 1, ws.nc, [&](int k) {
    outcome = step(ws, ar, k, bound);
    return outcome == InversionOutcome::kDone;
  });
  return outcome;
}

}  // namespace suchi::num
