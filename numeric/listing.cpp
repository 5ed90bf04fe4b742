// The listing of results: the display text of each element, in the order of the lists.
#include <algorithm>

#include "numeric/methods.h"
#include "textconv/format.h"
#include "textconv/round.h"

namespace suchi::num {

namespace {

// One element's display text, as NUMTEXT gives it, in `room`.
std::string_view displayText(double value, char (&room)[kMaxNumberTextLength]) {
  return {room, formatNumber(value, room)};
}

}  // namespace

void listSolution(Workspace& ws, const std::function<void(std::string_view)>& append) {
  char room[kMaxNumberTextLength];
  countingLoop(ws.i, 1, ws.n, [&] {
    append(displayText(ws.A(ws.i, ws.nc), room));
    return true;
  });
}

void listInverse(Workspace& ws, const std::function<void(int row, std::string_view)>& append) {
  char room[kMaxNumberTextLength];
  // An order refused as too large stays in NC; the listing stops at the last row and column
  // that A has instead of reaching past it.
  const double bound = std::min(ws.nc, static_cast<double>(kDim - 1));
  countingLoop(ws.i, 1, bound, [&] {
    // Rows 1..10 have a list each; any other row goes to the first list.
    const int branch = computedBranch(ws.i, 10);
    const int row = branch == 0 ? 1 : branch;
    return countingLoop(ws.j, 1, bound, [&] {
      append(row, displayText(ws.A(ws.i, ws.j), room));
      return true;
    });
  });
}

}  // namespace suchi::num
