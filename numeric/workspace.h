// The workspace on which every calculation runs: the working matrix, its vectors and the
// global numbers, all zero or empty at start and never cleared or resized.
#pragma once

#include <array>

#include "textconv/text.h"

namespace suchi::num {

inline constexpr int kDim = 31;  // indexes 0..30 in each dimension

struct Workspace {
  std::array<std::array<double, kDim>, kDim> a{};  // a[row][column]
  std::array<double, kDim> ip{}, x{}, d{};
  double n = 0, nc = 0;      // order; column of the right-hand sides (or the inverse's order)
  double i = 0, j = 0, k = 0;  // the loop indexes of reading, solving and listing
  double eps = 0;
  Text reason;               // the abort reason, Shift-JIS

  // Element access by numeric indexes: each index is rounded with ROUNDAWAY32; an index outside
  // 0..30 is runtime error 9.
  double& A(double row, double column);
  double& IP(double index);
  double& X(double index);
  double& D(double index);
};

// The program's one workspace.
Workspace& workspace();

// The integer index of `value` in 0..30: ROUNDAWAY32 of it (runtime error 6 for a NaN or a value
// beyond 32 bits), then runtime error 9 outside 0..30. Every loop of the calculations runs over
// whole numbers, so those take the short way; any other value takes the full conversion.
int elementIndexSlow(double value);
inline int elementIndex(double value) {
  if (value >= 0 && value <= kDim - 1) {
    const int whole = static_cast<int>(value);
    if (whole == value) return whole;
  }
  return elementIndexSlow(value);
}

// Inline so that the loops of the calculations pay only for the index checks.
inline double& Workspace::A(double row, double column) {
  return a[elementIndex(row)][elementIndex(column)];
}
inline double& Workspace::IP(double i) { return ip[elementIndex(i)]; }
inline double& Workspace::X(double i) { return x[elementIndex(i)]; }
inline double& Workspace::D(double i) { return d[elementIndex(i)]; }

// The counting loop of every calculation: the bound is evaluated once by the caller, `v` is set
// to `first` and the body runs; then v grows by 1 and the body runs again while v <= bound. The
// body always runs at least once, and afterwards v holds the first value past the bound.
// The body returns false to leave the loop at once (an abort), true to go on.
template <typename Body>
bool countingLoop(double& v, double first, double bound, Body&& body) {
  v = first;
  for (;;) {
    if (!body()) return false;
    v = v + 1;
    if (!(v <= bound)) return true;
  }
}

}  // namespace suchi::num
