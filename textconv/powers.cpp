/*
 * Builds both columns by repeated squaring in extended precision.
 */
#include "textconv/powers.h"

namespace suchi {

PowerTable buildPowerTable() {
  PowerTable table{};
  table.positive[0] = 10;
  // Plain 1 / 10 would be integer division, giving 0.
  table.negative[0] = Ext(1) / Ext(10);
  for (int k = 1; k < kPowerTableSize; ++k) {
    table.positive[k] = table.positive[k - 1] * table.positive[k - 1];
    table.negative[k] = table.negative[k - 1] * table.negative[k - 1];
  }
  return table;
}

}  // namespace suchi
