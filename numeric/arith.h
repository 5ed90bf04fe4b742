// The arithmetic of every calculation. The right-hand side of an assignment is evaluated in
// extended precision (Ext) from the stored doubles, each operation rounded to 64 bits, and the
// result is rounded to double once, when it is stored:
//
//   ar.store(ws.A(I, J), ws.A(I, J) - Ext{f} * ws.A(K, J))  // one rounding, at the store
//
// Each store of a computed value is checked at once. The check looks at values, not at the
// x87 status flags, so that a software extended type can stand in: a zero divisor is noted by
// div() and reported by the store that follows (0/0 an invalid operation, x/0 a division by
// zero), and a result that is not finite as a double is an invalid operation (NaN) or an
// overflow. Underflow and inexact results are not faults. Operands are stored doubles and so
// always finite, which is why a non-finite result needs no other source than these.
#pragma once

#include <cmath>

#include "textconv/extended.h"

namespace suchi::num {

enum class Fault : unsigned char { kNone, kInvalid, kDivisionByZero, kOverflow };

// The runtime error of a fault: invalid operation 5, division by zero 11, overflow 6.
int errorNumber(Fault fault);

// The fault state of one calculation.
class Arith {
 public:
  Ext div(Ext dividend, Ext divisor) {
    if (divisor == 0) pending_ = dividend == 0 ? Fault::kInvalid : Fault::kDivisionByZero;
    return dividend / divisor;
  }

  // Rounds `value` to double and stores it into `target`. A faulting store leaves `target` as
  // it was, keeps the fault in fault() and returns false; the calculation then stops, so the
  // workspace holds exactly what the stores before the fault left.
  [[nodiscard]] bool store(double& target, Ext value) {
    const double rounded = static_cast<double>(value);
    if (pending_ == Fault::kNone && std::isfinite(rounded)) [[likely]] {
      target = rounded;
      return true;
    }
    fault_ = pending_ != Fault::kNone ? pending_
             : std::isnan(rounded)    ? Fault::kInvalid
                                      : Fault::kOverflow;
    pending_ = Fault::kNone;
    return false;
  }

  // As store(), for assignments where a fault is the runtime error of errorNumber().
  void storeOrRaise(double& target, Ext value);

  Fault fault() const { return fault_; }

 private:
  Fault pending_ = Fault::kNone;  // noted by div(), reported by the next store
  Fault fault_ = Fault::kNone;    // of the last faulting store
};

}  // namespace suchi::num
