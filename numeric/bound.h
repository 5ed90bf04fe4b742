// A bound on the magnitudes that the later steps of an elimination read, carried from step to
// step, so that a step whose every store provably fits a double runs without a test per store
// and the checked stores are left to the steps that could fault.
#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "numeric/workspace.h"
#include "textconv/extended.h"

namespace suchi::num {

// The sum of the magnitudes of values[0..count): at least the largest of them, and a NaN or an
// infinity when one of them is one, which no bound then passes. Vectorised where the processor
// allows.
inline double magnitudeSum(const double* values, int count) {
#if defined(__SSE2__)
  const __m128d absMask = _mm_castsi128_pd(_mm_set1_epi64x(INT64_MAX));
  __m128d sum = _mm_setzero_pd();
  int i = 0;
  for (; i + 2 <= count; i += 2)
    sum = _mm_add_pd(sum, _mm_and_pd(_mm_loadu_pd(values + i), absMask));
  if (i < count) sum = _mm_add_sd(sum, _mm_and_pd(_mm_load_sd(values + i), absMask));
  return _mm_cvtsd_f64(_mm_add_sd(sum, _mm_unpackhi_pd(sum, sum)));
#else
  double sum = 0;
  for (int i = 0; i < count; ++i) sum += std::fabs(values[i]);
  return sum;
#endif
}

// Values below this magnitude, however rounded, never reach infinity. The software type's row
// update (Arith::storeFittingRow) asks its operands to stay below 2^511.
#if defined(SUCHI_EXT_IS_SOFT)
inline constexpr double kSafeBound = 0x1p511;
#else
inline constexpr double kSafeBound = 0x1p1020;
#endif

// At least the magnitude of every element an elimination step reads as x or f in its updates
// x - f y, or unknown (infinity) until scan() has set it.
class UpdateBound {
 public:
  bool known() const { return bound_ < kUnknown; }
  void forget() { bound_ = kUnknown; }

  // From the rows first..last of `a`, columns from..to: at least each of their magnitudes and
  // at most a sixteenth above the largest, in one pass without comparisons. The top 16 bits of
  // a double with its sign cleared (the exponent and the first four bits of the significand)
  // order as the magnitudes do, so the largest of them, W, gives the bound (W + 1) 2^48 read as
  // a double. W >= 0x7fef (a NaN, an infinity, or a value from 0x1.fp1023 up, whose bound
  // would be infinity) gives no bound.
  void scan(const decltype(Workspace::a)& a, int first, int last, int from, int to) {
    const int count = to - from + 1;
#if defined(__SSE2__)
    const __m128i topBits = _mm_set1_epi64x(0x7fff000000000000);
    __m128i high = _mm_setzero_si128();
    const auto take = [&](const double* pair) {
      high = _mm_max_epi16(
          high, _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(pair)), topBits));
    };
    if (count < 2) {
      for (int row = first; row <= last; ++row)
        high = _mm_max_epi16(
            high, _mm_and_si128(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(&a[row][from])),
                                topBits));
    } else {
      // Two rows at a time, and in each two values at a time: with an odd count the last pair
      // overlaps the one before, with an odd number of rows the last row is read twice, both
      // of which a maximum allows.
      for (int row = first; row <= last; row += 2) {
        const double* upper = &a[row][from];
        const double* lower = &a[row < last ? row + 1 : row][from];
        for (int i = 0; i + 2 < count; i += 2) {
          take(upper + i);
          take(lower + i);
        }
        take(upper + count - 2);
        take(lower + count - 2);
      }
    }
    // The top words are words 3 and 7; the others are 0.
    high = _mm_max_epi16(high, _mm_unpackhi_epi64(high, high));
    const int largest = _mm_extract_epi16(high, 3);
    bound_ = largest < 0x7fef ? std::bit_cast<double>(static_cast<std::uint64_t>(largest + 1) << 48)
                              : kUnknown;
#else
    // The sum of all their magnitudes: at least each of them, and a NaN or an infinity when one
    // of them is one.
    double bound = 0;
    for (int row = first; row <= last; ++row) bound += magnitudeSum(&a[row][from], count);
    bound_ = bound <= kLargest ? bound : kUnknown;
#endif
  }

  // At least the magnitude of every quotient x / p, with |x| within the bound (or, in the second
  // form, at most `atLeast`), and p not 0, as stored: |x / p| rounds to at most (b / |p|)(1 +
  // 2^-63)(1 + 2^-52), covered as in admits(). Below kSafeBound no such quotient faults.
  double quotientBound(double p) const {
    return bound_ / std::fabs(p) * (1 + 0x1p-40);
  }
  double quotientBound(double p, double atLeast) const {
    return (bound_ > atLeast ? bound_ : atLeast) / std::fabs(p) * (1 + 0x1p-40);
  }

  // Whether a whole step of the inversion with pivot p (not 0) can be stored without a fault:
  // its quotients x / p, with |x| within the bound or the 1 set at K, and then its updates
  // x - f y with those quotients as y, as quotientBound() and admits() work them out, from
  // b = max(bound, 1) instead of the bound. With b at least 1 the bound on the updates is at
  // least the one on the quotients, so it alone is tested and becomes the bound. Unchanged
  // when it does not admit the step.
  bool admitsInversionStep(double p) {
    const double b = bound_ > 1 ? bound_ : 1;
    const double next = (b + b * (b / std::fabs(p) * (1 + 0x1p-40))) * (1 + 0x1p-40);
    if (!(next < kSafeBound)) return false;
    bound_ = next;
    return true;
  }

  // Whether every update x - f y of a step, with |x| and |f| within the bound and |y| at most
  // `pivotRowSum`, can be stored without a fault; if so the bound then covers the results too.
  // The results are at most (b + b y)(1 + 2^-63)^2 (1 + 2^-52) in magnitude: the product and the
  // difference each round in extended precision, the store to double once more. The bound is
  // worked out in doubles, each operation rounding by at most 2^-53, so the factor 1 + 2^-40
  // covers all of them; below 2^1020 nothing can round to infinity, and finite operands give no
  // NaN. (The operands stay below kSafeBound too: they are within the bound or pivotRowSum.)
  bool admits(double pivotRowSum) {
    const double next = (bound_ + bound_ * pivotRowSum) * (1 + 0x1p-40);
    if (!(next < kSafeBound && pivotRowSum < kSafeBound)) return false;
    bound_ = next > pivotRowSum ? next : pivotRowSum;
    return true;
  }

 private:
  static constexpr double kUnknown = INFINITY;
  static constexpr double kLargest = 1.7976931348623157e308;
  double bound_ = kUnknown;
};

// What a step with tests returns to the steps' loop: its outcome and the bound after it.
// Returned rather than updated through a reference, so that the loop can keep the bound in a
// register instead of storing and loading it at every step.
template <typename Outcome>
struct AfterStep {
  Outcome outcome;
  UpdateBound bound;
};

}  // namespace suchi::num
