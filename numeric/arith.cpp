/*
 * Maps arithmetic faults to runtime error numbers, thrown when a checked store fails.
 */
#include "numeric/arith.h"

#include "base/errors.h"

namespace suchi::num {

int errorNumber(Fault fault) {
  switch (fault) {
    case Fault::kInvalid: return err::kBadArgument;
    case Fault::kDivisionByZero: return err::kDivisionByZero;
    case Fault::kOverflow: return err::kOverflow;
    case Fault::kNone: break;
  }
  return 0;
}

void Arith::storeOrRaise(double& target, Ext value) {
  // A failing store() sets fault_ before returning false, so it is never kNone here.
  if (!store(target, value)) throw RuntimeError(errorNumber(fault_));
}

}  // namespace suchi::num
