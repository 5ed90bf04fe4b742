// The order-10 systems that the benchmarks of the calculations and of the software type share:
// diagonally dominant, so that both iterations converge.
#pragma once

#include <cmath>
#include <random>
#include <vector>

namespace suchi::bench {

constexpr int kOrder = 10;
constexpr int kPool = 64;  // systems, taken in turn

// A system row-major for the workspace and column-major for LAPACK and Eigen.
struct System {
  double rows[kOrder][kOrder + 1];  // coefficients, then the right-hand side
  double columns[kOrder * kOrder];
  double rhs[kOrder];
};

inline const std::vector<System>& pool() {
  static const std::vector<System> systems = [] {
    std::mt19937_64 random(20261220);
    std::uniform_real_distribution<double> offDiagonal(-1, 1), margin(1, 2);
    std::vector<System> all(kPool);
    for (System& s : all) {
      for (int i = 0; i < kOrder; ++i) {
        double sum = 0;
        for (int j = 0; j < kOrder; ++j) {
          if (j == i) continue;
          s.rows[i][j] = offDiagonal(random);
          sum += std::fabs(s.rows[i][j]);
        }
        s.rows[i][i] = sum + margin(random);
        s.rows[i][kOrder] = offDiagonal(random) * 10;
      }
      for (int i = 0; i < kOrder; ++i) {
        for (int j = 0; j < kOrder; ++j) s.columns[j * kOrder + i] = s.rows[i][j];
        s.rhs[i] = s.rows[i][kOrder];
      }
    }
    return all;
  }();
  return systems;
}

}  // namespace suchi::bench
