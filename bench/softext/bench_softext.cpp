// The software extended type against the native long double, in the same run: the program's
// five calculations of order 10 and its two conversions, each built once per type (the twins of
// cmake/SoftTwin.cmake), on the systems and the three mixes of the calculation and conversion
// benchmarks, and the raw operations. Before anything is timed, every system and every text is
// worked by both types and must give the same results bit for bit, or the times would compare
// different work. The sides take turns round after round (bench/common/compare.h); each round
// gives one ratio soft / native, printed as min, median and max.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/common/compare.h"
#include "bench/common/mixes.h"
#include "bench/common/systems.h"
#include "bench/softext/kernels.h"  // suchi::softbench, native
#define suchi suchi_soft
#include "bench/softext/kernels.h"  // suchi_soft::softbench, software  // NOLINT: a second time
#undef suchi

#ifndef SUCHI_SOFT_TWIN_FLAGS
#define SUCHI_SOFT_TWIN_FLAGS "(not recorded)"
#endif

namespace {

namespace native = suchi::softbench;
namespace soft = suchi_soft::softbench;
using suchi::bench::kPool;
using suchi::bench::Side;

// The systems of the pool in rows of 11, one after another.
const std::vector<double>& systems() {
  static const std::vector<double> all = [] {
    std::vector<double> rows;
    for (const suchi::bench::System& s : suchi::bench::pool())
      rows.insert(rows.end(), &s.rows[0][0], &s.rows[0][0] + 110);
    return rows;
  }();
  return all;
}

const double* systemAt(int next) {
  return systems().data() + static_cast<std::size_t>(static_cast<unsigned>(next) % kPool) * 110;
}

const std::vector<suchi::bench::Mix>& mixes() {
  static const std::vector<suchi::bench::Mix> all = suchi::bench::allMixes();
  return all;
}

// The values of each mix's texts, which NUMTEXT shows (the two types read them alike).
const std::vector<std::vector<double>>& mixValues() {
  static const std::vector<std::vector<double>> all = [] {
    std::vector<std::vector<double>> values;
    for (const suchi::bench::Mix& mix : mixes()) {
      values.emplace_back(mix.entries.size());
      native::numvalueEach(mix.entries.data(), mix.entries.size(), values.back().data());
    }
    return values;
  }();
  return all;
}

// One iteration of each side: a calculation of the next system of the pool, a conversion of the
// next text or value of a mix.
template <bool kSoft, int kMethod>
bool calculation(int next) {
  return (kSoft ? soft::calculate : native::calculate)(systemAt(next), kMethod);
}

double sink = 0;  // keeps the conversions' results alive

template <bool kSoft, int kMix>
bool reading(int next) {
  const std::vector<std::string>& texts = mixes()[kMix].entries;
  sink += (kSoft ? soft::numvalue : native::numvalue)(texts[next % texts.size()]);
  return true;
}

template <bool kSoft, int kMix>
bool showing(int next) {
  const std::vector<double>& values = mixValues()[kMix];
  sink +=
      static_cast<double>((kSoft ? soft::numtext : native::numtext)(values[next % values.size()]));
  return true;
}

// The raw operations over widened doubles of ordinary magnitudes, kCount at a time.
constexpr std::size_t kCount = 1024;
struct Operands {
  std::vector<double> a, b, out;
  Operands() : a(kCount), b(kCount), out(kCount) {
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-8, 8);
    for (std::size_t i = 0; i < kCount; ++i) {
      a[i] = mantissa(rng) * std::pow(10.0, exponent(rng)) * (rng() & 1 ? 1 : -1);
      b[i] = mantissa(rng) * std::pow(10.0, exponent(rng));
    }
  }
};
Operands& operands() {
  static Operands o;
  return o;
}

using Binary = double (*)(const double*, const double*, double*, std::size_t);
template <Binary kOp>
bool binary(int) {
  Operands& o = operands();
  sink += kOp(o.a.data(), o.b.data(), o.out.data(), kCount);
  return true;
}
template <bool kSoft>
bool update(int) {
  Operands& o = operands();
  sink += (kSoft ? soft::updateAll : native::updateAll)(o.a.data(), o.b.data(), 0.3, o.out.data(),
                                                        kCount);
  return true;
}

// The raw operations give the same bits with both types.
bool sameOperations() {
  Operands& o = operands();
  std::vector<double> a(kCount), b(kCount);
  const std::pair<Binary, Binary> pairs[] = {{native::addAll, soft::addAll},
                                             {native::mulAll, soft::mulAll},
                                             {native::divAll, soft::divAll}};
  for (const auto& [x, y] : pairs) {
    x(o.a.data(), o.b.data(), a.data(), kCount);
    y(o.a.data(), o.b.data(), b.data(), kCount);
    if (std::memcmp(a.data(), b.data(), kCount * sizeof(double)) != 0) return false;
  }
  native::updateAll(o.a.data(), o.b.data(), 0.3, a.data(), kCount);
  soft::updateAll(o.a.data(), o.b.data(), 0.3, b.data(), kCount);
  return std::memcmp(a.data(), b.data(), kCount * sizeof(double)) == 0;
}

struct Pair {
  const char* name;
  bool (*native)(int);
  bool (*soft)(int);
  double target;
  int batch;
};

// Target for the calculations; the rest are shown for where the time goes.
constexpr double kCalculationTarget = 2.0;

// The calculations first, in the order of their method numbers from 7: the check of results
// names a calculation by its entry.
const Pair kPairs[] = {
    {"Gauss-Jordan", calculation<false, 7>, calculation<true, 7>, kCalculationTarget, 500},
    {"complete pivoting", calculation<false, 8>, calculation<true, 8>, kCalculationTarget, 500},
    {"Gauss-Seidel", calculation<false, 9>, calculation<true, 9>, kCalculationTarget, 200},
    {"Jacobi", calculation<false, 10>, calculation<true, 10>, kCalculationTarget, 200},
    {"inversion", calculation<false, 11>, calculation<true, 11>, kCalculationTarget, 500},
    {"NUMVALUE short entries", reading<false, 0>, reading<true, 0>, 0, 4096},
    {"NUMVALUE long decimals", reading<false, 1>, reading<true, 1>, 0, 4096},
    {"NUMVALUE random doubles", reading<false, 2>, reading<true, 2>, 0, 4096},
    {"NUMTEXT short entries", showing<false, 0>, showing<true, 0>, 0, 4096},
    {"NUMTEXT long decimals", showing<false, 1>, showing<true, 1>, 0, 4096},
    {"NUMTEXT random doubles", showing<false, 2>, showing<true, 2>, 0, 4096},
    {"add", binary<native::addAll>, binary<soft::addAll>, 0, 20},
    {"multiply", binary<native::mulAll>, binary<soft::mulAll>, 0, 20},
    {"divide", binary<native::divAll>, binary<soft::divAll>, 0, 20},
    {"update a - f b", update<false>, update<true>, 0, 20},
};

// The two types on the same inputs as the benchmarks of the conversions and the calculations:
// every result must be the same, bit for bit.
bool sameResults() {
  std::size_t texts = 0, calculations = 0;
  for (std::size_t m = 0; m < mixes().size(); ++m) {
    const suchi::bench::Mix& mix = mixes()[m];
    const std::size_t n = mix.entries.size();
    std::vector<double> b(n);
    soft::numvalueEach(mix.entries.data(), n, b.data());
    const std::vector<double>& a = mixValues()[m];
    std::vector<std::string> ta(n), tb(n);
    native::numtextEach(a.data(), n, ta.data());
    soft::numtextEach(a.data(), n, tb.data());
    for (std::size_t i = 0; i < n; ++i) {
      if (std::memcmp(&a[i], &b[i], sizeof a[i]) != 0 || ta[i] != tb[i]) {
        std::fprintf(stderr, "%s: \"%s\" is read or shown differently by the two types\n", mix.name,
                     mix.entries[i].c_str());
        return false;
      }
    }
    texts += n;
  }
  for (int s = 0; s < kPool; ++s) {
    for (int method = 7; method <= native::kInversion; ++method) {
      double a[121], b[121];
      native::calculate10(systemAt(s), method, a);
      soft::calculate10(systemAt(s), method, b);
      if (std::memcmp(a, b, sizeof a) != 0) {
        std::fprintf(stderr, "%s: the two types calculate system %d differently\n",
                     kPairs[method - 7].name, s);
        return false;
      }
      ++calculations;
    }
  }
  if (!sameOperations()) {
    std::fprintf(stderr, "the raw operations differ between the two types\n");
    return false;
  }
  std::printf(
      "The two types agree bit for bit on %zu texts read and shown, %zu calculations of order "
      "10 (the benchmarks' mixes and systems) and %zu operands of each raw operation.\n",
      texts, calculations, kCount);
  return true;
}

}  // namespace

// For instruction counts under callgrind ("count"): each calculation once per system of the
// pool with each type, in a function of its own.
#define COUNTED(name, method)                                      \
  [[gnu::noinline]] void count_native##name() {                    \
    for (int s = 0; s < kPool; ++s) calculation<false, method>(s); \
  }                                                                \
  [[gnu::noinline]] void count_soft##name() {                      \
    for (int s = 0; s < kPool; ++s) calculation<true, method>(s);  \
  }
namespace {
// clang-format off
COUNTED(GaussJordan, 7)
COUNTED(CompletePivoting, 8)
COUNTED(GaussSeidel, 9)
COUNTED(Jacobi, 10)
COUNTED(Inversion, 11)
// clang-format on
}  // namespace

int main(int argc, char** argv) {
  if (argc > 1 && std::strcmp(argv[1], "count") == 0) {
    for (const Pair& p : kPairs) p.native(0), p.soft(0);  // the pools built, the calls bound
    count_nativeGaussJordan(), count_softGaussJordan();
    count_nativeCompletePivoting(), count_softCompletePivoting();
    count_nativeGaussSeidel(), count_softGaussSeidel();
    count_nativeJacobi(), count_softJacobi();
    count_nativeInversion(), count_softInversion();
    return 0;
  }
  const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 31;
  suchi::bench::pinToCurrentProcessor();
  std::printf(
      "The soft side: the sources of textconv and numeric compiled with SUCHI_SOFT_EXTENDED, as "
      "the soft preset builds them, and with this build's flags, as the native side: %s\n",
      SUCHI_SOFT_TWIN_FLAGS);
  if (!sameResults()) return 1;
  std::printf("\n%d rounds; ratio = soft / native per round.\n", rounds);
  // Every side a few batches before the first is timed: the first rounds of the first pair
  // otherwise meet a processor and caches not yet warm.
  for (int warm = 0; warm < 3; ++warm)
    for (const Pair& p : kPairs) {
      suchi::bench::timeBatch({p.name, p.soft}, p.batch);
      suchi::bench::timeBatch({p.name, p.native}, p.batch);
    }
  for (const Pair& p : kPairs)
    suchi::bench::compare({"soft type " + std::string(p.name), p.soft}, {"native", p.native},
                          p.target, rounds, p.batch);
  const bool met = suchi::bench::printTable();
  std::printf("%s\n", met ? "All targets met." : "Some targets NOT MET.");
  return sink == 12345.678 ? 2 : 0;  // never; reads the sink
}
