// Shared by the tests of the calculations: a workspace of their own, loading a system or a
// matrix into it, and bit-for-bit comparison of doubles.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <random>
#include <string>
#include <vector>

#include "numeric/workspace.h"
#include "tests/support/bits.h"

namespace suchi::num::testing {

using ::suchi::testing::errorOf;

using Rows = std::vector<std::vector<double>>;

class NumericTest : public ::testing::Test {
 protected:
  // A linear system of order rows.size(): each row holds the coefficients and then the
  // right-hand side, as the compute handler of the linear-system screen reads them.
  void loadSystem(const Rows& rows) {
    ws.n = static_cast<double>(rows.size());
    ws.nc = ws.n + 1;
    load(rows);
  }
  // A square matrix to invert, its order in NC.
  void loadMatrix(const Rows& rows) {
    ws.nc = static_cast<double>(rows.size());
    load(rows);
  }
  void expectRow(double row, std::initializer_list<double> values) {
    double column = 1;
    for (double v : values) {
      EXPECT_BITS(ws.A(row, column), v) << "A(" << row << "," << column << ")";
      ++column;
    }
  }

  Workspace ws;

 private:
  void load(const Rows& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i)
      for (std::size_t j = 0; j < rows[i].size(); ++j) ws.a[i + 1][j + 1] = rows[i][j];
  }
};

// The counting loop as the language runs it, for the tests' own versions of the calculations:
// v = first, then the body, v + 1 and the test v <= bound, so that the body runs at least once.
// False as soon as the body returns false.
template <typename Body>
bool countedLoop(double& v, double first, double bound, Body&& body) {
  v = first;
  do {
    if (!body()) return false;
    v += 1;
  } while (v <= bound);
  return true;
}

// A store of those versions: a value that does not round to a finite double is not stored and
// stops the calculation, the loops' variables left at it.
inline bool countedStore(double& target, long double value) {
  const double rounded = static_cast<double>(value);
  if (!std::isfinite(rounded)) return false;
  target = rounded;
  return true;
}

// The stores of the plain algorithms that the fault tests compare with: countedStore, leaving
// i and j at the value that ends the calculation.
struct CheckedStores {
  double i = 0, j = 0;
  bool operator()(double& target, long double value, double row, double column) {
    if (countedStore(target, value)) return true;
    i = row;
    j = column;
    return false;
  }
};

// An entry of the fault tests: in two trials of three mostly one of the first three
// `magnitudes` (small ones, so that a calculation gets some way before a fault), otherwise any
// of them; with a random sign and a factor from 1 to 1.875.
inline double faultTestEntry(std::mt19937& random, int trial, const double (&magnitudes)[8]) {
  std::uniform_int_distribution<int> pick(0, 7), sign(0, 1);
  const double m =
      trial % 3 && pick(random) < 6 ? magnitudes[pick(random) % 3] : magnitudes[pick(random)];
  return (sign(random) ? -m : m) * (1 + pick(random) / 8.0);
}

}  // namespace suchi::num::testing
