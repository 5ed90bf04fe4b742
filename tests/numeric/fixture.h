// Shared by the tests of the calculations: a workspace of their own, loading a system or a
// matrix into it, and bit-for-bit comparison of doubles.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <initializer_list>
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

}  // namespace suchi::num::testing
