// The assignments that the eliminations and iterations repeat, each with the double that the
// software extended type gives, bit for bit (every operand widened, each operation rounded to 64
// bits, the result rounded to double), but mostly without it:
//
//   subMulToDouble(a, f, b) == double(SoftExt(a) - SoftExt(f) * SoftExt(b))
//   addToDouble(a, b)       == double(SoftExt(a) + SoftExt(b))
//   divToDouble(a, p)       == double(SoftExt(a) / SoftExt(p))
//
// and their rows and chains, which an elimination step or a residual repeats.
// The fast path works in double arithmetic (IEEE binary64, round to nearest, evaluated in double,
// never contracted: the build sets -ffp-contract=off). It forms the exact value from error-free
// transformations (Veltkamp split, Dekker product, two-sum), rounds it once to double, C, and
// takes C only when the exact value lies so far inside C's rounding interval that neither the
// product's rounding to 64 bits nor the result's rounding to 64 bits before the double can move
// it out, nor land it on the interval's end: then the doubly rounded result is C as well. The
// test asks whether C + m and C - m round back to C, m an upper bound of the distance from C plus
// the margins, which also gives the narrower interval below a power of two. Everything else (ties
// or near ties, cancellation, zeros, the edges of the range, NaNs and infinities) goes to SoftExt.
// Where the processor has fused multiply-add (chosen when the program runs on x86-64), one such
// operation gives the exact error of a product or the exact remainder of a quotient in place of
// the split: the same exact values, so the same tests and the same bits.
#pragma once

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

#include "textconv/softext.h"

namespace suchi {

namespace softext_fused {

inline constexpr bool kFastPaths = std::numeric_limits<double>::is_iec559 && FLT_EVAL_METHOD == 0;

inline constexpr double kSplitter = 0x1p27 + 1;  // Veltkamp: halves of at most 26 bits
// (|z| + |f b| 2^-64) (1 + 2^-10) bounds the exact result's distance from C with room for the
// two roundings to 64 bits. The product's moves the difference by at most |f b| 2^-64. The
// result's rounding keeps the order, and the ends of C's interval lie on its grid, so it lands on
// an end only from within half a step of that grid: 2^-11 of the half interval h on that side.
// The test passes when the bound is at most h; the distance and the product's share are then at
// most h / (1 + 2^-10) < h (1 - 2^-11), short of that. The rest of the 2^-10 covers the bound's
// own roundings and that of the candidate's low part t (2^-53 |t|, far below h 2^-40 then).
inline constexpr double kMargin = 1 + 0x1p-10;
inline constexpr double kProductShare = 0x1p-64;

[[gnu::cold]] [[gnu::noinline]] inline double subMulSlow(double a, double f, double b) {
  return static_cast<double>(SoftExt(a) - SoftExt(f) * SoftExt(b));
}

[[gnu::cold]] [[gnu::noinline]] inline double addSlow(double a, double b) {
  return static_cast<double>(SoftExt(a) + SoftExt(b));
}

[[gnu::cold]] [[gnu::noinline]] inline double divSlow(double a, double p) {
  return static_cast<double>(SoftExt(a) / SoftExt(p));
}

// The halves of x: high + low == x, each of at most 26 significant bits, for |x| < 2^995.
struct Split {
  double high, low;
};
inline Split split(double x) {
  const double c = kSplitter * x;
  const double high = c - (c - x);
  return {high, x - high};
}

// Whether |x| lies where the split and the products of the fast paths are exact.
inline bool splittable(double x) {
  return std::fabs(x) >= DBL_MIN && std::fabs(x) <= 0x1p995;
}

inline double magnitude(double x) {
  return std::fabs(x);
}

#if defined(__GNUC__)
// Two lanes at a time where the processor has them (SSE2, NEON); the same operations per lane.
using Pair = double __attribute__((vector_size(16)));
using PairMask = long long __attribute__((vector_size(16)));
inline Pair magnitude(Pair x) {
  return (Pair)((PairMask)x & (PairMask){INT64_MAX, INT64_MAX});
}
#endif

// The candidate C for a - f b, its margin m (see above) and the product's double f b.
template <typename V>
struct Candidate {
  V c, m, product;
};

// a - ph - low as c + z, where ph + low is the product: s = a - ph with its exact error e1,
// then t = e1 - low rounded once, c = s + t and z its exact rest (when |t| <= |s|, which the
// tests imply). t is kept for a margin that counts its rounding.
template <typename V>
struct Difference {
  V c, z, t;
};
template <typename V>
inline Difference<V> differenceOf(V a, V ph, V low) {
  const V s = a - ph;
  const V back = s - a;
  const V e1 = (a - (s - back)) + (-ph - back);
  const V t = e1 - low;
  const V c = s + t;
  return {c, t - (c - s), t};
}

// C and m for a - f b from the product's exact halves ph + pl.
template <typename V>
inline Candidate<V> candidateOf(V a, V ph, V pl) {
  const Difference<V> d = differenceOf(a, ph, pl);
  return {d.c, (magnitude(d.z) + magnitude(ph) * kProductShare) * kMargin, ph};
}

// C for a - f b, and m, in doubles or pairs of them; exact transformations valid while |f|, |b|
// are splittable and |f b| >= 2^-969, so that no partial product underflows.
template <typename V>
inline Candidate<V> subMulCandidate(V a, V f, V fHigh, V fLow, V b) {
  const V cb = kSplitter * b;
  const V bHigh = cb - (cb - b), bLow = b - bHigh;
  const V ph = f * b;
  const V pl = (((fHigh * bHigh - ph) + fHigh * bLow) + fLow * bHigh) + fLow * bLow;
  return candidateOf(a, ph, pl);
}

inline bool inside(double c, double m) {
  return (c + m == c) & (c - m == c);
}

// The product f b rounded to 64 bits, ph + r, from its two exact halves ph + pl: pl to the grid
// of that rounding, 2^-63 of the product's leading bit, by adding and taking away a number whose
// last place is that (ties to even, as the x87 unit rounds: ph is an even multiple of the grid).
// For |ph| >= 2^-969. When ph is a power of two and pl has the other sign, the product lies in
// the binade below, whose grid is half as wide: `sure` is false then.
inline double productRoundingRest(double ph, double pl, bool& sure) {
  const auto bits = std::bit_cast<std::uint64_t>(ph);
  constexpr std::uint64_t kExponent = 0x7ffULL << 52, kFraction = (1ULL << 52) - 1;
  // 1.5 * 2^(e - 11) for ph of exponent e: its last place is 2^(e - 63).
  const double shifter = std::bit_cast<double>(((bits & kExponent) - (11ULL << 52)) | (1ULL << 51));
  sure = (bits & kFraction) != 0 || pl == 0 || std::signbit(pl) == std::signbit(ph);
  return (pl + shifter) - shifter;
}

// The operands that the fast path leaves. A zero factor and a finite one make a zero of the sign
// the double product has too, and a - that zero is exact in double with the zero's sign rules of
// the extended unit (a NaN a is quieted alike); the iterations meet zero factors in every first
// sweep, from X = 0. Most of the rest are near cancellations, where the fast path's margin for
// the product's rounding to 64 bits is wide against the result: the end of a residual, whose
// terms cancel. Their candidate is worked out with that rounding itself, ph + r, so that only
// the result's rounding and the candidate's own low part t (rounded once, by at most 2^-53 |t|)
// need a margin. The others go to the software type.
[[gnu::cold]] [[gnu::noinline]] inline double subMulRare(double a, double f, double b) {
  if constexpr (kFastPaths) {
    if (((f == 0) & (std::fabs(b) <= DBL_MAX)) | ((b == 0) & (std::fabs(f) <= DBL_MAX)))
      return a - f * b;
    if (splittable(f) && splittable(b)) {
      const Split fs = split(f), bs = split(b);
      const double ph = f * b;
      const double pl =
          (((fs.high * bs.high - ph) + fs.high * bs.low) + fs.low * bs.high) + fs.low * bs.low;
      bool sure = false;
      const double r = productRoundingRest(ph, pl, sure);
      const Difference<double> d = differenceOf(a, ph, r);
      const double m = std::fabs(d.z) * kMargin + std::fabs(d.t) * 0x1p-50;
      if (inside(d.c, m) & sure & (std::fabs(ph) >= 0x1p-969)) return d.c;
    }
  }
  return subMulSlow(a, f, b);
}

}  // namespace softext_fused

inline double subMulToDouble(double a, double f, double b) {
  using namespace softext_fused;
  if constexpr (kFastPaths) {
    const Split fs = split(f);
    const Candidate<double> k = subMulCandidate(a, f, fs.high, fs.low, b);
    // Tested together, not one after another: only the last can fail often.
    const bool close = inside(k.c, k.m), fits = splittable(f), bFits = splittable(b);
    if (close & fits & bFits & (std::fabs(k.product) >= 0x1p-969)) [[likely]]
      return k.c;
  }
  return subMulRare(a, f, b);
}

// double(SoftExt(a) + SoftExt(b)): the sum rounded once to double, s, and its exact error (two-
// sum), tested as C and the distance from it above; the exact sum has no product in it.
inline double addToDouble(double a, double b) {
  using namespace softext_fused;
  if constexpr (kFastPaths) {
    const double s = a + b;
    const double back = s - a;
    const double e = (a - (s - back)) + (b - back);
    if (inside(s, std::fabs(e) * kMargin)) [[likely]]
      return s;
  }
  return addSlow(a, b);
}

// The quotient q = a / p rounded once, the exact remainder r = a - q p (Dekker product; a - q p
// is a double when q is the rounded quotient), and a / p - q = r / p bounded through 1 / p. For
// |q| >= 2^-969, so that the bound, near q's last place when it matters, is a normal double
// and keeps its precision.
inline double divToDouble(double a, double p) {
  using namespace softext_fused;
  if constexpr (kFastPaths) {
    const double q = a / p;
    const Split qs = split(q), ps = split(p);
    const double qp = q * p;
    const double err =
        (((qs.high * ps.high - qp) + qs.high * ps.low) + qs.low * ps.high) + qs.low * ps.low;
    const double r = (a - qp) - err;
    const double m = std::fabs(r) * std::fabs(1 / p) * kMargin;
    const bool close = inside(q, m), qFits = splittable(q) & (std::fabs(q) >= 0x1p-969),
               pFits = splittable(p);
    if (close & qFits & pFits & (std::fabs(a) >= 0x1p-968)) [[likely]]
      return q;
  }
  return divSlow(a, p);
}

namespace softext_fused {

// subMulRowToDouble in two lanes at a time, for |f| >= 2^-450.
[[gnu::noinline]] inline void subMulRowPairs(double* x, double f, const double* y, int count) {
  int i = 0;
  if constexpr (kFastPaths) {
    const Split fs = split(f);
#if defined(__GNUC__)
    const Pair fp = {f, f}, fHigh = {fs.high, fs.high}, fLow = {fs.low, fs.low};
    for (; i + 2 <= count; i += 2) {
      Pair a, b;
      __builtin_memcpy(&a, x + i, sizeof a);
      __builtin_memcpy(&b, y + i, sizeof b);
      const Candidate<Pair> k = subMulCandidate(a, fp, fHigh, fLow, b);
      const PairMask ok =
          (k.c + k.m == k.c) & (k.c - k.m == k.c) & (magnitude(k.product) >= 0x1p-450);
      if ((ok[0] & ok[1]) != 0) [[likely]] {
        __builtin_memcpy(x + i, &k.c, sizeof k.c);
      } else {
        x[i] = subMulRare(x[i], f, y[i]);
        x[i + 1] = subMulRare(x[i + 1], f, y[i + 1]);
      }
    }
#endif
    for (; i < count; ++i) {
      const Candidate<double> k = subMulCandidate(x[i], f, fs.high, fs.low, y[i]);
      const bool close = inside(k.c, k.m);
      x[i] = (close & (std::fabs(k.product) >= 0x1p-450)) ? k.c : subMulRare(x[i], f, y[i]);
    }
  }
  for (; i < count; ++i) x[i] = subMulSlow(x[i], f, y[i]);
}

// subMulRowToDouble for the factors that the fast forms leave: zero, tiny or not a number.
[[gnu::noinline]] inline void subMulRowRest(double* x, double f, const double* y, int count) {
  if (kFastPaths && f == 0) {  // x - 0 y: exact in double, zeros signed as the extended unit does
    for (int i = 0; i < count; ++i) x[i] = x[i] - f * y[i];
    return;
  }
  for (int i = 0; i < count; ++i) x[i] = subMulSlow(x[i], f, y[i]);
}

#if defined(__x86_64__) && defined(__GNUC__)
#define SUCHI_SOFTEXT_WIDE_ROWS 1
// Four lanes at a time where the processor has AVX2 and FMA, chosen when the program runs (see
// wideRows()): the candidates and tests of the forms above, the exact errors of the products
// from one fused multiply-add each instead of the split (both exact where the tests pass, so
// the results are the same bits). Each group of four loads and stores only the lanes of the row.

// The lanes that a group of four at `left` elements before the row's end covers.
[[gnu::target("avx2,fma")]] [[gnu::always_inline]] inline __m256i lanesOf(int left) {
  return _mm256_cmpgt_epi64(_mm256_set1_epi64x(left), _mm256_setr_epi64x(0, 1, 2, 3));
}

[[gnu::target("avx2,fma")]] inline void subMulRowWide(double* x, double f, const double* y,
                                                      int count);

// inside() lane by lane.
[[gnu::target("avx2,fma")]] [[gnu::always_inline]] inline __m256d insideLanes(__m256d c,
                                                                              __m256d m) {
  return _mm256_and_pd(_mm256_cmp_pd(_mm256_add_pd(c, m), c, _CMP_EQ_OQ),
                       _mm256_cmp_pd(_mm256_sub_pd(c, m), c, _CMP_EQ_OQ));
}

// One group of four a - f b: the candidates, and in bit l of `passed` whether lane l passed
// its test, which asks |f b| >= `tiny` for the exact error of the product. With kExact, also
// the candidates of subMulRare's first form (the product's rounding to 64 bits itself) and
// their tests, in `exact` and `exactPassed`.
struct Group {
  __m256d c;
  int passed;
  __m256d exact;
  int exactPassed;
};
template <bool kExact = false>
[[gnu::target("avx2,fma")]] [[gnu::always_inline]] inline Group subMulGroup(__m256d a, __m256d fv,
                                                                            __m256d b,
                                                                            double tiny) {
  const __m256d absMask = _mm256_castsi256_pd(_mm256_set1_epi64x(INT64_MAX));
  const __m256d margin = _mm256_set1_pd(kMargin);
  const __m256d ph = _mm256_mul_pd(fv, b);
  const __m256d pl = _mm256_fmsub_pd(fv, b, ph);  // f b - ph, exactly
  const __m256d s = _mm256_sub_pd(a, ph);
  const __m256d back = _mm256_sub_pd(s, a);
  // (a - (s - back)) + (-ph - back) but for the sign of a zero, which no candidate it passes
  // keeps: such a candidate has |ph| >= tiny, so s, and then c, is not zero, or is +0 either way.
  const __m256d e1 =
      _mm256_sub_pd(_mm256_sub_pd(a, _mm256_sub_pd(s, back)), _mm256_add_pd(ph, back));
  const __m256d t = _mm256_sub_pd(e1, pl);
  const __m256d c = _mm256_add_pd(s, t);
  const __m256d z = _mm256_sub_pd(t, _mm256_sub_pd(c, s));
  const __m256d phMagnitude = _mm256_and_pd(ph, absMask);
  const __m256d large = _mm256_cmp_pd(phMagnitude, _mm256_set1_pd(tiny), _CMP_GE_OQ);
  const __m256d m = _mm256_mul_pd(
      _mm256_fmadd_pd(phMagnitude, _mm256_set1_pd(kProductShare), _mm256_and_pd(z, absMask)),
      margin);

  Group g{c, _mm256_movemask_pd(_mm256_and_pd(insideLanes(c, m), large)), c, 0};
  if constexpr (kExact) {
    // As productRoundingRest, lane by lane.
    const __m256i bits = _mm256_castpd_si256(ph);
    const __m256i exponent = _mm256_and_si256(bits, _mm256_set1_epi64x(0x7ffLL << 52));
    const __m256d shifter = _mm256_castsi256_pd(_mm256_or_si256(
        _mm256_sub_epi64(exponent, _mm256_set1_epi64x(11LL << 52)), _mm256_set1_epi64x(1LL << 51)));
    const __m256d r = _mm256_sub_pd(_mm256_add_pd(pl, shifter), shifter);
    const __m256i fraction = _mm256_and_si256(bits, _mm256_set1_epi64x((1LL << 52) - 1));
    const __m256i powerOfTwo = _mm256_cmpeq_epi64(fraction, _mm256_setzero_si256());
    const __m256i otherSign =
        _mm256_cmpgt_epi64(_mm256_setzero_si256(), _mm256_xor_si256(_mm256_castpd_si256(pl), bits));
    const __m256d plNonzero = _mm256_cmp_pd(pl, _mm256_setzero_pd(), _CMP_NEQ_UQ);
    const __m256d unsure =
        _mm256_and_pd(_mm256_castsi256_pd(_mm256_and_si256(powerOfTwo, otherSign)), plNonzero);
    const __m256d t2 = _mm256_sub_pd(e1, r);
    const __m256d c2 = _mm256_add_pd(s, t2);
    const __m256d z2 = _mm256_sub_pd(t2, _mm256_sub_pd(c2, s));
    const __m256d m2 =
        _mm256_add_pd(_mm256_mul_pd(_mm256_and_pd(z2, absMask), margin),
                      _mm256_mul_pd(_mm256_and_pd(t2, absMask), _mm256_set1_pd(0x1p-50)));
    g.exact = c2;
    g.exactPassed =
        _mm256_movemask_pd(_mm256_andnot_pd(unsure, _mm256_and_pd(insideLanes(c2, m2), large)));
  }
  return g;
}

// A group whose test failed in some lane: the candidates c where it passed, the others as the
// software type gives them; then the rest of the row. Out of line and at the end of the row's
// loop, so that the loop keeps nothing of its own across the call.
[[gnu::target("avx2,fma")]] [[gnu::cold]] [[gnu::noinline]] inline void subMulLanes(
    double* x, double f, const double* y, int count, int passed, __m256d c) {
  double candidates[4];
  _mm256_storeu_pd(candidates, c);
  const int lanes = count < 4 ? count : 4;
  for (int l = 0; l < lanes; ++l)
    x[l] = (passed >> l) & 1 ? candidates[l] : subMulRare(x[l], f, y[l]);
  if (count > 4) subMulRowWide(x + 4, f, y + 4, count - 4);
}

// Whole groups with plain loads and stores; the last, shorter one with masked ones.
[[gnu::target("avx2,fma")]] inline void subMulRowWide(double* x, double f, const double* y,
                                                      int count) {
  const __m256d fv = _mm256_set1_pd(f);
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    const Group g = subMulGroup(_mm256_loadu_pd(x + i), fv, _mm256_loadu_pd(y + i), 0x1p-450);
    if (g.passed != 0xf) [[unlikely]]
      return subMulLanes(x + i, f, y + i, count - i, g.passed, g.c);
    _mm256_storeu_pd(x + i, g.c);
  }
  if (i == count) return;
  const __m256i which = lanesOf(count - i);
  const Group g =
      subMulGroup(_mm256_maskload_pd(x + i, which), fv, _mm256_maskload_pd(y + i, which), 0x1p-450);
  const int wanted = (1 << (count - i)) - 1;
  if ((g.passed & wanted) != wanted) [[unlikely]]
    return subMulLanes(x + i, f, y + i, count - i, g.passed, g.c);
  _mm256_maskstore_pd(x + i, which, g.c);
}

// Where subMulRowsUntilFailure stopped: the row (rowCount when none failed), the factor, and
// the group that failed (`at`, with its `lanes` to the row's end, `passed` and candidates c), or
// at = -1 for a factor that the fast forms leave.
struct RowFailure {
  int row;
  double f;
  int at, lanes, passed;
  __m256d c;
};

// Whether the factor's element, the k-th updated one of a row of `count`, lies in the row's last
// group, short of four: cleared lane by lane there, not with its whole group.
constexpr bool inLastGroup(int k, int count) {
  return k >= (count & ~3) && k < count;
}

// The rows of subMulRowsWide, but rows[skip], up to the first that a group's test, or its
// factor, sends to another path. A factor's element among the updated ones is cleared by a store of
// its whole group, or in its lane of the last group as it is loaded (and in memory only for the
// other paths): a vector load just after a narrower store into it waits for the store to complete.
// Nothing here calls out, so that the loops keep their constants in registers.
template <bool kClearFactor, bool kAround, typename Row>
[[gnu::target("avx2,fma")]] [[gnu::always_inline]] inline RowFailure subMulRowsUntilFailure(
    Row* rows, int rowCount, int skip, int from, int factorColumn, const double* y, int count) {
  const int whole = count & ~3, left = count - whole;
  const __m256i which = lanesOf(left);
  const int wanted = (1 << left) - 1;
  // The factor's element as the k-th updated one: in a whole group, or in the last group.
  const int k = factorColumn - from;
  const bool inWhole = kClearFactor && k >= 0 && k < whole;
  const bool inLast = kClearFactor && inLastGroup(k, count);
  const __m256d lane = _mm256_castsi256_pd(
      _mm256_cmpeq_epi64(_mm256_set1_epi64x(k & 3), _mm256_setr_epi64x(0, 1, 2, 3)));
  const __m256d lastCleared = inLast ? lane : _mm256_setzero_pd();
  for (int row = 0; row < rowCount; ++row) {
    if (kAround && row == skip) continue;
    double* const x = &rows[row][from];
    const double f = rows[row][factorColumn];
    if constexpr (kClearFactor) {
      if (inWhole) {
        double* const group = x + (k & ~3);
        _mm256_storeu_pd(group, _mm256_andnot_pd(lane, _mm256_loadu_pd(group)));
      } else if (!inLast) {
        rows[row][factorColumn] = 0;
      }
    }
    if (!(std::fabs(f) >= 0x1p-450)) [[unlikely]]
      return {row, f, -1, count, 0, _mm256_setzero_pd()};
    const __m256d fv = _mm256_set1_pd(f);
    for (int i = 0; i < whole; i += 4) {
      const Group g = subMulGroup(_mm256_loadu_pd(x + i), fv, _mm256_loadu_pd(y + i), 0x1p-450);
      if (g.passed != 0xf) [[unlikely]]
        return {row, f, i, count - i, g.passed, g.c};
      _mm256_storeu_pd(x + i, g.c);
    }
    if (left == 0) continue;
    __m256d a = _mm256_maskload_pd(x + whole, which);
    if constexpr (kClearFactor) a = _mm256_andnot_pd(lastCleared, a);
    const Group g = subMulGroup(a, fv, _mm256_maskload_pd(y + whole, which), 0x1p-450);
    if ((g.passed & wanted) != wanted) [[unlikely]]
      return {row, f, whole, left, g.passed, g.c};
    _mm256_maskstore_pd(x + whole, which, g.c);
  }
  return {rowCount, 0, 0, 0, 0, _mm256_setzero_pd()};
}

// subMulRowsAroundToDouble with AVX2 and FMA: every row of the block in one call, the lanes of
// the rows' last group worked out once; the groups as in subMulRowWide. A row that leaves them
// is finished by the other paths, and the rows after it go on in the same way.
template <bool kClearFactor, bool kAround = true, typename Row>
[[gnu::target("avx2,fma")]] inline void subMulRowsAroundWide(Row* rows, int rowCount, int skip,
                                                             int from, int factorColumn,
                                                             const double* y, int count) {
  for (;;) {
    const RowFailure failed = subMulRowsUntilFailure<kClearFactor, kAround>(
        rows, rowCount, skip, from, factorColumn, y, count);
    if (failed.row == rowCount) [[likely]]
      return;
    double* const x = &rows[failed.row][from];
    // A factor's element in the last group, cleared only in its lane so far.
    if (kClearFactor && inLastGroup(factorColumn - from, count)) rows[failed.row][factorColumn] = 0;
    if (failed.at < 0)
      subMulRowRest(x, failed.f, y, count);
    else
      subMulLanes(x + failed.at, failed.f, y + failed.at, failed.lanes, failed.passed, failed.c);
    rows += failed.row + 1;
    rowCount -= failed.row + 1;
    skip -= failed.row + 1;
  }
}

// subMulRowsToDouble with AVX2 and FMA.
template <bool kClearFactor, typename Row>
[[gnu::target("avx2,fma")]] inline void subMulRowsWide(Row* rows, int rowCount, int from,
                                                       int factorColumn, const double* y,
                                                       int count) {
  subMulRowsAroundWide<kClearFactor, false>(rows, rowCount, -1, from, factorColumn, y, count);
}

// A group of quotients whose test failed somewhere.
[[gnu::cold]] [[gnu::noinline]] inline void divLanes(double* x, double p, int lanes) {
  for (int l = 0; l < lanes; ++l) x[l] = divToDouble(x[l], p);
}

// x[i] = divToDouble(x[i], p) for i < count: the remainder of each rounded quotient, a - q p,
// from one fused multiply-add (a double, so exact, with no bound on q as the split has), and
// |1 / p| with the margin in one factor (its rounding is within the margin's room).
[[gnu::target("avx2,fma")]] inline void divRowWide(double* x, double p, int count) {
  if (!(std::fabs(p) >= DBL_MIN && std::fabs(p) <= 0x1p995)) [[unlikely]]
    return divLanes(x, p, count);
  const __m256d absMask = _mm256_castsi256_pd(_mm256_set1_epi64x(INT64_MAX));
  const __m256d pv = _mm256_set1_pd(p);
  const __m256d scale = _mm256_set1_pd(std::fabs(1 / p) * kMargin), low = _mm256_set1_pd(0x1p-969),
                tiny = _mm256_set1_pd(0x1p-968);
  for (int i = 0; i < count; i += 4) {
    const __m256i which = lanesOf(count - i);
    const __m256d a = _mm256_maskload_pd(x + i, which);
    const __m256d q = _mm256_div_pd(a, pv);
    const __m256d r = _mm256_fnmadd_pd(q, pv, a);  // a - q p
    const __m256d m = _mm256_mul_pd(_mm256_and_pd(r, absMask), scale);
    const __m256d ok =
        _mm256_and_pd(_mm256_and_pd(_mm256_cmp_pd(_mm256_add_pd(q, m), q, _CMP_EQ_OQ),
                                    _mm256_cmp_pd(_mm256_sub_pd(q, m), q, _CMP_EQ_OQ)),
                      _mm256_and_pd(_mm256_cmp_pd(_mm256_and_pd(q, absMask), low, _CMP_GE_OQ),
                                    _mm256_cmp_pd(_mm256_and_pd(a, absMask), tiny, _CMP_GE_OQ)));
    const int wanted = _mm256_movemask_pd(_mm256_castsi256_pd(which));
    if ((_mm256_movemask_pd(ok) & wanted) == wanted) [[likely]]
      _mm256_maskstore_pd(x + i, which, q);
    else
      divLanes(x + i, p, count - i < 4 ? count - i : 4);
  }
}

// Asked once, when the program starts (before that, the two-lane forms serve).
inline const bool kWideRows = [] {
  __builtin_cpu_init();
  return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}();
inline bool wideRows() {
  return kWideRows;
}

// subMulChainToDouble with FMA: the next s is the fused multiply-add's a - f b rounded once,
// which the test shows to be the candidate (an exact value strictly inside C's rounding
// interval rounds to C), so that only that one operation lies on the chain from one s to the
// next; the candidate and its test, from the same s, run beside it.
[[gnu::target("fma")]] inline double subMulChainFma(double s, const double* a, const double* x,
                                                    int count) {
  for (int i = 0; i < count; ++i) {
    const double f = a[i], b = x[i];
    const double ph = f * b;
    const double pl = __builtin_fma(f, b, -ph);  // f b - ph, exactly when ph is not tiny
    const double next = __builtin_fma(-f, b, s);
    const Candidate<double> k = candidateOf(s, ph, pl);
    const bool ok = inside(k.c, k.m) & (std::fabs(ph) >= 0x1p-969);
    s = ok ? next : subMulRare(s, f, b);
  }
  return s;
}

// subMulChainToDouble with AVX2 and FMA: the chain of fused multiply-adds runs first, a chunk
// of terms at a time, keeping each s it passes; then the tests of subMulChainFma check the
// chunk's terms four at a time against the s that each met. A term that fails takes the
// software type's result, and the chain goes on from there. A zero factor with a finite other
// one passes: the fused multiply-add then gives the exact double difference.
[[gnu::target("avx2,fma")]] inline double subMulChainWide(double s, const double* a,
                                                          const double* x, int count) {
  constexpr int kChunk = 16;
  const __m256d absMask = _mm256_castsi256_pd(_mm256_set1_epi64x(INT64_MAX));
  const __m256d largest = _mm256_set1_pd(DBL_MAX), zero = _mm256_setzero_pd();
  int i = 0;
  while (i < count) {
    const int end = count - i > kChunk ? i + kChunk : count;
    double met[kChunk];  // the s that term i + k met
    double next = s;
    for (int j = i; j < end; ++j) {
      met[j - i] = next;
      next = __builtin_fma(-a[j], x[j], next);
    }
    int failed = end;
    double atFailure = 0;  // the result of the term that failed
    for (int j = i; j < end && failed == end; j += 4) {
      const __m256i which = lanesOf(end - j);
      const __m256d sv = _mm256_maskload_pd(met + (j - i), which);
      const __m256d f = _mm256_maskload_pd(a + j, which), b = _mm256_maskload_pd(x + j, which);
      const Group g = subMulGroup<true>(sv, f, b, 0x1p-969);
      const __m256d zeroProduct = _mm256_or_pd(
          _mm256_and_pd(_mm256_cmp_pd(f, zero, _CMP_EQ_OQ),
                        _mm256_cmp_pd(_mm256_and_pd(b, absMask), largest, _CMP_LE_OQ)),
          _mm256_and_pd(_mm256_cmp_pd(b, zero, _CMP_EQ_OQ),
                        _mm256_cmp_pd(_mm256_and_pd(f, absMask), largest, _CMP_LE_OQ)));
      const int wanted = _mm256_movemask_pd(_mm256_castsi256_pd(which));
      const int passed = (g.passed | _mm256_movemask_pd(zeroProduct)) & wanted;
      if (passed != wanted) [[unlikely]] {
        const int lane = std::countr_one(static_cast<unsigned>(passed));
        failed = j + lane;
        double exact[4];
        _mm256_storeu_pd(exact, g.exact);
        // The exact form's candidate where it passed, else the path for what is left.
        atFailure = (g.exactPassed >> lane) & 1 ? exact[lane]
                                                : subMulRare(met[failed - i], a[failed], x[failed]);
      }
    }
    if (failed == end) [[likely]] {
      s = next;
      i = end;
    } else {
      s = atFailure;
      i = failed + 1;
    }
  }
  return s;
}
#endif

}  // namespace softext_fused

// x[i] = subMulToDouble(x[i], f, y[i]) for i < count, when |f| < 2^511 and every |x[i]|, |y[i]|
// < 2^511: then only |f y[i]| >= 2^-450 is left to ask of the fast path. Inline, so that a
// row goes straight to the form the processor has.
[[gnu::always_inline]] inline void subMulRowToDouble(double* x, double f, const double* y,
                                                     int count) {
  using namespace softext_fused;
  if constexpr (kFastPaths) {
    if (std::fabs(f) >= 0x1p-450) [[likely]] {
#if defined(SUCHI_SOFTEXT_WIDE_ROWS)
      if (wideRows()) return subMulRowWide(x, f, y, count);
#endif
      return subMulRowPairs(x, f, y, count);
    }
  }
  subMulRowRest(x, f, y, count);
}

// subMulRowToDouble on rows[r][from..from + count) for r < rowCount but r = skip (left alone),
// f = rows[r][factorColumn], under the same conditions; with kClearFactor that element is set to
// 0 before the row's update (it may lie among the updated ones). The rows of an elimination step
// around its pivot row in one call. With kAround false no row is left alone (nor skip asked).
template <bool kClearFactor = false, bool kAround = true, typename Row>
inline void subMulRowsAroundToDouble(Row* rows, int rowCount, int skip, int from, int factorColumn,
                                     const double* y, int count) {
  using namespace softext_fused;
#if defined(SUCHI_SOFTEXT_WIDE_ROWS)
  if (kFastPaths && wideRows())
    return subMulRowsAroundWide<kClearFactor, kAround>(rows, rowCount, skip, from, factorColumn, y,
                                                       count);
#endif
  for (int row = 0; row < rowCount; ++row) {
    if (kAround && row == skip) continue;
    const double f = rows[row][factorColumn];
    if constexpr (kClearFactor) rows[row][factorColumn] = 0;
    subMulRowToDouble(&rows[row][from], f, y, count);
  }
}

// subMulRowsAroundToDouble with no row left alone.
template <bool kClearFactor = false, typename Row>
inline void subMulRowsToDouble(Row* rows, int rowCount, int from, int factorColumn, const double* y,
                               int count) {
  subMulRowsAroundToDouble<kClearFactor, false>(rows, rowCount, -1, from, factorColumn, y, count);
}

// s = subMulToDouble(s, a[i], x[i]) for i < count, one after another; returns the last s.
inline double subMulChainToDouble(double s, const double* a, const double* x, int count) {
  using namespace softext_fused;
#if defined(SUCHI_SOFTEXT_WIDE_ROWS)
  if (kFastPaths && wideRows()) return subMulChainWide(s, a, x, count);
  if (kFastPaths && __builtin_cpu_supports("fma")) return subMulChainFma(s, a, x, count);
#endif
  for (int i = 0; i < count; ++i) s = subMulToDouble(s, a[i], x[i]);
  return s;
}

// x[i] = divToDouble(x[i], p) for i < count.
inline void divRowToDouble(double* x, double p, int count) {
  using namespace softext_fused;
#if defined(SUCHI_SOFTEXT_WIDE_ROWS)
  if (kFastPaths && wideRows()) return divRowWide(x, p, count);
#endif
  for (int i = 0; i < count; ++i) x[i] = divToDouble(x[i], p);
}

}  // namespace suchi
