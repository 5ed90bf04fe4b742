// The software extended type against the native long double, in the same run: the raw
// operations, and the program's own NUMVALUE, NUMTEXT and Gauss-Jordan elimination built once
// per type, on the mixes and systems of the conversion and calculation benchmarks, whose
// results the two types must first give bit for bit. Prints the time ratio soft / native of
// each pair at the end.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/common/mixes.h"
#include "bench/common/systems.h"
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

// The inputs of the benchmarks of the conversions and the calculations: the texts of the three
// mixes, the values they stand for, and the pool of order-10 systems.
struct ProgramInputs {
  std::vector<std::string> texts;
  std::vector<double> values;
  std::vector<double> systems;  // kPool systems of 10 rows of 11
  ProgramInputs() {
    for (const suchi::bench::Mix& mix : suchi::bench::allMixes())
      texts.insert(texts.end(), mix.entries.begin(), mix.entries.end());
    values.resize(texts.size());
    native::numvalueEach(texts.data(), texts.size(), values.data());
    for (const suchi::bench::System& s : suchi::bench::pool())
      systems.insert(systems.end(), &s.rows[0][0], &s.rows[0][0] + 110);
  }
};

ProgramInputs& inputs() {
  static ProgramInputs p;
  return p;
}

void numvalue(benchmark::State& state, double (*op)(const std::string*, std::size_t)) {
  ProgramInputs& p = inputs();
  for (auto _ : state) benchmark::DoNotOptimize(op(p.texts.data(), p.texts.size()));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * p.texts.size()));
}

void numtext(benchmark::State& state, std::size_t (*op)(const double*, std::size_t)) {
  ProgramInputs& p = inputs();
  for (auto _ : state) benchmark::DoNotOptimize(op(p.values.data(), p.values.size()));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * p.values.size()));
}

void gaussJordan(benchmark::State& state, double (*op)(const double*)) {
  ProgramInputs& p = inputs();
  for (auto _ : state)
    for (std::size_t s = 0; s < p.systems.size(); s += 110)
      benchmark::DoNotOptimize(op(p.systems.data() + s));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * (p.systems.size() / 110)));
}

void binary(benchmark::State& state, Binary op) {
  Operands& o = operands();
  for (auto _ : state) benchmark::DoNotOptimize(op(o.a.data(), o.b.data(), o.out.data(), kCount));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}

void update(benchmark::State& state, Update op) {
  Operands& o = operands();
  for (auto _ : state)
    benchmark::DoNotOptimize(op(o.a.data(), o.b.data(), 0.3, o.out.data(), kCount));
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kCount));
}

// Keeps the median time of each benchmark over its repetitions, to print the ratios after the
// table (the median, since other work on the machine disturbs single runs).
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs)
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
        medians_[r.run_name.function_name] = r.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  void printRatios(const std::vector<std::string>& names) const {
    std::printf(
        "\nsoft / native time (median of the repetitions; target <= 3 for the program's work):\n");
    for (const std::string& n : names) {
      const auto s = medians_.find("soft/" + n), x = medians_.find("native/" + n);
      if (s != medians_.end() && x != medians_.end() && x->second > 0) {
        std::printf("  %-14s %6.2f\n", n.c_str(), s->second / x->second);
        // For the table of make bench: only the medians are kept here.
        std::printf("TABLE\tsoft type %s\tnative\tnan\t%.3f\tnan\t%.2f\n", n.c_str(),
                    s->second / x->second, n == "GaussJordan10" ? 2.0 : 0.0);
      }
    }
  }

 private:
  std::map<std::string, double> medians_;
};

// The two types on the same inputs as the benchmarks of the conversions and the calculations:
// every result must be the same, bit for bit, or the times would compare different work.
bool sameResults() {
  std::size_t texts = 0, calculations = 0;
  for (const suchi::bench::Mix& mix : suchi::bench::allMixes()) {
    const std::size_t n = mix.entries.size();
    std::vector<double> a(n), b(n);
    native::numvalueEach(mix.entries.data(), n, a.data());
    soft::numvalueEach(mix.entries.data(), n, b.data());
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
  for (const suchi::bench::System& s : suchi::bench::pool()) {
    for (int method : {7, 8, 9, 10, 11}) {
      double a[121], b[121];
      native::calculate10(&s.rows[0][0], method, a);
      soft::calculate10(&s.rows[0][0], method, b);
      if (std::memcmp(a, b, sizeof a) != 0) {
        std::fprintf(stderr, "method %d: the two types calculate differently\n", method);
        return false;
      }
      ++calculations;
    }
  }
  std::printf(
      "The soft type and the native one agree bit for bit on %zu texts read and shown and %zu "
      "calculations of order 10 (the benchmarks' mixes and systems).\n",
      texts, calculations);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (!sameResults()) return 1;
  std::vector<std::string> names;
  const auto pair = [&](const std::string& name, auto run, auto nativeOp, auto softOp) {
    names.push_back(name);
    for (auto* b : {benchmark::RegisterBenchmark(("native/" + name).c_str(), run, nativeOp),
                    benchmark::RegisterBenchmark(("soft/" + name).c_str(), run, softOp)})
      b->Repetitions(7)->ReportAggregatesOnly(true);
  };
  pair("NUMVALUE", numvalue, &native::numvalueAll, &soft::numvalueAll);
  pair("NUMTEXT", numtext, &native::numtextAll, &soft::numtextAll);
  pair("GaussJordan10", gaussJordan, &native::gaussJordan10, &soft::gaussJordan10);
  pair("add", binary, &native::addAll, &soft::addAll);
  pair("mul", binary, &native::mulAll, &soft::mulAll);
  pair("div", binary, &native::divAll, &soft::divAll);
  pair("update", update, &native::updateAll, &soft::updateAll);

  // Repetitions of the two variants interleaved, so that a disturbance of the machine falls on
  // both alike; arguments given on the command line come later and win.
  std::vector<char*> args(argv, argv + argc);
  static char interleave[] = "--benchmark_enable_random_interleaving=true";
  args.insert(args.begin() + 1, interleave);
  int count = static_cast<int>(args.size());
  benchmark::Initialize(&count, args.data());
  if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.printRatios(names);
  benchmark::Shutdown();
  return 0;
}
