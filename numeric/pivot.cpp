#include "numeric/pivot.h"

#include <bit>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace suchi::num {

Pivot searchPlain(const Matrix& a, int k, int last) {
  Pivot best{std::fabs(a[k][k]), k, k};
  for (int column = k; column <= last; ++column) {
    for (int row = k; row <= last; ++row) {
      const double magnitude = std::fabs(a[row][column]);
      if (magnitude > best.m) best = {magnitude, row, column};
    }
  }
  return best;
}

#if defined(__SSE2__)
namespace {

constexpr int kMaxPairs = (kDim + 1) / 2;

// The largest magnitude of each of `Pairs` pairs of columns from `column` on, over rows k..last,
// the pairs side by side so that their chains of maxima overlap. A NaN is passed over, as the
// plain search's comparison passes over it: the maximum takes its second operand, the running
// one, when the first is a NaN.
template <int Pairs>
void columnMaxima(const Matrix& a, int k, int last, int column, __m128d* largest) {
  const __m128d absMask = _mm_castsi128_pd(_mm_set1_epi64x(INT64_MAX));
  __m128d high[Pairs];
  for (int q = 0; q < Pairs; ++q) high[q] = _mm_set1_pd(-1);
  for (int row = k; row <= last; ++row) {
    for (int q = 0; q < Pairs; ++q)
      high[q] = _mm_max_pd(_mm_and_pd(_mm_loadu_pd(&a[row][column + 2 * q]), absMask), high[q]);
  }
  for (int q = 0; q < Pairs; ++q) largest[q] = high[q];
}

}  // namespace

// The element the plain search keeps is the first, in its order, of those whose magnitude is
// the largest of the block: A(K,K) itself when that is it, as it comes first. So the block is
// read once for the largest magnitude of each column, two columns at a time (columnMaxima); the
// first column whose largest is the largest of all holds the element, and that column alone is
// read again, from row K down, for the first row that holds it.
Pivot searchPivot(const Matrix& a, int k, int last) {
  const double start = std::fabs(a[k][k]);
  if (start != start) return {start, k, k};  // nothing is greater than a NaN
  // With an odd width the first pair starts one column left of k (k >= 1, so still inside the
  // row); that column's lane is then set below anything found.
  const int width = last - k + 1;
  const int first = k - (width & 1);
  const int pairs = (width + 1) / 2;
  __m128d largest[kMaxPairs];
  int q = 0;
  for (; pairs - q >= 4; q += 4) columnMaxima<4>(a, k, last, first + 2 * q, largest + q);
  if (pairs - q == 3) columnMaxima<3>(a, k, last, first + 2 * q, largest + q);
  if (pairs - q == 2) columnMaxima<2>(a, k, last, first + 2 * q, largest + q);
  if (pairs - q == 1) columnMaxima<1>(a, k, last, first + 2 * q, largest + q);
  if (first < k) largest[0] = _mm_move_sd(largest[0], _mm_set1_pd(-1));

  __m128d top = largest[0];
  for (q = 1; q < pairs; ++q) top = _mm_max_pd(top, largest[q]);
  top = _mm_max_pd(top, _mm_unpackhi_pd(top, top));
  const __m128d m = _mm_unpacklo_pd(top, top);  // >= |A(K,K)| >= 0, held by column K or later
  unsigned holders = 0;
  for (q = 0; q < pairs; ++q)
    holders |= static_cast<unsigned>(_mm_movemask_pd(_mm_cmpeq_pd(largest[q], m))) << (2 * q);
  const int column = first + std::countr_zero(holders);

  // The column holds the magnitude, so the search ends by row `last` at the latest. A search
  // that stops at the first hit ends where the processor cannot predict, but it lets the
  // processor run on into the exchange before the row is known, where a pass over the whole
  // column as a bit mask held it back: of the two, this was the faster.
  const double largestMagnitude = _mm_cvtsd_f64(m);
  int row = k;
  while (row < last && std::fabs(a[row][column]) != largestMagnitude) ++row;
  return {largestMagnitude, row, column};
}
#else
Pivot searchPivot(const Matrix& a, int k, int last) {
  return searchPlain(a, k, last);
}
#endif

}  // namespace suchi::num
