// The floor of the inversion, in a source of its own: it is compiled with the same loop
// alignment as the program's inversion (numeric/CMakeLists.txt), so that neither side gains
// from where its loops happen to fall.
#include "bench/numeric/floor.h"

namespace suchi::bench {

using X = long double;

bool floorInversion(Matrix& a, int n) {
  for (int k = 1; k <= n; ++k) {
    const double p = a[k][k];
    a[k][k] = 1;
    if (p == 0) return false;
    for (int j = 1; j <= n; ++j) a[k][j] = static_cast<double>(X{a[k][j]} / p);
    for (int i = 1; i <= n; ++i) {
      if (i == k) continue;
      const double f = a[i][k];
      a[i][k] = 0;
      for (int j = 1; j <= n; ++j) a[i][j] = static_cast<double>(a[i][j] - X{f} * a[k][j]);
    }
  }
  return true;
}

}  // namespace suchi::bench
