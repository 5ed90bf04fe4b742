// Reading and formatting numbers against the C and C++ libraries, on the same inputs in the
// same run. Targets: NUMVALUE at most half the time of strtod, NUMTEXT at most a quarter of the
// time of snprintf("%.15G"). The ratios are printed after the table.
#include <benchmark/benchmark.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "textconv/format.h"
#include "textconv/parse.h"

namespace {

constexpr int kCount = 4096;

// Entries as users type them: mostly short decimals, some exponents, a few long ones.
const std::vector<std::string>& entries() {
  static const std::vector<std::string> list = [] {
    std::mt19937 random(4096);
    std::vector<std::string> out;
    char buffer[64];
    for (int i = 0; i < kCount; ++i) {
      const int kind = static_cast<int>(random() % 20);
      const double sign = random() % 4 == 0 ? -1 : 1;
      if (kind < 6) {
        std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(sign * (random() % 1000)));
      } else if (kind < 14) {
        std::snprintf(buffer, sizeof buffer, "%.*f", 1 + static_cast<int>(random() % 4),
                      sign * (random() % 100000) / 100.0);
      } else if (kind < 18) {
        std::snprintf(buffer, sizeof buffer, "%.*gE%d", 1 + static_cast<int>(random() % 4),
                      sign * (1 + random() % 999) / 100.0, static_cast<int>(random() % 21) - 10);
      } else {
        std::snprintf(buffer, sizeof buffer, "%.17g", sign * std::ldexp(random(), -32) * 10);
      }
      out.emplace_back(buffer);
    }
    return out;
  }();
  return list;
}

// Values as the result lists show them: solver results, thirds and sevenths, widened singles,
// random magnitudes.
const std::vector<double>& values() {
  static const std::vector<double> list = [] {
    std::mt19937_64 random(4096);
    std::uniform_real_distribution<double> unit(-1, 1);
    std::vector<double> out;
    for (int k = 1; out.size() < kCount; ++k) {
      switch (k % 5) {
        case 0: out.push_back(unit(random) * 3 + unit(random) * 0.7 / (1 + unit(random) * 0.5)); break;
        case 1: out.push_back(k / 3.0); break;
        case 2: out.push_back(-k / 7.0); break;
        case 3: out.push_back(static_cast<float>(unit(random) * 100)); break;
        default: out.push_back(unit(random) * std::pow(10.0, static_cast<int>(random() % 40) - 20));
      }
    }
    return out;
  }();
  return list;
}

void finish(benchmark::State& state) { state.SetItemsProcessed(state.iterations() * kCount); }

void BM_NUMVALUE(benchmark::State& state) {
  std::vector<suchi::Text> texts(entries().begin(), entries().end());
  for (auto _ : state)
    for (const suchi::Text& t : texts) benchmark::DoNotOptimize(suchi::NUMVALUE(t));
  finish(state);
}

void BM_strtod(benchmark::State& state) {
  for (auto _ : state)
    for (const std::string& t : entries()) benchmark::DoNotOptimize(std::strtod(t.c_str(), nullptr));
  finish(state);
}

void BM_from_chars(benchmark::State& state) {
  for (auto _ : state)
    for (const std::string& t : entries()) {
      double d = 0;
      std::from_chars(t.data(), t.data() + t.size(), d);
      benchmark::DoNotOptimize(d);
    }
  finish(state);
}

void BM_NUMTEXT(benchmark::State& state) {
  for (auto _ : state)
    for (double v : values()) benchmark::DoNotOptimize(suchi::NUMTEXT(v));
  finish(state);
}

void BM_formatNumber(benchmark::State& state) {
  char buffer[suchi::kMaxNumberTextLength];
  for (auto _ : state)
    for (double v : values()) {
      benchmark::DoNotOptimize(suchi::formatNumber(v, buffer));
      benchmark::ClobberMemory();
    }
  finish(state);
}

void BM_snprintf(benchmark::State& state) {
  char buffer[32];
  for (auto _ : state)
    for (double v : values()) {
      benchmark::DoNotOptimize(std::snprintf(buffer, sizeof buffer, "%.15G", v));
      benchmark::ClobberMemory();
    }
  finish(state);
}

void BM_to_chars(benchmark::State& state) {
  char buffer[32];
  for (auto _ : state)
    for (double v : values()) {
      benchmark::DoNotOptimize(std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 15).ptr);
      benchmark::ClobberMemory();
    }
  finish(state);
}

BENCHMARK(BM_NUMVALUE);
BENCHMARK(BM_strtod);
BENCHMARK(BM_from_chars);
BENCHMARK(BM_NUMTEXT);
BENCHMARK(BM_formatNumber);
BENCHMARK(BM_snprintf);
BENCHMARK(BM_to_chars);

// Keeps the time per iteration of each benchmark for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    // With repetitions the median stands for the benchmark, otherwise its one run.
    for (const Run& run : runs) {
      const std::string& name = run.run_name.function_name;
      if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
        medians[name] = run.GetAdjustedRealTime();
      } else if (run.run_type == Run::RT_Iteration) {
        singles[name] = run.GetAdjustedRealTime();
      }
    }
    ConsoleReporter::ReportRuns(runs);
  }
  double time(const std::string& name) const {
    if (medians.count(name)) return medians.at(name);
    return singles.count(name) ? singles.at(name) : 0;
  }
  std::map<std::string, double> medians;
  std::map<std::string, double> singles;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto ratio = [&](const char* ours, const char* peer, const char* target) {
    if (reporter.time(ours) == 0 || reporter.time(peer) == 0) return;
    std::printf("%-16s / %-14s = %.3f (target %s)\n", ours, peer,
                reporter.time(ours) / reporter.time(peer), target);
  };
  std::printf("\nTime ratios (lower is faster):\n");
  ratio("BM_NUMVALUE", "BM_strtod", "<= 0.5");
  ratio("BM_NUMVALUE", "BM_from_chars", "-");
  ratio("BM_NUMTEXT", "BM_snprintf", "<= 0.25");
  ratio("BM_NUMTEXT", "BM_to_chars", "-");
  ratio("BM_formatNumber", "BM_snprintf", "-");
  benchmark::Shutdown();
  return 0;
}
