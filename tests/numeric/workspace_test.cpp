#include "numeric/workspace.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "numeric/arith.h"
#include "numeric/bound.h"
#include "tests/numeric/fixture.h"

namespace suchi::num {
namespace {

using testing::errorOf;

TEST(Workspace, TheProgramsWorkspaceIsOneInstanceAndStartsEmpty) {
  Workspace& ws = workspace();
  EXPECT_EQ(&ws, &workspace());
  for (const auto& row : ws.a)
    for (double v : row) EXPECT_EQ(v, 0);
  for (const auto* v : {&ws.ip, &ws.x, &ws.d})
    for (double e : *v) EXPECT_EQ(e, 0);
  for (double v : {ws.n, ws.nc, ws.i, ws.j, ws.k, ws.eps}) EXPECT_EQ(v, 0);
  EXPECT_TRUE(ws.reason.empty());
}

TEST(Workspace, IndexesRoundHalvesAwayFromZero) {
  Workspace ws;
  ws.a[30][0] = 1;
  ws.a[0][0] = 2;
  ws.a[3][2] = 3;
  EXPECT_EQ(ws.A(30.4, -0.4), 1);
  EXPECT_EQ(ws.A(-0.0, 0.49999999999999994), 2);
  EXPECT_EQ(ws.A(2.5, 1.5), 3);
  ws.x[30] = 4;
  ws.ip[1] = 5;
  ws.d[7] = 6;
  EXPECT_EQ(ws.X(29.5), 4);
  EXPECT_EQ(ws.IP(0.5), 5);
  EXPECT_EQ(ws.D(7), 6);
}

TEST(Workspace, IndexOutsideTheArrayIsError9AndNoNumberIsError6) {
  Workspace ws;
  for (double bad : {31.0, 30.5, -0.5, -1.0, 1e9, -2147483648.0})
    EXPECT_EQ(errorOf([&] { ws.A(bad, 1); }), err::kIndexOutOfRange) << bad;
  EXPECT_EQ(errorOf([&] { ws.A(1, 31); }), err::kIndexOutOfRange);
  EXPECT_EQ(errorOf([&] { ws.IP(31); }), err::kIndexOutOfRange);
  EXPECT_EQ(errorOf([&] { ws.X(-1); }), err::kIndexOutOfRange);
  EXPECT_EQ(errorOf([&] { ws.D(100); }), err::kIndexOutOfRange);
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), 1e10, -3e9,
                     std::numeric_limits<double>::infinity()})
    EXPECT_EQ(errorOf([&] { ws.A(1, bad); }), err::kOverflow) << bad;
}

TEST(CountingLoop, TestsAfterTheBodyWithTheBoundTakenOnce) {
  struct Case {
    double first, bound;
    std::vector<double> values;
    double after;
  };
  for (const Case& c : {Case{1, 3, {1, 2, 3}, 4}, Case{1, 0, {1}, 2}, Case{1, -5, {1}, 2},
                        Case{1, 2.5, {1, 2}, 3}, Case{2, 2, {2}, 3}}) {
    double v = -1;
    std::vector<double> seen;
    EXPECT_TRUE(countingLoop(v, c.first, c.bound, [&] {
      seen.push_back(v);
      return true;
    }));
    EXPECT_EQ(seen, c.values) << c.first << " to " << c.bound;
    EXPECT_EQ(v, c.after);
  }

  // The bound is a value: changing what it was read from does not extend the loop.
  double bound = 2, v = 0;
  int runs = 0;
  countingLoop(v, 1, bound, [&] {
    bound = 10;
    return ++runs < 100;
  });
  EXPECT_EQ(runs, 2);

  // Leaving the loop keeps the variable where the body left.
  EXPECT_FALSE(countingLoop(v, 1, 10, [&] { return v < 4; }));
  EXPECT_EQ(v, 4);
}

// The fault checks of a store, and what a faulting store leaves.
TEST(Arith, FaultsAreFoundAtTheStoreWhichThenDoesNotWrite) {
  const Ext big = DBL_MAX;
  const Ext nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    Ext dividend, divisor;
    Fault fault;
    int error;
  };
  for (const Case& c : {Case{1, 0, Fault::kDivisionByZero, err::kDivisionByZero},
                        Case{-1, 0, Fault::kDivisionByZero, err::kDivisionByZero},
                        Case{0, 0, Fault::kInvalid, err::kBadArgument},
                        Case{nan, 1, Fault::kInvalid, err::kBadArgument},
                        Case{big, 0.5, Fault::kOverflow, err::kOverflow},
                        // Half the last place above DBL_MAX is a tie, which goes to infinity.
                        Case{big + 0x1p970, 1, Fault::kOverflow, err::kOverflow},
                        Case{-big, 0.5, Fault::kOverflow, err::kOverflow}}) {
    Arith ar;
    double target = 7;
    EXPECT_FALSE(ar.store(target, ar.div(c.dividend, c.divisor)));
    EXPECT_EQ(ar.fault(), c.fault);
    EXPECT_EQ(target, 7);
    // A fault is reported by one store only.
    EXPECT_TRUE(ar.store(target, Ext{3}));
    EXPECT_EQ(target, 3);
    EXPECT_EQ(errorOf([&] { Arith().storeOrRaise(target, c.dividend / c.divisor); }),
              c.fault == Fault::kDivisionByZero ? err::kOverflow : c.error)
        << "a store sees only the value";
    EXPECT_EQ(errorOf([&] {
                Arith raising;
                raising.storeOrRaise(target, raising.div(c.dividend, c.divisor));
              }),
              c.error);
  }
}

TEST(Arith, UnderflowAndExtendedIntermediatesBeyondDoubleAreNoFault) {
  const Ext big = DBL_MAX;
  struct Case {
    Ext value;
    double stored;
  };
  for (const Case& c :
       {Case{big * 4 - big * 3, DBL_MAX}, Case{Ext{1e-300} * 1e-20, 1e-320},
        Case{Ext{1e-300} * 1e-300, 0}, Case{-Ext{1e-300} * 1e-300, -0.0}, Case{big + 1, DBL_MAX},
        Case{big + (0x1p970 - 0x1p960), DBL_MAX}, Case{-big - (0x1p970 - 0x1p960), -DBL_MAX}}) {
    Arith ar;
    double target = 7;
    EXPECT_TRUE(ar.store(target, c.value));
    EXPECT_BITS(target, c.stored);
    EXPECT_EQ(ar.fault(), Fault::kNone);
  }
}

// The test that lets an update be stored without the test of each store: every magnitude
// below 2^511, wherever among the values the first one that is not stands.
TEST(Arith, AllBelowBoundFindsAnyValueOutside) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inside = std::nextafter(0x1p511, 0);
  for (int count = 1; count <= 7; ++count) {
    double values[8];
    for (int i = 0; i < 8; ++i) values[i] = i % 2 ? -inside : 1e-300;
    values[count] = inf;  // past the end: not looked at
    EXPECT_TRUE(allBelowBound(values, count)) << count;
    for (int at = 0; at < count; ++at) {
      for (double outside : {0x1p511, -0x1p511, DBL_MAX, -inf, nan}) {
        const double kept = values[at];
        values[at] = outside;
        EXPECT_FALSE(allBelowBound(values, count)) << count << " " << at << " " << outside;
        values[at] = kept;
      }
    }
  }
}

// The bound that lets a step of the eliminations run without the test of each store: at least
// every magnitude of its block and at most a sixteenth above the largest (read back through
// quotientBound(1)); none when the block holds a NaN or an infinity. Blocks of every width and
// place, with values of every size around them that it must not look at.
TEST(UpdateBound, CoversEveryMagnitudeOfItsBlockAndNothingElse) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double sizes[] = {0, 0x1p-1074, 1e-300, 0.75, 1, 1.9375, 3, 1e300, DBL_MAX};
  std::mt19937 random(23);
  std::uniform_int_distribution<int> index(0, kDim - 1), size(0, 8), sign(0, 1);
  for (int trial = 0; trial < 4000; ++trial) {
    Workspace ws;
    for (auto& row : ws.a)
      for (double& v : row) v = trial % 2 ? nan : DBL_MAX;  // outside the block
    int first = index(random), last = index(random), from = index(random), to = index(random);
    if (first > last) std::swap(first, last);
    if (from > to) std::swap(from, to);
    double largest = 0;
    for (int r = first; r <= last; ++r)
      for (int c = from; c <= to; ++c) {
        const double m = sizes[size(random)] * (1 + size(random) / 16.0);
        ws.a[r][c] = sign(random) ? -m : m;
        largest = std::max(largest, m);
      }
    const bool faulty = trial % 5 == 0;
    if (faulty) ws.a[first + (last - first) / 2][to] = trial % 10 ? -inf : nan;
    UpdateBound bound;
    bound.scan(ws.a, first, last, from, to);
    const std::string where = std::to_string(first) + ".." + std::to_string(last) + " x " +
                              std::to_string(from) + ".." + std::to_string(to);
    if (faulty || largest >= 0x1.fp1023) {
      EXPECT_FALSE(bound.known()) << where;
      continue;
    }
    ASSERT_TRUE(bound.known()) << where << " largest " << largest;
    const double b = bound.quotientBound(1);
    EXPECT_GE(b, largest) << where;
    EXPECT_LE(b, std::max(largest, 0x1p-1022) * (1 + 0x1p-4) * (1 + 0x1p-39)) << where;
  }
}

}  // namespace
}  // namespace suchi::num
