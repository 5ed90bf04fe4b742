/*
 * Creates the shared workspace on first use and converts indexes that elementIndex's short way
 * declines.
 */
#include "numeric/workspace.h"

#include "base/errors.h"
#include "textconv/round.h"

namespace suchi::num {

Workspace& workspace() {
  static Workspace ws;
  return ws;
}

int elementIndexSlow(double value) {
  const std::int32_t whole = ROUNDAWAY32(value);
  // The range test applies to the rounded index, not to `value` itself.
  if (whole < 0 || whole > kDim - 1) throw RuntimeError(err::kIndexOutOfRange);
  return whole;
}

}  // namespace suchi::num
