// The software extended type against the native long double, in the same run: the raw
// operations, and the program's own NUMVALUE, NUMTEXT and Gauss-Jordan elimination built once
// per type. Prints the time ratio soft / native of each pair at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/softext/kernels.h"  // suchi::softbench, native
#define suchi suchi_soft
#include "bench/softext/kernels.h"  // suchi_soft::softbench, software  // NOLINT: a second time
#undef suchi

namespace {

namespace native = suchi::softbench;
namespace soft = suchi_soft::softbench;

using Binary = double (*)(const double*, const double*, double*, std::size_t);
using Update = double (*)(const double*, const double*, double, double*, std::size_t);

constexpr std::size_t kCount = 1024;

// Operands as the program meets them: widened doubles of ordinary magnitudes.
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

void binary(benchmark::State& state, Binary op) {
  Operands& o = operands();
  for (auto _ : state) benchmark::DoNotOptimize(op(o.a.data(), o.b.data(), o.out.data(), kCount));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}

void update(benchmark::State& state, Update op) {
  Operands& o = operands();
  for (auto _ : state) benchmark::DoNotOptimize(op(o.a.data(), o.b.data(), 0.3, o.out.data(), kCount));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}

// Keeps the time of every run, to print the ratios after the table.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) times_[r.benchmark_name()] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void printRatios(const std::vector<std::string>& names) const {
    std::printf("\nsoft / native time:\n");
    for (const std::string& n : names) {
      const auto s = times_.find("soft/" + n), x = times_.find("native/" + n);
      if (s != times_.end() && x != times_.end() && x->second > 0)
        std::printf("  %-12s %6.2f\n", n.c_str(), s->second / x->second);
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> names;
  const auto pair = [&](const std::string& name, auto run, auto nativeOp, auto softOp) {
    names.push_back(name);
    benchmark::RegisterBenchmark(("native/" + name).c_str(), run, nativeOp);
    benchmark::RegisterBenchmark(("soft/" + name).c_str(), run, softOp);
  };
  pair("add", binary, &native::addAll, &soft::addAll);
  pair("mul", binary, &native::mulAll, &soft::mulAll);
  pair("div", binary, &native::divAll, &soft::divAll);
  pair("update", update, &native::updateAll, &soft::updateAll);

  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatios(names);
  benchmark::Shutdown();
  return 0;
}
