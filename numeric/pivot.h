// The search of complete pivoting for the element of largest magnitude in a square block of the
// working matrix.
#pragma once

#include "numeric/workspace.h"

namespace suchi::num {

using Matrix = decltype(Workspace::a);

struct Pivot {
  double m;  // the largest magnitude
  int r, c;  // its row and column
};

// Rows and columns k..last of `a`, 1 <= k <= last <= 30. Starts with m = |a(k,k)|, r = c = k and
// takes, column by column (outer) and each column from row k down (inner), every element whose
// magnitude is strictly greater than m: of equal magnitudes the first one met wins, and a(k,k)
// wins every tie. Vectorised where the processor allows; the result is that of searchPlain.
Pivot searchPivot(const Matrix& a, int k, int last);

// The same search one element at a time, in exactly the order described: the portable version.
Pivot searchPlain(const Matrix& a, int k, int last);

}  // namespace suchi::num
