// In-place inversion by Gauss-Jordan elimination without pivoting.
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

// The updates of step `pivotColumn` without the per-store test, which none of them can fail:
// rows and columns 1..last, the pivot row aside, each row's element K cleared first. The rows
// above the pivot row, then those below it. A function of its own, where the loops have the
// registers to themselves: inlined into the steps' loop, they were compiled with an
// instruction more per update, as much as all the steps' tests.
[[gnu::noinline]] void updateFitting(Workspace& ws, Arith& ar, int pivotColumn, int last) {
  const double* const y = &ws.a[pivotColumn][1];
#if defined(SUCHI_EXT_IS_SOFT)
  // Rows 1..last but the pivot row (none left alone when K lies beyond them), in one call.
  ar.storeFittingRowsAround<true>(ws.a.data() + 1, last, pivotColumn - 1, 1, pivotColumn, y, last);
#else
  // last is at least 1 (lastIndex): tested once here so that the compiler knows it and need
  // not test it per row.
  if (last < 1) return;
  const auto update = [&](std::array<double, kDim>& row) {
    const double f = row[pivotColumn];
    row[pivotColumn] = 0;
    ar.storeFittingRow(&row[1], f, y, last);
  };
  // The rows above the pivot row end at it, or after the last row when K lies beyond them.
  auto* const rows = ws.a.data();
  auto* const pivotRow = rows + pivotColumn;
  auto* const lastRow = rows + last;
  auto* const aboveEnd = pivotRow <= lastRow ? pivotRow : lastRow + 1;
  for (auto* row = rows + 1; row < aboveEnd; ++row) update(*row);
  for (auto* row = pivotRow + 1; row <= lastRow; ++row) update(*row);
#endif
}

// A step shown safe in advance: its quotients, then its updates. For the native type a call of
// its own, which leaves the steps' loop nothing to keep across it but its counters and bound.
#if !defined(SUCHI_EXT_IS_SOFT)
[[gnu::noinline]]
#endif
void stepFitting(Workspace& ws, Arith& ar, int pivotColumn, int last, double p) {
  ar.storeFittingQuotients(&ws.a[pivotColumn][1], p, last);
  updateFitting(ws, ar, pivotColumn, last);
}

// Step `pivotColumn` over plain indexes when `bound` has not shown all of it safe: the
// quotients without the per-store test when rowBound shows them safe, then the updates without
// it when the pivot row's sum of magnitudes does, and otherwise tested (updateChecked).
[[gnu::noinline]] AfterStep<InversionOutcome> stepTested(Workspace& ws, Arith& ar, int pivotColumn,
                                                         double p, int last, double rowBound,
                                                         UpdateBound bound) {
  auto& pivotRow = ws.a[pivotColumn];
  if (rowBound < kSafeBound) {
    ar.storeFittingQuotients(&pivotRow[1], p, last);
  } else {
    for (int column = 1; column <= last; ++column) {
      if (!ar.storeQuotient(pivotRow[column], pivotRow[column], p)) {
        ws.j = column;
        return {InversionOutcome::kOverflow, bound};
      }
    }
  }
  ws.j = ws.i = last + 1;
  if (bound.admits(magnitudeSum(&pivotRow[1], last))) {
    updateFitting(ws, ar, pivotColumn, last);
    return {InversionOutcome::kDone, bound};
  }
  bound.forget();
  return {updateChecked(ws, ar, pivotColumn, last), bound};
}

// Step `pivotColumn` over plain indexes, rows and columns 1..last all in 0..30, with the stores and
// faults of eliminateAnyIndexes: a step that `bound` (rows and columns 1..NC) shows cannot fault is
// stored without the per-store test, and does not store I and J, which the caller stores when the
// steps end; any other step first has `storeBefore` store the values the steps before left in them,
// if they do not hold them yet.
template <typename StoreBefore>
[[gnu::always_inline]] inline InversionOutcome stepPlain(Workspace& ws, Arith& ar, int pivotColumn,
                                                         int last, UpdateBound& bound,
                                                         StoreBefore&& storeBefore) {
  auto& pivotRow = ws.a[pivotColumn];
  const double p = pivotRow[pivotColumn];
  if (!bound.known()) bound.scan(ws.a, 1, last, 1, last);
  // Set before the test, so a stopped inversion leaves 1 here.
  pivotRow[pivotColumn] = 1;
  if (p == 0) {
    storeBefore();
    return InversionOutcome::kZeroPivot;
  }
  if (bound.admitsInversionStep(p)) [[likely]] {
    stepFitting(ws, ar, pivotColumn, last, p);
    return InversionOutcome::kDone;
  }
  storeBefore();
  // The quotients, and so the row's elements y in the updates, are within bound / |p|, or
  // 1 / |p| for the 1 now at K (a little more for the rounding).
  const AfterStep<InversionOutcome> tested =
      stepTested(ws, ar, pivotColumn, p, last, bound.quotientBound(p, 1), bound);
  bound = tested.bound;
  return tested.outcome;
}

// Step K with the stores, values of I and J and faults of eliminateAnyIndexes: over plain
// indexes (stepPlain) when K is whole and the order within the array. `pivotColumn` is
// elementIndex(ws.k).
InversionOutcome step(Workspace& ws, Arith& ar, int pivotColumn, UpdateBound& bound) {
  const int last = lastIndex(1, ws.nc);
  if (pivotColumn == ws.k && last <= kDim - 1) {
    const double past = last + 1;
    const InversionOutcome outcome = stepPlain(ws, ar, pivotColumn, last, bound, [] {});
    if (outcome == InversionOutcome::kDone) ws.j = ws.i = past;
    return outcome;
  }
  auto& pivotRow = ws.a[pivotColumn];
  const double p = pivotRow[pivotColumn];
  pivotRow[pivotColumn] = 1;
  if (p == 0) return InversionOutcome::kZeroPivot;
  bound.forget();
  return eliminateAnyIndexes(ws, ar, pivotRow, pivotColumn, p) ? InversionOutcome::kDone
                                                               : InversionOutcome::kOverflow;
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
  // With the order within the array every step runs over plain indexes; NC does not change
  // while the inversion runs, and K is stored when the loop ends, as stepLoop leaves it, I and J
  // as the step before left them or as they were before step 1.
  const int last = lastIndex(1, ws.nc);
  if (last <= kDim - 1) {
    const double past = last + 1;
    for (int k = 1; k <= last; ++k) {
      const InversionOutcome outcome = stepPlain(ws, ar, k, last, bound, [&ws, k, past] {
        if (k > 1) ws.j = ws.i = past;
      });
      if (outcome != InversionOutcome::kDone) {
        ws.k = k;
        return outcome;
      }
    }
    ws.j = ws.i = past;
    ws.k = past;
    return InversionOutcome::kDone;
  }
  InversionOutcome outcome = InversionOutcome::kDone;
  stepLoop(ws.k, 1, ws.nc, [&](int k) {
    outcome = step(ws, ar, k, bound);
    return outcome == InversionOutcome::kDone;
  });
  return outcome;
}

}  // namespace suchi::num
