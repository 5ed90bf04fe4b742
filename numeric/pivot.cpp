#include "numeric/pivot.h"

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

// The block is read two columns at a time, each pair from row k down, keeping for each of the
// two columns its largest magnitude so far and the first row where it was met (strictly
// greater replaces, as in the plain search). The columns' results are then taken in column
// order, again strictly greater: the same element as the plain scan, with no branch on the
// data. `Pairs` pairs are read side by side, so that their chains of comparisons overlap.
// The comparisons are those of doubles, so a NaN is passed over as it is there.
template <int Pairs>
void searchPairs(const Matrix& a, int k, int last, int column, Pivot& best) {
  const __m128d absMask = _mm_castsi128_pd(_mm_set1_epi64x(INT64_MAX));
  __m128d largest[Pairs];
  __m128i where[Pairs];
  for (int q = 0; q < Pairs; ++q) {
    largest[q] = _mm_set1_pd(-1);
    where[q] = _mm_setzero_si128();
  }
  __m128i rowIndex = _mm_set1_epi64x(k);
  const __m128i one = _mm_set1_epi64x(1);
  for (int row = k; row <= last; ++row) {
    for (int q = 0; q < Pairs; ++q) {
      const __m128d magnitude = _mm_and_pd(_mm_loadu_pd(&a[row][column + 2 * q]), absMask);
      const __m128i greater = _mm_castpd_si128(_mm_cmpgt_pd(magnitude, largest[q]));
      largest[q] = _mm_max_pd(magnitude, largest[q]);  // magnitude > largest ? magnitude : largest
      where[q] = _mm_or_si128(_mm_and_si128(greater, rowIndex), _mm_andnot_si128(greater, where[q]));
    }
    rowIndex = _mm_add_epi64(rowIndex, one);
  }
  alignas(16) double columnMax[2 * Pairs];
  alignas(16) std::int64_t columnRow[2 * Pairs];
  for (int q = 0; q < Pairs; ++q) {
    _mm_store_pd(columnMax + 2 * q, largest[q]);
    _mm_store_si128(reinterpret_cast<__m128i*>(columnRow + 2 * q), where[q]);
  }
  // A column left of k (the odd width's extra lane) is not looked at.
  for (int lane = column < k ? 1 : 0; lane < 2 * Pairs; ++lane) {
    // Masks rather than branches: which column wins is not predictable.
    const int larger = -static_cast<int>(columnMax[lane] > best.m);
    best.r = (static_cast<int>(columnRow[lane]) & larger) | (best.r & ~larger);
    best.c = ((column + lane) & larger) | (best.c & ~larger);
    best.m = _mm_cvtsd_f64(_mm_max_sd(_mm_set_sd(columnMax[lane]), _mm_set_sd(best.m)));
  }
}

}  // namespace

Pivot searchPivot(const Matrix& a, int k, int last) {
  // With an odd width the first pair starts one column left of k (k >= 1, so still inside the
  // row).
  const int width = last - k + 1;
  int column = k - (width & 1);
  int pairs = (width + 1) / 2;
  Pivot best{std::fabs(a[k][k]), k, k};
  for (; pairs >= 3; pairs -= 3, column += 6) searchPairs<3>(a, k, last, column, best);
  if (pairs == 2) searchPairs<2>(a, k, last, column, best);
  if (pairs == 1) searchPairs<1>(a, k, last, column, best);
  return best;
}
#else
Pivot searchPivot(const Matrix& a, int k, int last) { return searchPlain(a, k, last); }
#endif

}  // namespace suchi::num
