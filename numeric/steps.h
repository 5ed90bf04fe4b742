// The parts of the calculations below the methods of methods.h: the table of the two
// iterations and one step of the inversion, so that a calculation can be followed step by step.
#pragma once

#include "numeric/methods.h"

namespace suchi::num {

struct Iteration {
  double eps;
  double sweeps;      // the sweep limit
  bool updateAtOnce;  // X(I) right after its correction (Gauss-Seidel), or after the sweep
  const Text& (*limitReason)();
};
extern const Iteration kGaussSeidel;
extern const Iteration kJacobi;

// From X = 0, sweeps K = 1 to the limit; on convergence the iterate goes into column NC.
Outcome iterate(Workspace& ws, const Iteration& method);

// Step K = ws.k of the inversion of the matrix of order ws.nc; kDone when the step completed.
InversionOutcome inversionStep(Workspace& ws);

}  // namespace suchi::num
