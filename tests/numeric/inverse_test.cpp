#include <gtest/gtest.h>

#include "numeric/methods.h"
#include "numeric/steps.h"
#include "tests/numeric/fixture.h"

namespace suchi::num {
namespace {

using testing::errorOf;
using testing::Rows;

class InverseTest : public testing::NumericTest {};

TEST_F(InverseTest, SmallMatricesInvertExactly) {
  struct Case {
    Rows matrix, inverse;
  };
  for (const Case& c : {Case{{{1, 2}, {3, 4}}, {{-2, 1}, {1.5, -0.5}}},
                        Case{{{2, 0}, {0, 4}}, {{0.5, 0}, {0, 0.25}}},
                        Case{{{1, 0}, {0, 1}}, {{1, 0}, {0, 1}}}, Case{{{-8}}, {{-0.125}}}}) {
    loadMatrix(c.matrix);
    ws.a[1][3] = ws.a[3][1] = 9;
    EXPECT_EQ(invert(ws), InversionOutcome::kDone);
    for (std::size_t i = 0; i < c.inverse.size(); ++i)
      for (std::size_t j = 0; j < c.inverse.size(); ++j)
        EXPECT_BITS(ws.a[i + 1][j + 1], c.inverse[i][j]) << i + 1 << "," << j + 1;
    EXPECT_BITS(ws.a[1][3], 9);  // outside the matrix nothing changes
    EXPECT_BITS(ws.a[3][1], 9);
  }
}

TEST_F(InverseTest, AfterTheFirstStep) {
  loadMatrix({{1, 2}, {3, 4}});
  ws.k = 1;
  EXPECT_EQ(inversionStep(ws), InversionOutcome::kDone);
  expectRow(1, {1, 2});
  expectRow(2, {-3, -2});
}

TEST_F(InverseTest, AZeroPivotStopsWithOneOnTheDiagonal) {
  // Regular, but no rows are exchanged.
  loadMatrix({{0, 1}, {1, 0}});
  EXPECT_EQ(invert(ws), InversionOutcome::kZeroPivot);
  EXPECT_EQ(ws.k, 1);
  expectRow(1, {1, 1});
  expectRow(2, {1, 0});

  // Singular: step 1 leaves a pivot of 4 - 2 * 2 = 0 for step 2.
  loadMatrix({{1, 2}, {2, 4}});
  EXPECT_EQ(invert(ws), InversionOutcome::kZeroPivot);
  EXPECT_EQ(ws.k, 2);
  expectRow(1, {1, 2});
  expectRow(2, {-2, 1});

  loadMatrix({{0}});
  EXPECT_EQ(invert(ws), InversionOutcome::kZeroPivot);
  EXPECT_BITS(ws.A(1, 1), 1);
}

// The mended fault: an overflow stops the inversion with its own outcome.
TEST_F(InverseTest, AnOverflowIsReportedApartFromTheZeroPivot) {
  loadMatrix({{0x1p-1000, 0x1p100}, {1, 1}});
  EXPECT_EQ(invert(ws), InversionOutcome::kOverflow);
  EXPECT_EQ(ws.k, 1);
  EXPECT_EQ(ws.j, 2);
  expectRow(1, {0x1p1000, 0x1p100});  // 1 / 2^-1000 was stored, 2^100 / 2^-1000 was not
  expectRow(2, {1, 1});
}

TEST_F(InverseTest, OrderZeroInvertsTheFirstElement) {
  ws.nc = 0;
  ws.a[1][1] = 4;
  EXPECT_EQ(invert(ws), InversionOutcome::kDone);
  EXPECT_BITS(ws.A(1, 1), 0.25);
}

TEST_F(InverseTest, AnOrderBeyondTheArrayIsARuntimeError) {
  ws.nc = 31;
  for (int i = 1; i <= 30; ++i) ws.a[i][i] = 1;
  EXPECT_EQ(errorOf([&] { invert(ws); }), err::kIndexOutOfRange);
}

}  // namespace
}  // namespace suchi::num
