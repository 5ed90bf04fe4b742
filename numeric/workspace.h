// The workspace on which every calculation runs: the working matrix, its vectors and the
// global numbers, all zero or empty at start and never cleared or resized.
#pragma once

#include <array>
#include <type_traits>

#include "base/text.h"

namespace suchi::num {

inline constexpr int kDim = 31;  // indexes 0..30 in each dimension

struct Workspace {
  std::array<std::array<double, kDim>, kDim> a{};  // a[row][column]
  std::array<double, kDim> ip{}, x{}, d{};
  double n = 0, nc = 0;        // order; column of the right-hand sides (or the inverse's order)
  double i = 0, j = 0, k = 0;  // the loop indexes of reading, solving and listing
  double eps = 0;
  Text reason;  // the abort reason, Shift-JIS

  // Element access by numeric indexes: each index is rounded with ROUNDAWAY32; an index outside
  // 0..30 is runtime error 9.
  double& A(double row, double column);
  double& IP(double index);
  double& X(double index);
  double& D(double index);

  // Row `row` of A, its index taken as for A: for loops that run along one row.
  std::array<double, kDim>& rowOf(double row);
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
inline double& Workspace::IP(double i) {
  return ip[elementIndex(i)];
}
inline double& Workspace::X(double i) {
  return x[elementIndex(i)];
}
inline double& Workspace::D(double i) {
  return d[elementIndex(i)];
}
inline std::array<double, kDim>& Workspace::rowOf(double row) {
  return a[elementIndex(row)];
}

// The counting loop of every calculation: the bound is evaluated once by the caller, `v` is set
// to `first` and the body runs; then v grows by 1 and the body runs again while v <= bound. The
// body always runs at least once, and afterwards v holds the first value past the bound.
// The body returns false to leave the loop at once (an abort), true to go on.
// A body that takes a double is handed the value of v, so that it need not read v back from
// memory; it must not change v.
template <typename Body>
bool countingLoop(double& v, double first, double bound, Body&& body) {
  if constexpr (std::is_invocable_v<Body&, double>) {
    double current = first;
    v = current;
    for (;;) {
      if (!body(current)) return false;
      current = current + 1;
      v = current;
      if (!(current <= bound)) return true;
    }
  } else {
    v = first;
    for (;;) {
      if (!body()) return false;
      v = v + 1;
      if (!(v <= bound)) return true;
    }
  }
}

// The last value of a counting loop from the whole number `start` in 0..30 to `bound`: start
// itself, or the largest whole number up to the bound (none above start when the bound is NaN
// or below start + 1); kDim stands for any value past the array.
inline int lastIndex(int start, double bound) {
  if (!(bound >= start + 1)) return start;
  return bound >= kDim ? kDim : static_cast<int>(bound);
}

// The loops below over whole values from `first`: each body is handed elementIndex(v). With
// kEvery, v holds each value before the body runs; otherwise v is set only when the loop ends
// or the body leaves it.
// From a whole first value in 0..30 the values stay whole and the index simply counts, up to
// the last value within the bound; an index past 30 raises runtime error 9 as elementIndex
// would, after the body has run for the indexes before it.
template <bool kEvery, typename Body>
[[gnu::always_inline]] inline bool plainIndexLoop(double& v, double first, double bound,
                                                  Body&& body) {
  if (!(first >= 0 && first <= kDim - 1 && static_cast<int>(first) == first)) {
    return countingLoop(v, first, bound, [&](double value) { return body(elementIndex(value)); });
  }
  const int start = static_cast<int>(first);
  const int last = lastIndex(start, bound);
  const int end = last < kDim - 1 ? last : kDim - 1;
  for (int index = start; index <= end; ++index) {
    if constexpr (kEvery) v = index;
    if (!body(index)) {
      v = index;
      return false;
    }
  }
  if (last == kDim) {
    v = kDim;
    elementIndexSlow(kDim);  // runtime error 9
  }
  v = last + 1;
  return true;
}

// As countingLoop, for a body that uses v only as an element index: it is handed
// elementIndex(v), and v itself is set only when the loop ends or the body leaves it (the
// body must not read it).
template <typename Body>
[[gnu::always_inline]] inline bool indexLoop(double& v, double first, double bound, Body&& body) {
  return plainIndexLoop<false>(v, first, bound, body);
}

// As indexLoop, for the step loops of the calculations, whose bodies also read v: v holds each
// value before the body runs.
template <typename Body>
[[gnu::always_inline]] inline bool stepLoop(double& v, double first, double bound, Body&& body) {
  return plainIndexLoop<true>(v, first, bound, body);
}

}  // namespace suchi::num
