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

// `Pairs` pairs of columns from `column` on, side by side so that their chains of comparisons
// overlap, each from row k down: for each column its largest magnitude and the first row where
// it was met (strictly greater replaces, as in the plain search). The comparisons are those of
// doubles, so a NaN is passed over as it is there.
template <int Pairs>
void scanPairs(const Matrix& a, int k, int last, int column, __m128d* largest, __m128i* where) {
  const __m128d absMask = _mm_castsi128_pd(_mm_set1_epi64x(INT64_MAX));
  __m128d high[Pairs];
  __m128i at[Pairs];
  for (int q = 0; q < Pairs; ++q) {
    high[q] = _mm_set1_pd(-1);
    at[q] = _mm_setzero_si128();
  }
  __m128i rowIndex = _mm_set1_epi64x(k);
  const __m128i one = _mm_set1_epi64x(1);
  for (int row = k; row <= last; ++row) {
    for (int q = 0; q < Pairs; ++q) {
      const __m128d magnitude = _mm_and_pd(_mm_loadu_pd(&a[row][column + 2 * q]), absMask);
      const __m128i greater = _mm_castpd_si128(_mm_cmpgt_pd(magnitude, high[q]));
      high[q] = _mm_max_pd(magnitude, high[q]);  // magnitude > high ? magnitude : high
      at[q] = _mm_or_si128(_mm_and_si128(greater, rowIndex), _mm_andnot_si128(greater, at[q]));
    }
    rowIndex = _mm_add_epi64(rowIndex, one);
  }
  for (int q = 0; q < Pairs; ++q) {
    largest[q] = high[q];
    where[q] = at[q];
  }
}

}  // namespace

// The block is read two columns at a time (scanPairs). Of the columns' largest magnitudes the
// plain scan keeps the first, in column order, that equals the largest of all: A(K,K) itself
// when that is it, as it comes first in column K. So the largest of all is found first, then the
// first column that holds it, without a branch on the data.
Pivot searchPivot(const Matrix& a, int k, int last) {
  const double start = std::fabs(a[k][k]);
  if (start != start) return {start, k, k};  // nothing is greater than a NaN
  // With an odd width the first pair starts one column left of k (k >= 1, so still inside the
  // row); that column's lane is then set below anything found.
  const int width = last - k + 1;
  const int first = k - (width & 1);
  const int pairs = (width + 1) / 2;
  __m128d largest[kMaxPairs];
  __m128i where[kMaxPairs];
  int q = 0;
  for (; pairs - q >= 3; q += 3) scanPairs<3>(a, k, last, first + 2 * q, largest + q, where + q);
  if (pairs - q == 2) scanPairs<2>(a, k, last, first + 2 * q, largest + q, where + q);
  if (pairs - q == 1) scanPairs<1>(a, k, last, first + 2 * q, largest + q, where + q);
  if (first < k) largest[0] = _mm_move_sd(largest[0], _mm_set1_pd(-1));

  __m128d top = largest[0];
  for (q = 1; q < pairs; ++q) top = _mm_max_pd(top, largest[q]);
  top = _mm_max_pd(top, _mm_unpackhi_pd(top, top));
  const __m128d m = _mm_unpacklo_pd(top, top);  // >= |A(K,K)| >= 0, held by column K or later
  unsigned holders = 0;
  for (q = 0; q < pairs; ++q)
    holders |= static_cast<unsigned>(_mm_movemask_pd(_mm_cmpeq_pd(largest[q], m))) << (2 * q);
  const int lane = std::countr_zero(holders);
  alignas(16) std::int64_t rows[2 * kMaxPairs];
  for (q = 0; q < pairs; ++q) _mm_store_si128(reinterpret_cast<__m128i*>(rows + 2 * q), where[q]);
  return {_mm_cvtsd_f64(m), static_cast<int>(rows[lane]), first + lane};
}
#else
Pivot searchPivot(const Matrix& a, int k, int last) {
  return searchPlain(a, k, last);
}
#endif

}  // namespace suchi::num
