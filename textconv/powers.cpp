#include "textconv/powers.h"

#include <bit>

namespace suchi {

PowerTable buildPowerTable() {
  PowerTable table{};
  table.positive[0] = 10;
  table.negative[0] = Ext(1) / Ext(10);
  for (int k = 1; k < kPowerTableSize; ++k) {
    table.positive[k] = table.positive[k - 1] * table.positive[k - 1];
    table.negative[k] = table.negative[k - 1] * table.negative[k - 1];
  }
  return table;
}

Wide wideMultiply(Wide a, Wide b) {
  const U128 mask = ~std::uint64_t{0};
  const U128 a1 = a.significand >> 64, a0 = a.significand & mask;
  const U128 b1 = b.significand >> 64, b0 = b.significand & mask;
  const U128 low = a0 * b0;
  const U128 cross1 = a1 * b0, cross0 = a0 * b1;
  const U128 middle = (cross1 & mask) + (cross0 & mask) + (low >> 64);
  U128 high = a1 * b1 + (cross1 >> 64) + (cross0 >> 64) + (middle >> 64);
  int exponent = a.exponent + b.exponent + 128;
  if ((high >> 127) == 0) {  // the product of two numbers in [1, 2) is in [1, 4)
    high = (high << 1) | ((middle >> 63) & 1);
    --exponent;
  }
  return {high, exponent};
}

Wide wideOf(std::uint64_t n) {
  const int top = 63 - std::countl_zero(n);
  return {U128{n} << (127 - top), top - 127};
}

Wide wideProduct(const Ext* column, unsigned bits) {
  Wide w{U128{1} << 127, -127};
  for (int k = 0; k < kPowerTableSize; ++k) {
    if ((bits >> k) & 1) {
      const ExtParts entry = decompose(column[k]);
      w = wideMultiply(w, {U128{entry.significand} << 64, entry.exponent - 64});
    }
  }
  return w;
}

}  // namespace suchi
