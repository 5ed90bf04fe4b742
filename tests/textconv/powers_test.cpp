/*
 * Checks the table of 10^(2^k) and 10^-(2^k), held with 64-bit significands, against literals. The
 * entries come from repeated squaring with a rounding at each step, so they must match the squared
 * column bit for bit even where a closer value exists. The same entries are then compared with a
 * second table built by integer squaring, whose combined products are checked as 128-bit results.
 * Replacing an entry by the nearest value of its power would fail these tests.
 */
#include "textconv/powers.h"

#include <gtest/gtest.h>

#include "tests/textconv/test_support.h"

namespace suchi {
namespace {

using testing::sameBits;

// Worked out with exact rational arithmetic: the squaring chain rounded to nearest at 64 bits,
// and the nearest 64-bit value of the true power.
struct Entry {
  Ext squared;
  // Read only when the two columns are compared with each other; no table entry is tested against
  // it.
  Ext nearest;
};

// Index k holds 10^(2^k) as significand times 2^exponent: 0xA000000000000000 * 2^-60 is 10.
const Entry kPositive[kPowerTableSize] = {
    {compose(false, -60, 0xA000000000000000), compose(false, -60, 0xA000000000000000)},
    {compose(false, -57, 0xC800000000000000), compose(false, -57, 0xC800000000000000)},
    {compose(false, -50, 0x9C40000000000000), compose(false, -50, 0x9C40000000000000)},
    {compose(false, -37, 0xBEBC200000000000), compose(false, -37, 0xBEBC200000000000)},
    {compose(false, -10, 0x8E1BC9BF04000000), compose(false, -10, 0x8E1BC9BF04000000)},
    {compose(false, 43, 0x9DC5ADA82B70B59E), compose(false, 43, 0x9DC5ADA82B70B59E)},
    {compose(false, 149, 0xC2781F49FFCFA6D5), compose(false, 149, 0xC2781F49FFCFA6D5)},
    {compose(false, 362, 0x93BA47C980E98CDF), compose(false, 362, 0x93BA47C980E98CE0)},
    {compose(false, 787, 0xAA7EEBFB9DF9DE8C), compose(false, 787, 0xAA7EEBFB9DF9DE8E)},
};

const Entry kNegative[kPowerTableSize] = {
    {compose(false, -67, 0xCCCCCCCCCCCCCCCD), compose(false, -67, 0xCCCCCCCCCCCCCCCD)},
    {compose(false, -70, 0xA3D70A3D70A3D70B), compose(false, -70, 0xA3D70A3D70A3D70A)},
    {compose(false, -77, 0xD1B71758E219652E), compose(false, -77, 0xD1B71758E219652C)},
    {compose(false, -90, 0xABCC77118461CF01), compose(false, -90, 0xABCC77118461CEFD)},
    {compose(false, -117, 0xE69594BEC44DE166), compose(false, -117, 0xE69594BEC44DE15B)},
    {compose(false, -170, 0xCFB11EAD453994CE), compose(false, -170, 0xCFB11EAD453994BA)},
    {compose(false, -276, 0xA87FEA27A539E9C5), compose(false, -276, 0xA87FEA27A539E9A5)},
    {compose(false, -489, 0xDDD0467C64BCE4F4), compose(false, -489, 0xDDD0467C64BCE4A1)},
    {compose(false, -914, 0xC0314325637A19CA), compose(false, -914, 0xC0314325637A193A)},
};

TEST(PowerTable, EntriesAreTheSquaringChain) {
  const PowerTable& table = powerTable();
  for (int k = 0; k < kPowerTableSize; ++k) {
    EXPECT_TRUE(sameBits(table.positive[k], kPositive[k].squared)) << "10^" << (1 << k);
    EXPECT_TRUE(sameBits(table.negative[k], kNegative[k].squared)) << "10^-" << (1 << k);
  }
}

TEST(PowerTable, FirstEntriesAreTenAndATenthRoundedUp) {
  const PowerTable& table = powerTable();
  EXPECT_TRUE(sameBits(table.positive[0], Ext(10)));
  // 0xCCCCCCCCCCCCCCCD * 10 = 2^67 + 2: just above a tenth.
  EXPECT_TRUE(sameBits(table.negative[0], compose(false, -67, 0xCCCCCCCCCCCCCCCD)));
}

// The integer squarings done at compile time against the extended unit's at run time, and the
// wide product of a column against the same entries multiplied one at a time.
TEST(PowerTable, IntegerSquaringsGiveTheSameEntries) {
  const PowerTable& table = powerTable();
  for (int k = 0; k < kPowerTableSize; ++k) {
    for (const bool up : {false, true}) {
      const ExtParts parts = decompose(up ? table.positive[k] : table.negative[k]);
      // Negative powers fill the first kPowerTableSize slots and positive ones the next, so 10^4
      // (k = 2) sits at kPowerTableSize + 2.
      const Unpacked entry = kUnpackedPowers.entry[k + (up ? kPowerTableSize : 0)];
      EXPECT_EQ(entry.s, parts.significand) << (up ? "10^" : "10^-") << (1 << k);
      EXPECT_EQ(entry.e, parts.exponent) << (up ? "10^" : "10^-") << (1 << k);
    }
  }
  // 10^3 = 10 * 100 and 10^-5 = 10^-1 * 10^-4: two entries whose product 128 bits hold exactly.
  const Wide thousand = wideProduct(kUnpackedPowers.entry + kPowerTableSize, 3);
  // The set bits of the second argument pick the entries: 3 takes k = 0 and 1. Their raw product
  // is below 2^127, so it moves up one bit and the exponent drops from -60 - 57 = -117 to -118.
  EXPECT_EQ(thousand.significand, U128{0xFA00000000000000} << 64);
  EXPECT_EQ(thousand.exponent, -118);
  const Wide tenThousandth = wideProduct(kUnpackedPowers.entry, 5);
  const U128 exact = U128{0xCCCCCCCCCCCCCCCD} * 0xD1B71758E219652E;  // in [2^127, 2^128)
  EXPECT_EQ(tenThousandth.significand, exact);
  // 5 takes k = 0 and 2. This product already has its top bit set, so the exponents simply add.
  EXPECT_EQ(tenThousandth.exponent, -67 - 77);
}

TEST(PowerTable, SquaringDiffersFromNearestWhereTheRoundingsAddUp) {
  for (int k = 0; k < kPowerTableSize; ++k) {
    // 5^32 needs 75 bits, so 10^32 is the first rounded entry, but the squared value still equals
    // the nearest one up to 10^64.
    const bool positiveDiffers = k >= 7;  // 10^128 and 10^256
    // A tenth is already inexact and squaring doubles the relative error: one unit off at 10^-2,
    // 0x19CA - 0x193A = 144 units at 10^-256.
    const bool negativeDiffers = k >= 1;  // from 10^-2 on
    EXPECT_EQ(kPositive[k].squared != kPositive[k].nearest, positiveDiffers) << k;
    EXPECT_EQ(kNegative[k].squared != kNegative[k].nearest, negativeDiffers) << k;
  }
  EXPECT_EQ(&powerTable(), &powerTable());
}

}  // namespace
}  // namespace suchi
