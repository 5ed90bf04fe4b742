// The assignments that the eliminations and iterations repeat, each with the double that the
// software extended type gives, bit for bit (every operand widened, each operation rounded to 64
// bits, the result rounded to double), but mostly without it:
//
//   subMulToDouble(a, f, b) == double(SoftExt(a) - SoftExt(f) * SoftExt(b))
//   divToDouble(a, p)       == double(SoftExt(a) / SoftExt(p))
//
// The fast path works in double arithmetic (IEEE binary64, round to nearest, evaluated in double,
// never contracted: the build sets -ffp-contract=off). It forms the exact value from error-free
// transformations (Veltkamp split, Dekker product, two-sum), rounds it once to double, C, and
// takes C only when the exact value lies so far inside C's rounding interval that neither the
// product's rounding to 64 bits nor the result's rounding to 64 bits before the double can move
// it out, nor land it on the interval's end: then the doubly rounded result is C as well. The
// test asks whether C + m and C - m round back to C, m an upper bound of the distance from C plus
// the margins, which also gives the narrower interval below a power of two. Everything else (ties
// or near ties, cancellation, zeros, the edges of the range, NaNs and infinities) goes to SoftExt.
#pragma once

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "textconv/softext.h"

namespace suchi {

namespace softext_fused {

inline constexpr bool kFastPaths = std::numeric_limits<double>::is_iec559 && FLT_EVAL_METHOD == 0;

inline constexpr double kSplitter = 0x1p27 + 1;  // Veltkamp: halves of at most 26 bits
// |z| (1 + 2^-7) + |f b| 2^-62 bounds the exact result's distance from C with room for the two
// roundings to 64 bits (the product's moves it by at most |f b| 2^-64, the result's by a 2^-11
// part of C's interval).
inline constexpr double kMargin = 1 + 0x1p-7;
inline constexpr double kProductShare = 0x1p-62;

[[gnu::cold]] [[gnu::noinline]] inline double subMulSlow(double a, double f, double b) {
  return static_cast<double>(SoftExt(a) - SoftExt(f) * SoftExt(b));
}

// The operands that the fast path leaves: a zero factor and a finite one make a zero of the
// sign the double product has too, and a - that zero is exact in double with the zero's sign
// rules of the extended unit (a NaN a is quieted alike); so only the others need the software
// type. The iterations meet zero factors in every first sweep, from X = 0.
inline double subMulRare(double a, double f, double b) {
  const bool zeroProduct =
      ((f == 0) & (std::fabs(b) <= DBL_MAX)) | ((b == 0) & (std::fabs(f) <= DBL_MAX));
  if (kFastPaths && zeroProduct) return a - f * b;
  return subMulSlow(a, f, b);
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

// C for a - f b, and m (see above), in doubles or pairs of them; exact transformations valid
// while |f|, |b| are splittable and |f b| >= 2^-969, so that no partial product underflows.
template <typename V>
struct Candidate {
  V c, m, product;
};
template <typename V>
inline Candidate<V> subMulCandidate(V a, V f, V fHigh, V fLow, V b) {
  const V cb = kSplitter * b;
  const V bHigh = cb - (cb - b), bLow = b - bHigh;
  const V ph = f * b;
  const V pl = (((fHigh * bHigh - ph) + fHigh * bLow) + fLow * bHigh) + fLow * bLow;
  const V s = a - ph;  // and e1, exactly a - ph - s
  const V back = s - a;
  const V e1 = (a - (s - back)) + (-ph - back);
  const V t = e1 - pl;  // a - f b = s + t, t rounded once
  const V c = s + t;
  const V z = t - (c - s);  // exact when |t| <= |s|, which the test implies
  return {c, magnitude(z) * kMargin + magnitude(ph) * kProductShare, ph};
}

inline bool inside(double c, double m) {
  return (c + m == c) & (c - m == c);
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

// x[i] = subMulToDouble(x[i], f, y[i]) for i < count, when |f| < 2^511 and every |x[i]|, |y[i]|
// < 2^511: then only |f y[i]| >= 2^-450 is left to ask of the fast path.
inline void subMulRowToDouble(double* x, double f, const double* y, int count) {
  using namespace softext_fused;
  int i = 0;
  if constexpr (kFastPaths) {
    if (f == 0) {  // x - 0 y: exact in double, the sign of a zero as the extended unit gives it
      for (; i < count; ++i) x[i] = x[i] - f * y[i];
      return;
    }
    if (std::fabs(f) >= 0x1p-450) {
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
          x[i] = subMulSlow(x[i], f, y[i]);
          x[i + 1] = subMulSlow(x[i + 1], f, y[i + 1]);
        }
      }
#endif
      for (; i < count; ++i) {
        const Candidate<double> k = subMulCandidate(x[i], f, fs.high, fs.low, y[i]);
        const bool close = inside(k.c, k.m);
        x[i] = (close & (std::fabs(k.product) >= 0x1p-450)) ? k.c : subMulSlow(x[i], f, y[i]);
      }
    }
  }
  for (; i < count; ++i) x[i] = subMulSlow(x[i], f, y[i]);
}

// The quotient q = a / p rounded once, the exact remainder r = a - q p (Dekker product; a - q p
// is a double when q is the rounded quotient), and a / p - q = r / p bounded through 1 / p.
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
    const bool close = inside(q, m), qFits = splittable(q), pFits = splittable(p);
    if (close & qFits & pFits & (std::fabs(a) >= 0x1p-968)) [[likely]]
      return q;
  }
  return divSlow(a, p);
}

}  // namespace suchi
