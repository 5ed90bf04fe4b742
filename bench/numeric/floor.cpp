/*
 * Solves linear systems in place on 1-based arrays, either by elimination through eliminate or by
 * repeated correction through iterate. On success the solution replaces the right-hand side in
 * column n + 1. A false return can leave the arrays partly worked.
 */
#include "bench/numeric/floor.h"

#include <cmath>
#include <utility>

namespace suchi::bench {
namespace {

using X = long double;

// Divides row k by p and eliminates column k from every other row, columns from..last.
inline void eliminate(Matrix& a, int n, int k, int from, int last) {
  const double p = a[k][k];
  for (int j = from; j <= last; ++j) a[k][j] = static_cast<double>(X{a[k][j]} / p);
  for (int i = 1; i <= n; ++i) {
    if (i == k) continue;
    const double f = a[i][k];
    for (int j = from; j <= last; ++j) a[i][j] = static_cast<double>(a[i][j] - X{f} * a[k][j]);
  }
}

bool iterate(Matrix& a, Vector& x, Vector& d, int n, double eps, int sweeps, bool atOnce) {
  const int nc = n + 1;
  for (int m = 1; m <= n; ++m) x[m] = 0;
  for (int k = 1; k <= sweeps; ++k) {
    for (int i = 1; i <= n; ++i) {
      // The inner loop includes j == i, so s is the row's full residual and d[i] a correction to
      // x[i], not its new value.
      double s = a[i][nc];
      for (int j = 1; j <= n; ++j) s = static_cast<double>(s - X{a[i][j]} * x[j]);
      d[i] = static_cast<double>(X{s} / a[i][i]);
      // Updating here lets later rows of the same sweep use the new x[i]; otherwise every row sees
      // the previous sweep's values.
      if (atOnce) x[i] = static_cast<double>(X{x[i]} + d[i]);
    }
    if (!atOnce)
      for (int l = 1; l <= n; ++l) x[l] = static_cast<double>(X{x[l]} + d[l]);
    bool converged = true;
    for (int l = 1; l <= n && converged; ++l) converged = !(std::fabs(d[l]) > eps);
    if (converged) {
      for (int i = 1; i <= n; ++i) a[i][nc] = x[i];
      return true;
    }
  }
  return false;
}

}  // namespace

bool floorGaussJordan(Matrix& a, int n) {
  for (int k = 1; k <= n; ++k) {
    // Rows are never exchanged, so a solvable system such as 0 1 / 1 0 also ends here.
    if (a[k][k] == 0) return false;
    eliminate(a, n, k, k + 1, n + 1);
  }
  return true;
}

bool floorCompletePivoting(Matrix& a, Vector& ip, int n) {
  const int nc = n + 1;
  for (int p = 1; p <= n; ++p) ip[p] = p;
  for (int k = 1; k <= n; ++k) {
    double m = std::fabs(a[k][k]);
    int r = k, c = k;
    // The strict comparison keeps the first of equal magnitudes, column by column, so scan order
    // decides ties and thereby the rounding.
    for (int j = k; j <= n; ++j)
      for (int i = k; i <= n; ++i)
        if (std::fabs(a[i][j]) > m) {
          m = std::fabs(a[i][j]);
          r = i;
          c = j;
        }
    if (m < 1e-6) return false;
    if (r != k)
      for (int j = k; j <= nc; ++j) std::swap(a[k][j], a[r][j]);
    if (c != k) {
      // Rows above k still hold live coefficients in these columns, so the swap covers every row.
      for (int i = 1; i <= n; ++i) std::swap(a[i][k], a[i][c]);
      std::swap(ip[k], ip[c]);
    }
    eliminate(a, n, k, k + 1, nc);
  }
  // ip[i] is the original column of the unknown now at i. Column n, no longer needed, takes the
  // reordered values so none is overwritten before it is moved: with ip = 2, 1, row 1's result
  // goes to row 2.
  for (int i = 1; i <= n; ++i) a[static_cast<int>(ip[i])][n] = a[i][nc];
  for (int i = 1; i <= n; ++i) a[i][nc] = a[i][n];
  return true;
}

bool floorGaussSeidel(Matrix& a, Vector& x, Vector& d, int n) {
  // The float constant widened to double differs slightly from the double 1e-6, which can change
  // the sweep that stops.
  return iterate(a, x, d, n, static_cast<double>(1e-6f), 100, true);
}

bool floorJacobi(Matrix& a, Vector& x, Vector& d, int n) {
  return iterate(a, x, d, n, 1e-6, 150, false);
}

}  // namespace suchi::bench
