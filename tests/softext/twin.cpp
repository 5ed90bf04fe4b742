/*
 * Puts the program's number reading, number formatting and matrix calculations behind plain
 * functions, where a RuntimeError from reading or calculating comes back as a number instead of an
 * exception.
 */
#include "tests/softext/twin.h"

#include "base/errors.h"
#include "numeric/methods.h"
#include "numeric/workspace.h"
#include "textconv/format.h"
#include "textconv/parse.h"

namespace suchi::twin {

double numvalue(const std::string& text, int& error) {
  error = 0;
  try {
    return NUMVALUE(text);
  } catch (const RuntimeError& e) {
    error = e.code();
    return 0;
  }
}

std::string numtext(double value) {
  return NUMTEXT(value);
}

namespace {

// The arrays of one state into the other's, either way.
template <typename From, typename To>
void copyArrays(const From& from, To& to) {
  for (int r = 0; r < num::kDim; ++r) {
    for (int c = 0; c < num::kDim; ++c) to.a[r][c] = from.a[r][c];
    to.ip[r] = from.ip[r];
    to.x[r] = from.x[r];
    to.d[r] = from.d[r];
  }
}

}  // namespace

void calculate(double method, State& s) {
  static num::Workspace ws;
  copyArrays(s, ws);
  ws.n = s.n;
  ws.nc = s.nc;
  try {
    s.outcome =
        method == 0 ? static_cast<int>(num::invert(ws)) : static_cast<int>(num::solve(ws, method));
  } catch (const RuntimeError& e) {
    // The negative sign marks an error code: code 11 becomes outcome -11. The copying below still
    // runs, so the caller sees the arrays and counters as they stood when the calculation stopped.
    s.outcome = -e.code();
  }
  copyArrays(ws, s);
  s.i = ws.i;
  s.j = ws.j;
  s.k = ws.k;
  s.eps = ws.eps;
  s.reason = ws.reason;
}

}  // namespace suchi::twin
