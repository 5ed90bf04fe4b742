// Gauss-Jordan elimination, without pivoting and with complete pivoting.
#include <algorithm>
#include <cmath>
#include <utility>

#include "numeric/arith.h"
#include "numeric/bound.h"
#include "numeric/methods.h"
#include "numeric/pivot.h"

namespace suchi::num {
namespace {

Outcome aborted(Workspace& ws, const Text& reason) {
  ws.reason = reason;
  return Outcome::kAborted;
}

// Divides row K from column K+1 to NC by the pivot p, then subtracts f times row K from every
// other row I over the same columns, f = A(I,K). Columns 1..K are not updated: no later step
// reads them. Shared by both methods; false after a faulting store.
bool eliminateAnyIndexes(Workspace& ws, Arith& ar, double p) {
  const int pivot = elementIndex(ws.k);
  auto& pivotRow = ws.a[pivot];
  // The bounds as locals: the stores into A could otherwise change them, as far as the
  // compiler knows, and every row would work them out again.
  const double first = ws.k + 1, nc = ws.nc, n = ws.n;
  if (!indexLoop(ws.j, first, nc, [&](int column) {
        return ar.storeQuotient(pivotRow[column], pivotRow[column], p);
      }))
    return false;
  // I and K are whole numbers here, so I = K exactly when their indexes agree.
  return indexLoop(ws.i, 1, n, [&](int row) {
    if (row == pivot) return true;
    auto& target = ws.a[row];
    const double f = target[pivot];
    return indexLoop(ws.j, first, nc, [&](int column) {
      return ar.storeUpdate(target[column], target[column], f, pivotRow[column]);
    });
  });
}

// The updates of step `pivot` for rows 1..lastRow, columns pivot+1..lastColumn, tested: a row
// whose operands are all of moderate magnitude (allBelowBound) is updated without the per-store
// test, which it cannot fail, the others store by store.
[[gnu::noinline]] bool updateChecked(Workspace& ws, Arith& ar, int pivot, int lastRow,
                                     int lastColumn) {
  auto& pivotRow = ws.a[pivot];
  const int width = lastColumn - pivot;
  const bool pivotRowFits = allBelowBound(&pivotRow[pivot + 1], width);
  for (int row = 1; row <= lastRow; ++row) {
    if (row == pivot) continue;
    auto& target = ws.a[row];
    const double f = target[pivot];
    // Columns K (f) to NC of this row.
    if (pivotRowFits && allBelowBound(&target[pivot], width + 1)) {
      ar.storeFittingRow(&target[pivot + 1], f, &pivotRow[pivot + 1], width);
      continue;
    }
    for (int column = pivot + 1; column <= lastColumn; ++column) {
      if (!ar.storeUpdate(target[column], target[column], f, pivotRow[column])) {
        ws.j = column;
        ws.i = row;
        return false;
      }
    }
  }
  return true;
}

// The updates of step `pivot` without the per-store test, which none of them can fail: rows
// 1..lastRow but the pivot row, columns pivot+1 to pivot+width. The rows above the pivot row,
// then those below it.
[[gnu::always_inline]] inline void updateFitting(Workspace& ws, Arith& ar, int pivot, int lastRow,
                                                 int width) {
  const auto& pivotRow = ws.a[pivot];
#if defined(SUCHI_EXT_IS_SOFT)
  // Rows 1..lastRow but the pivot row, the same rows as below.
  ar.storeFittingRowsAround(ws.a.data() + 1, lastRow, pivot - 1, pivot + 1, pivot,
                            &pivotRow[pivot + 1], width);
#else
  const int aboveEnd = pivot - 1 < lastRow ? pivot - 1 : lastRow;
  for (int row = 1; row <= aboveEnd; ++row)
    ar.storeFittingRow(&ws.a[row][pivot + 1], ws.a[row][pivot], &pivotRow[pivot + 1], width);
  for (int row = pivot + 1; row <= lastRow; ++row)
    ar.storeFittingRow(&ws.a[row][pivot + 1], ws.a[row][pivot], &pivotRow[pivot + 1], width);
#endif
}

// Step `pivot` over plain indexes when `bound` has not shown all of it safe: the quotients
// without the per-store test when rowBound shows them safe, then the updates without it when
// the pivot row's sum of magnitudes does, and otherwise tested (updateChecked).
[[gnu::noinline]] AfterStep<bool> eliminateTested(Workspace& ws, Arith& ar, int pivot, double p,
                                                  int lastRow, int lastColumn, double rowBound,
                                                  UpdateBound bound) {
  auto& pivotRow = ws.a[pivot];
  const int width = lastColumn - pivot;
  if (rowBound < kSafeBound) {
    ar.storeFittingQuotients(&pivotRow[pivot + 1], p, width);
  } else {
    for (int column = pivot + 1; column <= lastColumn; ++column) {
      if (!ar.storeQuotient(pivotRow[column], pivotRow[column], p)) {
        ws.j = column;
        return {false, bound};
      }
    }
  }
  ws.j = lastColumn + 1;
  ws.i = lastRow + 1;
  if (bound.admits(magnitudeSum(&pivotRow[pivot + 1], width))) {
    updateFitting(ws, ar, pivot, lastRow, width);
    return {true, bound};
  }
  bound.forget();
  return {updateChecked(ws, ar, pivot, lastRow, lastColumn), bound};
}

// Step `pivot` of the elimination over plain indexes, every index of the step in 0..30: rows
// 1..lastRow, columns pivot+1..lastColumn. `bound` covers rows 1..N, columns K..NC between the
// steps: when it shows that no quotient or update of the step can fault, they are stored without
// the per-store test; otherwise the step is tested (eliminateTested). The stores and faults are
// those of eliminateAnyIndexes, and so are the values of I and J but for a step that runs wholly
// without tests: it does not store them, and the caller of the steps stores them once when they
// end; any other step first has `storeBefore` store the values the loops of the steps before
// left in them, if they do not hold them yet.
template <typename StoreBefore>
[[gnu::always_inline]] inline bool eliminatePlain(Workspace& ws, Arith& ar, int pivot, double p,
                                                  int lastRow, int lastColumn, UpdateBound& bound,
                                                  StoreBefore&& storeBefore) {
  if (!bound.known()) bound.scan(ws.a, 1, lastRow, pivot, lastColumn);
  // The quotients, and so the row's elements y in the updates, are within bound / |p| (and a
  // little more for the rounding).
  const double rowBound = bound.quotientBound(p);
  if (bound.admits(rowBound)) [[likely]] {
    ar.storeFittingQuotients(&ws.a[pivot][pivot + 1], p, lastColumn - pivot);
    updateFitting(ws, ar, pivot, lastRow, lastColumn - pivot);
    return true;
  }
  storeBefore();
  const AfterStep<bool> tested =
      eliminateTested(ws, ar, pivot, p, lastRow, lastColumn, rowBound, bound);
  bound = tested.bound;
  return tested.outcome;
}

// As eliminateAnyIndexes, with the same stores, values of I and J and faults: when K is whole
// and every index of the step lies in 0..30 the step runs over plain indexes (eliminatePlain).
// `pivot` is elementIndex(ws.k).
[[gnu::always_inline]] inline bool eliminate(Workspace& ws, Arith& ar, int pivot, double p,
                                             UpdateBound& bound) {
  const int lastColumn = lastIndex(pivot + 1, ws.nc), lastRow = lastIndex(1, ws.n);
  if (!(ws.k == pivot && pivot + 1 <= kDim - 1) || lastColumn > kDim - 1 || lastRow > kDim - 1) {
    bound.forget();
    return eliminateAnyIndexes(ws, ar, p);
  }
  if (!eliminatePlain(ws, ar, pivot, p, lastRow, lastColumn, bound, [] {})) return false;
  ws.j = lastColumn + 1;
  ws.i = lastRow + 1;
  return true;
}

// The indexes of a calculation whose every step K = 1..N runs over plain indexes, as in every
// system of order 1 to 29, worked out once: N and NC do not change while it runs.
struct PlainSteps {
  int lastRow;      // lastIndex(1, N): the last step, and the last row of every step
  int columnBound;  // lastIndex(0, NC)
  // lastIndex(K + 1, NC), the last column that step K updates.
  int lastColumn(int k) const { return k + 1 > columnBound ? k + 1 : columnBound; }
};

// Whether every step lies in 0..30: K + 1 and the last row and column of each.
bool plainSteps(const Workspace& ws, PlainSteps& steps) {
  steps = {lastIndex(1, ws.n), lastIndex(0, ws.nc)};
  return steps.lastRow <= kDim - 2 && steps.columnBound <= kDim - 1;
}

// The element of largest magnitude in rows and columns K..N (searchPivot); K is whole, so the
// indexes r and c are the loops' values.
void findPivot(Workspace& ws, double& m, int& r, int& c) {
  const int pivot = elementIndex(ws.k);
  // A block past the array cannot reach here: setting IP(31) has raised the index error.
  const int last = lastIndex(pivot, ws.n);
  if (last >= kDim) elementIndexSlow(kDim);
  const Pivot found = searchPivot(ws.a, pivot, last);
  m = found.m;
  r = found.r;
  c = found.c;
  ws.i = ws.j = last + 1;  // as the loops leave them
}

// Step 3 of complete pivoting: row r with row K over columns K..NC (columns 1..K-1 of the two
// rows are left as they are), then column c with column K over rows 1..N (the whole column,
// rows above K included) and IP(K) with IP(c), each only when it differs from K.
void exchangeAnyIndexes(Workspace& ws, int r, int c) {
  if (r != ws.k) {
    auto& pivotRow = ws.rowOf(ws.k);
    auto& other = ws.rowOf(r);
    indexLoop(ws.j, ws.k, ws.nc, [&](int column) {
      std::swap(pivotRow[column], other[column]);
      return true;
    });
  }
  if (c != ws.k) {
    const int pivotColumn = elementIndex(ws.k), other = elementIndex(c);
    indexLoop(ws.i, 1, ws.n, [&](int row) {
      std::swap(ws.a[row][pivotColumn], ws.a[row][other]);
      return true;
    });
    std::swap(ws.IP(ws.k), ws.IP(c));
  }
}

// The exchanges of step `pivot` over plain indexes: rows pivot and r over columns
// pivot..lastColumn, columns pivot and c over rows 1..lastRow, IP(pivot) and IP(c). They always
// run, an exchange of K with itself changing nothing: whether one is needed follows the data
// and would be a branch the processor cannot predict.
[[gnu::always_inline]] inline void exchangePlain(Workspace& ws, int pivot, int r, int c,
                                                 int lastRow, int lastColumn) {
  auto& pivotRow = ws.a[pivot];
  auto& other = ws.a[r];
  for (int column = pivot; column <= lastColumn; ++column)
    std::swap(pivotRow[column], other[column]);
  for (int row = 1; row <= lastRow; ++row) std::swap(ws.a[row][pivot], ws.a[row][c]);
  std::swap(ws.ip[pivot], ws.ip[c]);
}

// As exchangeAnyIndexes. With every index in 0..30 the exchanges run over plain indexes
// (exchangePlain), and J and I take the values the loops would have left.
void exchange(Workspace& ws, int r, int c) {
  const int pivot = elementIndex(ws.k);
  const int lastColumn = lastIndex(pivot, ws.nc), lastRow = lastIndex(1, ws.n);
  if (pivot != ws.k || lastColumn > kDim - 1 || lastRow > kDim - 1) {
    exchangeAnyIndexes(ws, r, c);
    return;
  }
  exchangePlain(ws, pivot, r, c, lastRow, lastColumn);
  ws.j = r != pivot ? lastColumn + 1 : ws.j;
  ws.i = c != pivot ? lastRow + 1 : ws.i;
}

// The steps of complete pivoting over plain indexes (plainSteps): the search, exchanges and
// elimination of each step, with the stores, values of I, J and K and faults of the general
// loop. Returns false on an abort, `singular` telling which.
bool completePivotingPlain(Workspace& ws, Arith& ar, const PlainSteps& steps, bool& singular) {
  UpdateBound bound;  // the exchanges move elements only within what it covers
  const int lastRow = steps.lastRow;
  // The search's loops leave I and J here at every step; the exchange of rows would set J,
  // which the elimination sets again in every case, and the exchange of columns I to the same.
  const double past = lastRow + 1;
  for (int k = 1; k <= lastRow; ++k) {
    const Pivot found = searchPivot(ws.a, k, lastRow);
    if (found.m < ws.eps) {
      ws.i = ws.j = past;
      ws.k = k;
      singular = true;
      return false;
    }
    // lastIndex(K, NC), the last column of the row exchange.
    const int exchangeEnd = k > steps.columnBound ? k : steps.columnBound;
    exchangePlain(ws, k, found.r, found.c, lastRow, exchangeEnd);
    if (!eliminatePlain(ws, ar, k, ws.a[k][k], lastRow, steps.lastColumn(k), bound,
                        [&] { ws.i = ws.j = past; })) {
      ws.k = k;
      return false;
    }
  }
  ws.i = past;
  ws.j = steps.lastColumn(lastRow) + 1;
  ws.k = past;
  return true;
}

}  // namespace

Outcome gaussJordan(Workspace& ws) {
  Arith ar;
  UpdateBound bound;
  PlainSteps steps;
  if (plainSteps(ws, steps)) {
    // K is stored when the loop ends, as stepLoop leaves it: no step reads it. I and J are as
    // the step before left them, or as they were before step 1.
    const int lastRow = steps.lastRow;
    const double past = lastRow + 1;
    for (int k = 1; k <= lastRow; ++k) {
      const auto storeBefore = [&] {
        if (k == 1) return;
        ws.i = past;
        ws.j = steps.lastColumn(k - 1) + 1;
      };
      const double p = ws.a[k][k];
      if (p == 0) {
        storeBefore();
        ws.k = k;
        return aborted(ws, zeroDiagonalReason());
      }
      if (!eliminatePlain(ws, ar, k, p, lastRow, steps.lastColumn(k), bound, storeBefore)) {
        ws.k = k;
        return aborted(ws, overflowReason());
      }
    }
    ws.i = past;
    ws.j = steps.lastColumn(lastRow) + 1;
    ws.k = past;
    return Outcome::kDone;
  }

  bool zeroPivot = false;
  const bool done = stepLoop(ws.k, 1, ws.n, [&](int k) {
    const double p = ws.a[k][k];
    if (p == 0) {
      zeroPivot = true;
      return false;
    }
    return eliminate(ws, ar, k, p, bound);
  });
  if (done) return Outcome::kDone;
  return aborted(ws, zeroPivot ? zeroDiagonalReason() : overflowReason());
}

Outcome completePivoting(Workspace& ws) {
  Arith ar;
  ws.eps = 1e-6;
  double pos = 0;
  countingLoop(pos, 1, ws.n, [&](double p) {
    ws.IP(p) = p;
    return true;
  });

  bool singular = false;
  PlainSteps steps;
  const bool done = plainSteps(ws, steps) ? completePivotingPlain(ws, ar, steps, singular) : [&] {
    UpdateBound bound;  // the exchanges move elements only within what it covers
    return countingLoop(ws.k, 1, ws.n, [&] {
      // The largest magnitude of the remaining block, column by column and each column from
      // row K down; the comparison is strict, so the first of equal magnitudes wins.
      double m = 0;
      int r = 0, c = 0;
      findPivot(ws, m, r, c);
      if (m < ws.eps) {
        singular = true;
        return false;
      }
      exchange(ws, r, c);
      return eliminate(ws, ar, elementIndex(ws.k), ws.A(ws.k, ws.k), bound);
    });
  }();
  if (!done) return aborted(ws, singular ? singularReason() : overflowReason());

  // Back to the order of entry, with column N as scratch: afterwards columns N and NC both
  // hold the solution. I is 1 when the first element is reached, so an index error there
  // leaves it as the loop would.
  ws.i = 1;
  const int scratch = elementIndex(ws.n), solution = elementIndex(ws.nc);
  indexLoop(ws.i, 1, ws.n, [&](int row) {
    ws.A(ws.ip[row], scratch) = ws.a[row][solution];
    return true;
  });
  indexLoop(ws.i, 1, ws.n, [&](int row) {
    ws.a[row][solution] = ws.a[row][scratch];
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
