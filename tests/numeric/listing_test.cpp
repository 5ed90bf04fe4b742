#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "numeric/methods.h"
#include "tests/numeric/fixture.h"
#include "textconv/format.h"

namespace suchi::num {
namespace {

class ListingTest : public testing::NumericTest {};

TEST_F(ListingTest, TheSolutionIsColumnNCForEachUnknown) {
  loadSystem({{4, 1, 5}, {1, 3, 4}});
  ws.a[1][3] = -0.25;
  ws.a[2][3] = 1200;
  std::vector<Text> items;
  const auto append = [&](std::string_view t) { items.emplace_back(t); };
  listSolution(ws, append);
  listSolution(ws, append);  // a second press appends again
  EXPECT_EQ(items, (std::vector<Text>{"-.25", " 1200", "-.25", " 1200"}));
  EXPECT_EQ(ws.i, 3);
}

// Before any calculation N and NC are 0: the loop runs once and lists A(1,0).
TEST_F(ListingTest, AtStartOneItemIsListed) {
  std::vector<Text> items;
  listSolution(ws, [&](std::string_view t) { items.emplace_back(t); });
  EXPECT_EQ(items, std::vector<Text>{" 0"});
}

// The texts reach their longest in the exponent form; each item is whole and the next one
// shorter leaves nothing of it behind.
TEST_F(ListingTest, EachItemIsTheWholeDisplayText) {
  const double values[] = {-1.7976931348623157e308, 5, -1.0 / 3, 2.5e-300, 0};
  loadMatrix({{values[0], values[1], values[2]}, {values[3], values[4], 1}, {1, 1, 1}});
  std::vector<Text> items;
  listInverse(ws, [&](int, std::string_view t) { items.emplace_back(t); });
  ASSERT_EQ(items.size(), 9u);
  EXPECT_EQ(items[0], "-1.79769313486232D+308");
  EXPECT_EQ(items[0].size(), kMaxNumberTextLength);
  for (int k = 0; k < 5; ++k) EXPECT_EQ(items[k], NUMTEXT(values[k])) << k;
}

TEST_F(ListingTest, TheInverseGoesRowByRowToTheLists) {
  loadMatrix({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
  std::vector<std::pair<int, Text>> items;
  listInverse(ws, [&](int row, std::string_view t) { items.emplace_back(row, Text(t)); });
  ASSERT_EQ(items.size(), 9u);
  for (int i = 0; i < 9; ++i) {
    EXPECT_EQ(items[i].first, i / 3 + 1);
    EXPECT_EQ(items[i].second, NUMTEXT(i + 1.0));
  }

  // Rows past 10 go to the first list.
  ws.nc = 11;
  ws.a[11][1] = 5;
  items.clear();
  listInverse(ws, [&](int row, std::string_view t) { items.emplace_back(row, Text(t)); });
  ASSERT_EQ(items.size(), 121u);
  EXPECT_EQ(items[110], (std::pair<int, Text>{1, " 5"}));
  EXPECT_EQ(items[109].first, 10);
}

// Whatever NC holds, the rows and columns run from 1 to the last whole value within it (at
// least once, at most to 30), and I and J are left one past it; an item that fails leaves them
// on its own row and column.
TEST_F(ListingTest, TheInverseLeavesIAndJAsItsCountingLoopsDo) {
  struct Case {
    double nc;
    std::size_t items;
    double last;  // I and J afterwards
  };
  const Case cases[] = {
      {3, 9, 4},        {2.5, 4, 3},          {0, 1, 2},     {-3, 1, 2},
      {1, 1, 2},        {1.9, 1, 2},          {30, 900, 31}, {40, 900, 31},
      {1e300, 900, 31}, {std::nan(""), 1, 2}, {-0.0, 1, 2},  {29.99, 841, 30},
  };
  for (const Case& c : cases) {
    ws.nc = c.nc;
    ws.a[2][1] = 7;
    std::vector<std::pair<int, Text>> items;
    listInverse(ws, [&](int row, std::string_view t) { items.emplace_back(row, Text(t)); });
    EXPECT_EQ(items.size(), c.items) << c.nc;
    EXPECT_EQ(ws.i, c.last) << c.nc;
    EXPECT_EQ(ws.j, c.last) << c.nc;
    if (c.items > 1) {
      EXPECT_EQ(items[static_cast<std::size_t>(c.last) - 1], (std::pair<int, Text>{2, " 7"}))
          << c.nc;
    }
  }

  ws.nc = 3;
  int count = 0;
  struct Stop {};
  EXPECT_THROW(listInverse(ws,
                           [&](int, std::string_view) {
                             if (++count == 6) throw Stop();
                           }),
               Stop);
  EXPECT_EQ(ws.i, 2);
  EXPECT_EQ(ws.j, 3);
}

}  // namespace
}  // namespace suchi::num
