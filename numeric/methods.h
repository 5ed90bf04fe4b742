// The calculations on the workspace: the four solvers of the linear system, the inversion, the
// abort texts and the listing of results.
#pragma once

#include <algorithm>
#include <array>
#include <string_view>

#include "base/text.h"
#include "numeric/workspace.h"
#include "textconv/format.h"
#include "textconv/round.h"

namespace suchi::num {

// Linear system of order ws.n, right-hand sides in column ws.nc. On kAborted, ws.reason holds
// the abort reason (Shift-JIS) and the workspace holds what the steps before the abort left.
enum class Outcome { kDone, kAborted };

Outcome gaussJordan(Workspace& ws);       // method code 7
Outcome completePivoting(Workspace& ws);  // method code 8
Outcome gaussSeidel(Workspace& ws);       // method code 9
Outcome jacobi(Workspace& ws);            // any other code
// Dispatch by method code: 7, 8, 9, otherwise Jacobi.
Outcome solve(Workspace& ws, double methodCode);

// In-place inversion of the matrix of order ws.nc.
enum class InversionOutcome { kDone, kZeroPivot, kOverflow };
InversionOutcome invert(Workspace& ws);

// Texts, Shift-JIS.
const Text& abortHeading();  // " 計算を中止します理由は次の通りです "
const Text&
zeroDiagonalReason();  // "対角要素に0が有ります。対角要素に0が入らないように変更してください"
const Text& overflowReason();        // "計算中に桁あふれが発生しました"
Text abortText(const Text& reason);  // the heading followed directly by the reason
// The reasons the methods give for their own tests.
const Text& singularReason();  // "特異行列 (SINGULAR MATRIX)
                               // 特異行列に付き、値０の範囲を変更する必要があります"
const Text& seidelLimitReason();  // "  収束回数が不足しています"
const Text& jacobiLimitReason();  // "   収束回数が不足しています "

// Listing. Each item is the display text of one element (NUMTEXT), handed to `append` in a
// view that lasts for the call: a hundred items are not a hundred allocations. The loops are
// templates so that the caller's `append` runs in them without a call through a wrapper.
// The solution: A(I,NC) for I = 1 to N, with the workspace's I as the loop index.
template <typename Append>
void listSolution(Workspace& ws, Append&& append) {
  char room[kMaxNumberTextLength];
  countingLoop(ws.i, 1, ws.n, [&] {
    append(std::string_view(room, formatNumber(ws.A(ws.i, ws.nc), room)));
    return true;
  });
}

// The inverse: row I of A (I, J = 1 to NC) to list number `row` = 1..10, by the computed branch
// (any other I goes to list 1).
template <typename Append>
void listInverse(Workspace& ws, Append&& append) {
  char room[kMaxNumberTextLength];
  // An order refused as too large stays in NC; the listing stops at the last row and column
  // that A has instead of reaching past it.
  const double bound = std::min(ws.nc, static_cast<double>(kDim - 1));
  stepLoop(ws.i, 1, bound, [&](int i) {
    // Rows 1..10 have a list each; any other row goes to the first list.
    const int branch = computedBranch(ws.i, 10);
    const int row = branch == 0 ? 1 : branch;
    const std::array<double, kDim>& values = ws.a[i];
    return stepLoop(ws.j, 1, bound, [&](int j) {
      append(row, std::string_view(room, formatNumber(values[j], room)));
      return true;
    });
  });
}

}  // namespace suchi::num
