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
  Ext nearest;
};

constexpr Entry kPositive[kPowerTableSize] = {
    {0xA000000000000000P-60L, 0xA000000000000000P-60L},
    {0xC800000000000000P-57L, 0xC800000000000000P-57L},
    {0x9C40000000000000P-50L, 0x9C40000000000000P-50L},
    {0xBEBC200000000000P-37L, 0xBEBC200000000000P-37L},
    {0x8E1BC9BF04000000P-10L, 0x8E1BC9BF04000000P-10L},
    {0x9DC5ADA82B70B59EP43L, 0x9DC5ADA82B70B59EP43L},
    {0xC2781F49FFCFA6D5P149L, 0xC2781F49FFCFA6D5P149L},
    {0x93BA47C980E98CDFP362L, 0x93BA47C980E98CE0P362L},
    {0xAA7EEBFB9DF9DE8CP787L, 0xAA7EEBFB9DF9DE8EP787L},
};

constexpr Entry kNegative[kPowerTableSize] = {
    {0xCCCCCCCCCCCCCCCDP-67L, 0xCCCCCCCCCCCCCCCDP-67L},
    {0xA3D70A3D70A3D70BP-70L, 0xA3D70A3D70A3D70AP-70L},
    {0xD1B71758E219652EP-77L, 0xD1B71758E219652CP-77L},
    {0xABCC77118461CF01P-90L, 0xABCC77118461CEFDP-90L},
    {0xE69594BEC44DE166P-117L, 0xE69594BEC44DE15BP-117L},
    {0xCFB11EAD453994CEP-170L, 0xCFB11EAD453994BAP-170L},
    {0xA87FEA27A539E9C5P-276L, 0xA87FEA27A539E9A5P-276L},
    {0xDDD0467C64BCE4F4P-489L, 0xDDD0467C64BCE4A1P-489L},
    {0xC0314325637A19CAP-914L, 0xC0314325637A193AP-914L},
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
  EXPECT_TRUE(sameBits(table.negative[0], 0xCCCCCCCCCCCCCCCDP-67L));
}

TEST(PowerTable, SquaringDiffersFromNearestWhereTheRoundingsAddUp) {
  for (int k = 0; k < kPowerTableSize; ++k) {
    const bool positiveDiffers = k >= 7;  // 10^128 and 10^256
    const bool negativeDiffers = k >= 1;  // from 10^-2 on
    EXPECT_EQ(kPositive[k].squared != kPositive[k].nearest, positiveDiffers) << k;
    EXPECT_EQ(kNegative[k].squared != kNegative[k].nearest, negativeDiffers) << k;
  }
  EXPECT_EQ(&powerTable(), &powerTable());
}

}  // namespace
}  // namespace suchi
