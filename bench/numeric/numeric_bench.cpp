// The five calculations at order 10 against LAPACK on the same data, and the cost of the store
// checks on their own. Every iteration copies fresh input, on both sides.
//
// The candidates of a comparison are timed in turns, a short batch each, round after round, on
// one processor, and the ratio is the median of the rounds' ratios: the load of the machine
// changes between rounds far more than within one.
#include <benchmark/benchmark.h>
#include <lapacke.h>
#include <sched.h>

#include <algorithm>
#include <cfenv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "numeric/arith.h"
#include "numeric/methods.h"

namespace {

using suchi::Ext;
using namespace suchi::num;

constexpr int kOrder = 10;
constexpr int kPool = 64;  // systems, taken in turn

// A diagonally dominant system, so that both iterations converge, row-major for the workspace
// and column-major for LAPACK.
struct System {
  double rows[kOrder][kOrder + 1];  // coefficients, then the right-hand side
  double columns[kOrder * kOrder];
  double rhs[kOrder];
};

const std::vector<System>& pool() {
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

// One iteration of each candidate, on system `next` of the pool. Each returns false when the
// calculation did not end normally, which would make its time meaningless.
bool runGaussJordan(int next) {
  Workspace& ws = workspace();
  loadSystem(ws, pool()[next % kPool]);
  return gaussJordan(ws) == Outcome::kDone;
}

bool runCompletePivoting(int next) {
  Workspace& ws = workspace();
  loadSystem(ws, pool()[next % kPool]);
  return completePivoting(ws) == Outcome::kDone;
}

bool runGaussSeidel(int next) {
  Workspace& ws = workspace();
  loadSystem(ws, pool()[next % kPool]);
  return gaussSeidel(ws) == Outcome::kDone;
}

bool runJacobi(int next) {
  Workspace& ws = workspace();
  loadSystem(ws, pool()[next % kPool]);
  return jacobi(ws) == Outcome::kDone;
}

bool runInversion(int next) {
  Workspace& ws = workspace();
  loadMatrix(ws, pool()[next % kPool]);
  return invert(ws) == InversionOutcome::kDone;
}

bool runDgesv(int next) {
  static double a[kOrder * kOrder], b[kOrder];
  static lapack_int pivots[kOrder];
  const System& s = pool()[next % kPool];
  std::copy(std::begin(s.columns), std::end(s.columns), a);
  std::copy(std::begin(s.rhs), std::end(s.rhs), b);
  return LAPACKE_dgesv_work(LAPACK_COL_MAJOR, kOrder, 1, a, kOrder, pivots, b, kOrder) == 0;
}

bool runDgetri(int next) {
  static double a[kOrder * kOrder];
  static lapack_int pivots[kOrder];
  // The work array is sized once by the query, outside the timing.
  static const std::vector<double> query = [] {
    double size = 0;
    LAPACKE_dgetri_work(LAPACK_COL_MAJOR, kOrder, a, kOrder, pivots, &size, -1);
    return std::vector<double>(static_cast<std::size_t>(size));
  }();
  static std::vector<double> work = query;
  const System& s = pool()[next % kPool];
  std::copy(std::begin(s.columns), std::end(s.columns), a);
  return LAPACKE_dgetrf_work(LAPACK_COL_MAJOR, kOrder, kOrder, a, kOrder, pivots) == 0 &&
         LAPACKE_dgetri_work(LAPACK_COL_MAJOR, kOrder, a, kOrder, pivots, work.data(),
                             static_cast<lapack_int>(work.size())) == 0;
}

// The update A(I,J) = A(I,J) - f A(K,J) over a 10 x 10 block, with the three ways of checking
// each store: none, by value (as the calculations do), and by the x87 status flags.
enum class Check { kNone, kValue, kFlags };

template <Check check>
bool runStores(int next) {
  static double block[kOrder][kOrder];
  const System& s = pool()[next % kPool];
  for (int i = 0; i < kOrder; ++i)
    for (int j = 0; j < kOrder; ++j) block[i][j] = s.rows[i][j];
  const double f = 0.7;
  Arith ar;
  for (int i = 1; i < kOrder; ++i) {
    for (int j = 0; j < kOrder; ++j) {
      const Ext value = block[i][j] - Ext{f} * block[0][j];
      if constexpr (check == Check::kNone) {
        block[i][j] = static_cast<double>(value);
      } else if constexpr (check == Check::kValue) {
        if (!ar.store(block[i][j], value)) return false;
      } else {
        std::feclearexcept(FE_ALL_EXCEPT);
        block[i][j] = static_cast<double>(value);
        if (std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW)) return false;
      }
    }
  }
  benchmark::ClobberMemory();
  return true;
}

struct Candidate {
  const char* name;
  bool (*run)(int);
};

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// Nanoseconds per iteration of one batch.
double timeBatch(const Candidate& c, int iterations) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < iterations; ++i) {
    if (!c.run(i)) {
      std::fprintf(stderr, "%s did not end normally\n", c.name);
      std::exit(1);
    }
    benchmark::ClobberMemory();
  }
  const std::chrono::duration<double, std::nano> elapsed = std::chrono::steady_clock::now() - start;
  return elapsed.count() / iterations;
}

struct Target {
  const char* what;
  double ratio, limit;
};
std::vector<Target>& targets() {
  static std::vector<Target> all;
  return all;
}

// Times `ours` against `peer` in alternating batches, the order of the two swapped every round
// so that neither always runs right after the other, and prints the medians and two ratios of
// ours to peer: the median of the rounds' ratios and the ratio of each side's fastest batch
// (what a quiet machine gives). A target, when given, is judged on the median ratio.
void compare(const Candidate& ours, const Candidate& peer, double target, int rounds) {
  constexpr int kBatch = 200;
  timeBatch(ours, kBatch);  // warm up both
  timeBatch(peer, kBatch);
  std::vector<double> oursTimes, peerTimes, ratios;
  for (int round = 0; round < rounds; ++round) {
    double a = 0, b = 0;
    if (round % 2 == 0) {
      a = timeBatch(ours, kBatch);
      b = timeBatch(peer, kBatch);
    } else {
      b = timeBatch(peer, kBatch);
      a = timeBatch(ours, kBatch);
    }
    oursTimes.push_back(a);
    peerTimes.push_back(b);
    ratios.push_back(a / b);
  }
  const double ratio = median(ratios);
  const double best = *std::min_element(oursTimes.begin(), oursTimes.end()) /
                      *std::min_element(peerTimes.begin(), peerTimes.end());
  std::printf("%-17s %7.0f ns   %-15s %7.0f ns   %-17s / %-15s median %5.2f  fastest %5.2f",
              ours.name, median(oursTimes), peer.name, median(peerTimes), ours.name, peer.name,
              ratio, best);
  if (target > 0) {
    std::printf("   target <= %.1f: %s", target, ratio <= target ? "met" : "NOT MET");
    targets().push_back({ours.name, ratio, target});
  }
  std::printf("\n");
}

// Runs the whole process on the processor it started on, so that both sides of a comparison
// see the same core and caches.
void pinToCurrentProcessor() {
  const int cpu = sched_getcpu();
  if (cpu < 0) return;
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  if (sched_setaffinity(0, sizeof set, &set) == 0) std::printf("Pinned to processor %d.\n", cpu);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 101;
  pinToCurrentProcessor();
  const Candidate dgesv{"dgesv", runDgesv}, dgetri{"dgetrf+dgetri", runDgetri};
  const Candidate unchecked{"unchecked stores", runStores<Check::kNone>};
  std::printf("Order %d, %d rounds of 200 iterations, fresh input each iteration.\n"
              "Times are medians per iteration; each ratio is ours / peer (below 1: ours is "
              "faster).\n",
              kOrder, rounds);
  compare(dgesv, dgesv, 0, rounds);  // the spread of the harness itself
  compare({"Gauss-Jordan", runGaussJordan}, dgesv, 1.5, rounds);
  compare({"complete pivoting", runCompletePivoting}, dgesv, 1.5, rounds);
  compare({"inversion", runInversion}, dgetri, 1.5, rounds);
  compare({"Gauss-Seidel", runGaussSeidel}, dgesv, 0, rounds);
  compare({"Jacobi", runJacobi}, dgesv, 0, rounds);
  compare({"value checks", runStores<Check::kValue>}, unchecked, 0, rounds);
  compare({"x87 flag checks", runStores<Check::kFlags>}, unchecked, 0, rounds);
  bool allMet = true;
  std::printf("\nTargets (median ratio):\n");
  for (const Target& t : targets()) {
    std::printf("  %-17s %5.2f <= %.1f  %s\n", t.what, t.ratio, t.limit,
                t.ratio <= t.limit ? "met" : "NOT MET");
    allMet = allMet && t.ratio <= t.limit;
  }
  std::printf("%s\n", allMet ? "All targets met." : "Some targets NOT MET.");
  return 0;
}
