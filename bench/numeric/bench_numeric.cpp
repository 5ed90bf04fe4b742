// The five calculations at order 10 against their floor (the same loops with no checks,
// bench/numeric/floor.h), against Eigen's fixed-size 10 x 10 decompositions and against LAPACK,
// on the same data. Every iteration copies fresh input, on every side.
//
// Before anything is timed, every system of the pool is computed by each side and compared: the
// floor must give the program's workspace bit for bit; Eigen and LAPACK compute the same
// solution or inverse by other means (a pivoted LU with other roundings), so theirs must agree
// with the program's to a relative difference printed with the figure.
#include <lapacke.h>

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "bench/common/compare.h"
#include "bench/common/systems.h"
#include "bench/numeric/floor.h"
#include "numeric/methods.h"

extern "C" {
// LAPACK's LU with complete pivoting and its solve; LAPACKE has no wrapper for them.
void dgetc2_(const int* n, double* a, const int* lda, int* ipiv, int* jpiv, int* info);
void dgesc2_(const int* n, const double* a, const int* lda, double* rhs, const int* ipiv,
             const int* jpiv, double* scale);
}

namespace {

using namespace suchi::num;
using suchi::bench::kOrder;
using suchi::bench::kPool;
using suchi::bench::pool;
using suchi::bench::Side;
using suchi::bench::System;

using Matrix10 = Eigen::Matrix<double, kOrder, kOrder>;
using Vector10 = Eigen::Matrix<double, kOrder, 1>;

const System& systemAt(int next) {
  return pool()[static_cast<unsigned>(next) % kPool];
}

void loadSystem(Workspace& ws, const System& s) {
  ws.n = kOrder;
  ws.nc = kOrder + 1;
  for (int i = 0; i < kOrder; ++i)
    for (int j = 0; j <= kOrder; ++j) ws.a[i + 1][j + 1] = s.rows[i][j];
}

void loadMatrix(Workspace& ws, const System& s) {
  ws.nc = kOrder;
  for (int i = 0; i < kOrder; ++i)
    for (int j = 0; j < kOrder; ++j) ws.a[i + 1][j + 1] = s.rows[i][j];
}

// The program.
bool runGaussJordan(int next) {
  Workspace& ws = workspace();
  loadSystem(ws, systemAt(next));
  return gaussJordan(ws) == Outcome::kDone;
}
bool runCompletePivoting(int next) {
  Workspace& ws = workspace();
  loadSystem(ws, systemAt(next));
  return completePivoting(ws) == Outcome::kDone;
}
bool runGaussSeidel(int next) {
  Workspace& ws = workspace();
  loadSystem(ws, systemAt(next));
  return gaussSeidel(ws) == Outcome::kDone;
}
bool runJacobi(int next) {
  Workspace& ws = workspace();
  loadSystem(ws, systemAt(next));
  return jacobi(ws) == Outcome::kDone;
}
bool runInversion(int next) {
  Workspace& ws = workspace();
  loadMatrix(ws, systemAt(next));
  return invert(ws) == InversionOutcome::kDone;
}

// The floors, on a workspace of their own.
Workspace& floorSpace() {
  static Workspace ws;
  return ws;
}
bool floorGaussJordan(int next) {
  Workspace& ws = floorSpace();
  loadSystem(ws, systemAt(next));
  return suchi::bench::floorGaussJordan(ws.a, kOrder);
}
bool floorCompletePivoting(int next) {
  Workspace& ws = floorSpace();
  loadSystem(ws, systemAt(next));
  return suchi::bench::floorCompletePivoting(ws.a, ws.ip, kOrder);
}
bool floorGaussSeidel(int next) {
  Workspace& ws = floorSpace();
  loadSystem(ws, systemAt(next));
  return suchi::bench::floorGaussSeidel(ws.a, ws.x, ws.d, kOrder);
}
bool floorJacobi(int next) {
  Workspace& ws = floorSpace();
  loadSystem(ws, systemAt(next));
  return suchi::bench::floorJacobi(ws.a, ws.x, ws.d, kOrder);
}
bool floorInversion(int next) {
  Workspace& ws = floorSpace();
  loadMatrix(ws, systemAt(next));
  return suchi::bench::floorInversion(ws.a, kOrder);
}

// Eigen, fixed size. The results are kept for the comparison.
Vector10 eigenSolution;
Matrix10 eigenInverse;
bool runPartialPivLU(int next) {
  const System& s = systemAt(next);
  const Matrix10 a = Eigen::Map<const Matrix10>(s.columns);
  eigenSolution = Eigen::PartialPivLU<Matrix10>(a).solve(Eigen::Map<const Vector10>(s.rhs));
  return true;
}
bool runFullPivLU(int next) {
  const System& s = systemAt(next);
  const Matrix10 a = Eigen::Map<const Matrix10>(s.columns);
  eigenSolution = Eigen::FullPivLU<Matrix10>(a).solve(Eigen::Map<const Vector10>(s.rhs));
  return true;
}
bool runEigenInverse(int next) {
  const System& s = systemAt(next);
  const Matrix10 a = Eigen::Map<const Matrix10>(s.columns);
  eigenInverse = a.inverse();
  return true;
}

// LAPACK (reference LAPACK through LAPACKE, or its Fortran entry points).
double lapackA[kOrder * kOrder], lapackB[kOrder];
bool runDgesv(int next) {
  static lapack_int pivots[kOrder];
  const System& s = systemAt(next);
  std::copy(std::begin(s.columns), std::end(s.columns), lapackA);
  std::copy(std::begin(s.rhs), std::end(s.rhs), lapackB);
  return LAPACKE_dgesv_work(LAPACK_COL_MAJOR, kOrder, 1, lapackA, kOrder, pivots, lapackB,
                            kOrder) == 0;
}
bool runDgetc2(int next) {
  static int rows[kOrder], columns[kOrder];
  const System& s = systemAt(next);
  std::copy(std::begin(s.columns), std::end(s.columns), lapackA);
  std::copy(std::begin(s.rhs), std::end(s.rhs), lapackB);
  const int n = kOrder;
  int info = 0;
  double scale = 1;
  dgetc2_(&n, lapackA, &n, rows, columns, &info);
  dgesc2_(&n, lapackA, &n, lapackB, rows, columns, &scale);
  return info == 0 && scale == 1;
}
bool runDgetri(int next) {
  static lapack_int pivots[kOrder];
  // The work array is sized once by the query, outside the timing.
  static std::vector<double> work = [] {
    double size = 0;
    LAPACKE_dgetri_work(LAPACK_COL_MAJOR, kOrder, lapackA, kOrder, pivots, &size, -1);
    return std::vector<double>(static_cast<std::size_t>(size));
  }();
  const System& s = systemAt(next);
  std::copy(std::begin(s.columns), std::end(s.columns), lapackA);
  return LAPACKE_dgetrf_work(LAPACK_COL_MAJOR, kOrder, kOrder, lapackA, kOrder, pivots) == 0 &&
         LAPACKE_dgetri_work(LAPACK_COL_MAJOR, kOrder, lapackA, kOrder, pivots, work.data(),
                             static_cast<lapack_int>(work.size())) == 0;
}

[[noreturn]] void fail(const char* what, int system) {
  std::fprintf(stderr, "%s: system %d differs; the comparison would be meaningless\n", what,
               system);
  std::exit(1);
}

// The program against its floor on every system of the pool: the whole workspace the two
// calculations use, bit for bit.
void checkFloor(const char* what, bool (*ours)(int), bool (*floor)(int)) {
  for (int s = 0; s < kPool; ++s) {
    if (!ours(s) || !floor(s)) fail(what, s);
    const Workspace &a = workspace(), &b = floorSpace();
    if (std::memcmp(&a.a, &b.a, sizeof a.a) != 0 || std::memcmp(&a.ip, &b.ip, sizeof a.ip) != 0 ||
        std::memcmp(&a.x, &b.x, sizeof a.x) != 0 || std::memcmp(&a.d, &b.d, sizeof a.d) != 0)
      fail(what, s);
  }
  std::printf("%s: the program and its floor agree bit for bit on all %d systems.\n", what, kPool);
}

double relativeDifference(double ours, double theirs, double scale) {
  return std::fabs(ours - theirs) / std::max(scale, 1e-300);
}

// The solution in column NC against a peer's, on every system: the largest difference relative
// to the largest unknown. The peers round differently, so the difference is a few units in the
// last place; more would mean a different calculation.
void checkSolution(const char* what, bool (*ours)(int), bool (*peer)(int),
                   const double* peerResult) {
  double worst = 0;
  for (int s = 0; s < kPool; ++s) {
    if (!ours(s) || !peer(s)) fail(what, s);
    const Workspace& ws = workspace();
    double scale = 0;
    for (int i = 0; i < kOrder; ++i) scale = std::max(scale, std::fabs(ws.a[i + 1][kOrder + 1]));
    for (int i = 0; i < kOrder; ++i)
      worst = std::max(worst, relativeDifference(ws.a[i + 1][kOrder + 1], peerResult[i], scale));
  }
  if (!(worst < 1e-6)) fail(what, -1);
  std::printf("%s: the solutions agree to %.1e relative on all %d systems.\n", what, worst, kPool);
}

// The inverse against a peer's, column-major there.
void checkInverse(const char* what, bool (*peer)(int), const double* peerResult) {
  double worst = 0;
  for (int s = 0; s < kPool; ++s) {
    if (!runInversion(s) || !peer(s)) fail(what, s);
    const Workspace& ws = workspace();
    double scale = 0;
    for (int i = 0; i < kOrder; ++i)
      for (int j = 0; j < kOrder; ++j) scale = std::max(scale, std::fabs(ws.a[i + 1][j + 1]));
    for (int i = 0; i < kOrder; ++i)
      for (int j = 0; j < kOrder; ++j)
        worst = std::max(worst,
                         relativeDifference(ws.a[i + 1][j + 1], peerResult[j * kOrder + i], scale));
  }
  if (!(worst < 1e-6)) fail(what, -1);
  std::printf("%s: the inverses agree to %.1e relative on all %d systems.\n", what, worst, kPool);
}

}  // namespace

// For instruction counts under callgrind ("count"): each side once per system of the pool, in
// a function of its own, with no checks and no timing.
#define COUNTED(side)                        \
  [[gnu::noinline]] void count_##side() {    \
    for (int s = 0; s < kPool; ++s) side(s); \
  }
namespace {
// One side a line: the macro ends in a brace, which the formatter does not see.
// clang-format off
COUNTED(runGaussJordan)
COUNTED(floorGaussJordan)
COUNTED(runCompletePivoting)
COUNTED(floorCompletePivoting)
COUNTED(runInversion)
COUNTED(floorInversion)
COUNTED(runGaussSeidel)
COUNTED(floorGaussSeidel)
COUNTED(runJacobi)
COUNTED(floorJacobi)
COUNTED(runPartialPivLU)
COUNTED(runFullPivLU)
COUNTED(runEigenInverse)
// clang-format on
}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "count") == 0) {
    // Each side once before, to build the pool and bind the library calls.
    for (auto warm : {runGaussJordan, floorGaussJordan, runCompletePivoting, floorCompletePivoting,
                      runInversion, floorInversion, runGaussSeidel, floorGaussSeidel, runJacobi,
                      floorJacobi, runPartialPivLU, runFullPivLU, runEigenInverse})
      warm(0);
    count_runGaussJordan(), count_floorGaussJordan(), count_runCompletePivoting();
    count_floorCompletePivoting(), count_runInversion(), count_floorInversion();
    count_runGaussSeidel(), count_floorGaussSeidel(), count_runJacobi(), count_floorJacobi();
    count_runPartialPivLU(), count_runFullPivLU(), count_runEigenInverse();
    return 0;
  }
  const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 51;
  constexpr int kBatch = 500;
  suchi::bench::pinToCurrentProcessor();

  checkFloor("Gauss-Jordan", runGaussJordan, floorGaussJordan);
  checkFloor("complete pivoting", runCompletePivoting, floorCompletePivoting);
  checkFloor("inversion", runInversion, floorInversion);
  checkFloor("Gauss-Seidel", runGaussSeidel, floorGaussSeidel);
  checkFloor("Jacobi", runJacobi, floorJacobi);
  checkSolution("Gauss-Jordan / PartialPivLU", runGaussJordan, runPartialPivLU,
                eigenSolution.data());
  checkSolution("complete pivoting / FullPivLU", runCompletePivoting, runFullPivLU,
                eigenSolution.data());
  checkSolution("Gauss-Jordan / dgesv", runGaussJordan, runDgesv, lapackB);
  checkSolution("complete pivoting / dgetc2", runCompletePivoting, runDgetc2, lapackB);
  checkSolution("Gauss-Seidel / dgesv", runGaussSeidel, runDgesv, lapackB);
  checkSolution("Jacobi / dgesv", runJacobi, runDgesv, lapackB);
  checkInverse("inversion / inverse()", runEigenInverse, eigenInverse.data());
  checkInverse("inversion / dgetri", runDgetri, lapackA);

  std::printf(
      "\nOrder %d, %d rounds of %d iterations, fresh input each iteration; "
      "ratio = ours / peer per round.\n",
      kOrder, rounds, kBatch);
  const Side gj{"Gauss-Jordan", runGaussJordan}, cp{"complete pivoting", runCompletePivoting};
  const Side inv{"inversion", runInversion}, gs{"Gauss-Seidel", runGaussSeidel},
      jac{"Jacobi", runJacobi};
  auto compare = [&](const Side& ours, const Side& peer, double target) {
    suchi::bench::compare(ours, peer, target, rounds, kBatch);
  };
  compare({"dgesv", runDgesv}, {"dgesv", runDgesv}, 0);  // the spread of the harness itself
  compare(gj, {"floor", floorGaussJordan}, 1.2);
  compare(cp, {"floor", floorCompletePivoting}, 1.2);
  compare(inv, {"floor", floorInversion}, 1.2);
  compare(gs, {"floor", floorGaussSeidel}, 1.5);
  compare(jac, {"floor", floorJacobi}, 1.5);
  compare(gj, {"Eigen PartialPivLU", runPartialPivLU}, 0);
  compare(cp, {"Eigen FullPivLU", runFullPivLU}, 0);
  compare(inv, {"Eigen inverse()", runEigenInverse}, 0);
  compare(gj, {"LAPACK dgesv", runDgesv}, 0);
  compare(cp, {"LAPACK dgetc2+dgesc2", runDgetc2}, 0);
  compare(inv, {"LAPACK dgetrf+dgetri", runDgetri}, 0);
  const bool met = suchi::bench::printTable();
  std::printf("%s\n", met ? "All targets met." : "Some targets NOT MET.");
  return 0;
}
