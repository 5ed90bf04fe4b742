// The arithmetic of every calculation. The right-hand side of an assignment is evaluated in
// extended precision (Ext) from the stored doubles, each operation rounded to 64 bits, and the
// result is rounded to double once, when it is stored:
//
//   ar.store(ws.A(I, J), ws.A(I, J) - Ext{f} * ws.A(K, J))  // one rounding, at the store
//
// The assignments that the eliminations and iterations repeat have stores of their own,
// storeUpdate (x - f y), storeSum (x + y) and storeQuotient (x / p), with the results and
// faults of store(); with the software type they take its fused forms, which never build the
// intermediate values.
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
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "textconv/extended.h"

namespace suchi::num {

// Not of a character type, so that stores of doubles cannot alias it.
enum class Fault { kNone, kInvalid, kDivisionByZero, kOverflow };

// The runtime error of a fault: invalid operation 5, division by zero 11, overflow 6.
int errorNumber(Fault fault);

// Whether each of values[0..count) has a magnitude below 2^511 (a NaN has not, nor an
// infinity), so that an update x - f y of three such values cannot fault: see
// Arith::storeFitting. Vectorised where the processor allows.
inline bool allBelowBound(const double* values, int count) {
  constexpr double kBound = 0x1p511;
#if defined(__SSE2__)
  // Two at a time; "not less than" is also true for a NaN.
  const __m128d absMask = _mm_castsi128_pd(_mm_set1_epi64x(INT64_MAX));
  const __m128d bound = _mm_set1_pd(kBound);
  __m128d outside = _mm_setzero_pd();
  int i = 0;
  for (; i + 2 <= count; i += 2)
    outside =
        _mm_or_pd(outside, _mm_cmpnlt_pd(_mm_and_pd(_mm_loadu_pd(values + i), absMask), bound));
  if (i < count)
    outside =
        _mm_or_pd(outside, _mm_cmpnlt_sd(_mm_and_pd(_mm_load_sd(values + i), absMask), bound));
  return _mm_movemask_pd(outside) == 0;
#else
  for (int i = 0; i < count; ++i)
    if (!(std::fabs(values[i]) < kBound)) return false;
  return true;
#endif
}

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
    return storeRounded(target, static_cast<double>(value));
  }

  // store(target, x - Ext{f} * y).
  [[nodiscard]] bool storeUpdate(double& target, double x, double f, double y) {
#if defined(SUCHI_EXT_IS_SOFT)
    return storeRounded(target, subMulToDouble(x, f, y));
#else
    return store(target, x - Ext{f} * y);
#endif
  }

  // store(target, x + Ext{y}).
  [[nodiscard]] bool storeSum(double& target, double x, double y) {
#if defined(SUCHI_EXT_IS_SOFT)
    return storeRounded(target, addToDouble(x, y));
#else
    return store(target, x + Ext{y});
#endif
  }

  // store(target, div(x, p)).
  [[nodiscard]] bool storeQuotient(double& target, double x, double p) {
#if defined(SUCHI_EXT_IS_SOFT)
    if (p == 0) pending_ = x == 0 ? Fault::kInvalid : Fault::kDivisionByZero;
    return storeRounded(target, divToDouble(x, p));
#else
    return store(target, div(x, p));
#endif
  }

  // The stores of the updates target[i] = target[i] - f y[i], i < count, with no division
  // pending, whose operands (f and every target[i] and y[i]) allBelowBound has passed (|x - f y|
  // then stays below 2^1023 however it rounds, and finite operands give no NaN) or which an
  // UpdateBound has shown to fit: they cannot fault, so these are storeUpdate() without its test.
  // The software type's fused row asks for operands below 2^511, which both give it.
  void storeFittingRow(double* target, double f, const double* y, int count) {
#if defined(SUCHI_EXT_IS_SOFT)
    subMulRowToDouble(target, f, y, count);
#else
    for (int i = 0; i < count; ++i) target[i] = static_cast<double>(target[i] - Ext{f} * y[i]);
#endif
  }

#if defined(SUCHI_EXT_IS_SOFT)
  // storeFittingRow on rows[r][from..from + count) for r < rowCount but rows[skip], which is
  // left alone, f = rows[r][factorColumn], that element set to 0 first with kClearFactor: a
  // step's rows around its pivot row in one call, for the software type, whose rows go to the
  // same fused form. (The native loops compile better as their callers' own.)
  template <bool kClearFactor = false, typename Row>
  void storeFittingRowsAround(Row* rows, int rowCount, int skip, int from, int factorColumn,
                              const double* y, int count) {
    subMulRowsAroundToDouble<kClearFactor>(rows, rowCount, skip, from, factorColumn, y, count);
  }
#endif

  // s = s - a[i] x[i] for i < count, stored at each step, when no step can fault (as for
  // storeFittingRow): the residual of the iterations without its tests. Returns the last s.
  double fittingResidual(double s, const double* a, const double* x, int count) {
#if defined(SUCHI_EXT_IS_SOFT)
    s = subMulChainToDouble(s, a, x, count);
#else
    for (int i = 0; i < count; ++i) s = static_cast<double>(s - Ext{a[i]} * x[i]);
#endif
    return s;
  }

  // The stores of the quotients target[i] = target[i] / p, i < count, with p not 0 and every
  // quotient known to fit a double: storeQuotient() without its tests.
  void storeFittingQuotients(double* target, double p, int count) {
#if defined(SUCHI_EXT_IS_SOFT)
    divRowToDouble(target, p, count);
#else
    for (int i = 0; i < count; ++i) target[i] = static_cast<double>(target[i] / Ext{p});
#endif
  }

  // As store(), for assignments where a fault is the runtime error of errorNumber().
  void storeOrRaise(double& target, Ext value);

  Fault fault() const {
    return fault_;
  }

 private:
  // store() of a value already rounded to double: a NaN there is a NaN of the extended value,
  // and an infinity an overflow (an extended infinity, or a finite value beyond the double's).
  // Tested after the rounding, which gives infinity exactly when the magnitude is DBL_MAX and
  // half its last place or more (that tie goes to the even neighbour 2^1024), and keeps a NaN:
  // cheaper than a test in the extended unit, and inlined on every path, so that the compiler
  // can keep a loop's values in registers.
  bool storeRounded(double& target, double rounded) {
    if (pending_ == Fault::kNone) [[likely]] {
      if (std::fabs(rounded) <= DBL_MAX) [[likely]] {
        target = rounded;
        return true;
      }
      fault_ = rounded != rounded ? Fault::kInvalid : Fault::kOverflow;
      return false;
    }
    fault_ = pending_;
    pending_ = Fault::kNone;
    return false;
  }

  Fault pending_ = Fault::kNone;  // noted by div(), reported by the next store
  Fault fault_ = Fault::kNone;    // of the last faulting store
};

}  // namespace suchi::num
