// Gauss-Jordan elimination, without pivoting and with complete pivoting.
#include <algorithm>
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
  const int pivot = elementIndex(ws.k);
  auto& pivotRow = ws.a[pivot];
  if (!indexLoop(ws.j, ws.k + 1, ws.nc, [&](int column) {
        return ar.store(pivotRow[column], ar.div(pivotRow[column], p));
      }))
    return false;
  // I and K are whole numbers here, so I = K exactly when their indexes agree.
  return indexLoop(ws.i, 1, ws.n, [&](int row) {
    if (row == pivot) return true;
    auto& target = ws.a[row];
    const double f = target[pivot];
    return indexLoop(ws.j, ws.k + 1, ws.nc, [&](int column) {
      return ar.store(target[column], target[column] - Ext{f} * pivotRow[column]);
    });
  });
}

// The element of largest magnitude in rows and columns K..N: m = |A(K,K)| at first, then for
// J = K to N (columns), for I = K to N (rows), the first element strictly larger than m. K is
// whole, so the indexes r and c are the loops' values.
//
// Each column's first largest element is found on its own and replaces the one found so far
// only when strictly larger: the same element as one scan in that order, with short chains of
// dependent comparisons that the processor can overlap, and no branch on the data. The block
// is walked in one loop rather than a loop per column, whose ends are hard to predict.
void findPivot(Workspace& ws, double& m, int& r, int& c) {
  const int pivot = elementIndex(ws.k);
  m = std::fabs(ws.a[pivot][pivot]);
  r = c = pivot;
  double columnMax = -1;
  int columnRow = 0;
  const auto visit = [&](int row, int column) {
    const double magnitude = std::fabs(ws.a[row][column]);
    columnRow = magnitude > columnMax ? row : columnRow;
    columnMax = magnitude > columnMax ? magnitude : columnMax;
  };
  const auto endColumn = [&](int column) {
    const bool larger = columnMax > m;
    r = larger ? columnRow : r;
    c = larger ? column : c;
    m = larger ? columnMax : m;
    columnMax = -1;
  };

  // A block past the array cannot reach here: setting IP(31) has raised the index error.
  const int last = lastIndex(pivot, ws.n);
  if (last >= kDim) elementIndexSlow(kDim);
  for (int row = pivot, column = pivot;;) {
    visit(row, column);
    if (++row > last) {
      endColumn(column);
      if (++column > last) break;
      row = pivot;
    }
  }
  ws.i = ws.j = last + 1;  // as the loops leave them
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
  countingLoop(pos, 1, ws.n, [&](double p) {
    ws.IP(p) = p;
    return true;
  });

  bool singular = false;
  const bool done = countingLoop(ws.k, 1, ws.n, [&] {
    // The largest magnitude of the remaining block, column by column and each column from row
    // K down; the comparison is strict, so the first of equal magnitudes wins.
    double m = 0;
    int r = 0, c = 0;
    findPivot(ws, m, r, c);
    if (m < ws.eps) {
      singular = true;
      return false;
    }
    // Columns 1..K-1 of the two rows are left as they are.
    if (r != ws.k) {
      auto& pivotRow = ws.rowOf(ws.k);
      auto& other = ws.rowOf(r);
      indexLoop(ws.j, ws.k, ws.nc, [&](int column) {
        std::swap(pivotRow[column], other[column]);
        return true;
      });
    }
    // The whole column, rows above K included; IP follows the unknowns.
    if (c != ws.k) {
      const int pivotColumn = elementIndex(ws.k), other = elementIndex(c);
      indexLoop(ws.i, 1, ws.n, [&](int row) {
        std::swap(ws.a[row][pivotColumn], ws.a[row][other]);
        return true;
      });
      std::swap(ws.IP(ws.k), ws.IP(c));
    }
    return eliminate(ws, ar, ws.A(ws.k, ws.k));
  });
  if (!done) return aborted(ws, singular ? singularReason() : overflowReason());

  // Back to the order of entry, with column N as scratch: afterwards columns N and NC both
  // hold the solution.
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
