// The floor of each calculation: the same loops as the program's, in extended precision with a
// store to double at every assignment, over plain indexes and with no check of any kind. No
// bit-exact implementation of a calculation can do less work; the program's results on a
// fault-free system must equal the floor's bit for bit.
#pragma once

#include "numeric/workspace.h"

namespace suchi::bench {

using Matrix = decltype(num::Workspace::a);
using Vector = decltype(num::Workspace::x);

// Order n; the right-hand sides in column n + 1. False on a zero pivot (Gauss-Jordan), a largest
// magnitude below 1e-6 (complete pivoting) or no convergence (the iterations).
bool floorGaussJordan(Matrix& a, int n);
bool floorCompletePivoting(Matrix& a, Vector& ip, int n);
bool floorInversion(Matrix& a, int n);
bool floorGaussSeidel(Matrix& a, Vector& x, Vector& d, int n);
bool floorJacobi(Matrix& a, Vector& x, Vector& d, int n);

}  // namespace suchi::bench
