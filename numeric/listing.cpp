// The listing of results: the display text of each element, in the order of the lists.
#include <algorithm>

#include "numeric/methods.h"
#include "textconv/format.h"
#include "textconv/round.h"

namespace suchi::num {

void listSolution(Workspace& ws, const std::function<void(const Text&)>& append) {
  countingLoop(ws.i, 1, ws.n, [&] {
    append(NUMTEXT(ws.A(ws.i, ws.nc)));
    return true;
  });
}

void listInverse(Workspace& ws, const std::function<void(int row, const Text&)>& append) {
  // An order refused as too large stays in NC; the listing stops at the last row and column
  // that A has instead of reaching past it.
  const double bound = std::min(ws.nc, static_cast<double>(kDim - 1));
  countingLoop(ws.i, 1, bound, [&] {
    // Rows 1..10 have a list each; any other row goes to the first list.
    const int branch = computedBranch(ws.i, 10);
    const int row = branch == 0 ? 1 : branch;
    return countingLoop(ws.j, 1, bound, [&] {
      append(row, NUMTEXT(ws.A(ws.i, ws.j)));
      return true;
    });
  });
}

}  // namespace suchi::num
