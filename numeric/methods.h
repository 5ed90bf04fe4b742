// The calculations on the workspace: the four solvers of the linear system, the inversion, the
// abort texts and the listing of results.
#pragma once

#include <functional>
#include <string_view>

#include "base/text.h"
#include "numeric/workspace.h"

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
// view that lasts for the call: a hundred items are not a hundred allocations.
// The solution: A(I,NC) for I = 1 to N, with the workspace's I as the loop index.
void listSolution(Workspace& ws, const std::function<void(std::string_view)>& append);
// The inverse: row I of A (I, J = 1 to NC) to list number `row` = 1..10, by the computed branch
// (any other I goes to list 1).
void listInverse(Workspace& ws, const std::function<void(int row, std::string_view)>& append);

}  // namespace suchi::num
