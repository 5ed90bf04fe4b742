// The arithmetic of every calculation. The right-hand side of an assignment is evaluated in
// extended precision (Ext) from the stored doubles, each operation rounded to 64 bits, and the
// result is rounded to double once, when it is stored:
//
//   ar.store(ws.A(I, J), ws.A(I, J) - Ext{f} * ws.A(K, J))  // one rounding, at the store
//
// Each store of a computed value is checked at once. The check looks at values, not at the
// x87 status flags, so that a software extended type can stand in: a zero divisor is noted by
// div() and reported by the store that follows (0/0 an invalid operation, x/0 a division by
// zero), and a result that a double cannot hold is an invalid operation (NaN) or an overflow
// (a magnitude that rounds to infinity). Underflow and inexact results are not faults.
// Operands are stored doubles and so always finite: a NaN or an infinity can only come from a
// zero divisor, which div() has noted, or from an overflow, which the store sees.
#pragma once

#include <cfloat>

#include "textconv/extended.h"

namespace suchi::num {

// Not of a character type, so that stores of doubles cannot alias it.
enum class Fault { kNone, kInvalid, kDivisionByZero, kOverflow };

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
    // Tested before the rounding, against DBL_MAX, which is cheap in the extended unit.
    // Magnitudes just above DBL_MAX still round to it; from DBL_MAX and half its last place
    // on (a tie, which goes to the even neighbour 2^1024) they round to infinity. There is no
    // call on any path, so that the compiler can keep a loop's values in registers.
    if (pending_ == Fault::kNone) [[likely]] {
      const Ext magnitude = extAbs(value);
      if (magnitude <= Ext{DBL_MAX} || magnitude < Ext{DBL_MAX} + Ext{0x1p970}) [[likely]] {
        target = static_cast<double>(value);
        return true;
      }
      fault_ = value != value ? Fault::kInvalid : Fault::kOverflow;
      return false;
    }
    fault_ = pending_;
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
