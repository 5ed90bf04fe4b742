// The harness shared by the benchmarks that compare the program with a peer in the same run.
//
// The two sides of a comparison are timed in turns, a short batch each, round after round, on
// one processor, the order of the two swapped every round so that neither always runs right
// after the other. The load of the machine changes between rounds far more than within one, so
// each round gives one ratio, and the figure is the minimum, median and maximum of those ratios.
//
// Every line of the summary table is also printed as "TABLE\t<figure>\t<peer>\t<min>\t<median>\t
// <max>\t<target>", which scripts/bench.sh gathers into the one table of `make bench`.
#pragma once

#include <sched.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace suchi::bench {

struct Side {
  std::string name;
  // One batch of work; false when it did not end as expected, which would make its time
  // meaningless.
  bool (*run)(int iteration);
};

struct Spread {
  double min, median, max;
};

inline Spread spreadOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return {values.front(), values[values.size() / 2], values.back()};
}

// What a batch is timed by: the wall clock, or the processor time of the whole process, which
// leaves out the time the process waited while the machine ran something else.
enum class Clock { kWall, kProcessor };

inline double nanosecondsNow(Clock clock) {
  if (clock == Clock::kWall)
    return std::chrono::duration<double, std::nano>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e9 + static_cast<double>(t.tv_nsec);
}

// Nanoseconds per iteration of one batch of `iterations`.
inline double timeBatch(const Side& side, int iterations, Clock clock = Clock::kWall) {
  const double start = nanosecondsNow(clock);
  for (int i = 0; i < iterations; ++i) {
    if (!side.run(i)) {
      std::fprintf(stderr, "%s did not end normally\n", side.name.c_str());
      std::exit(1);
    }
  }
  return (nanosecondsNow(clock) - start) / iterations;
}

struct Row {
  std::string figure, peer;
  Spread ratio;
  double target;  // 0: no target
};

inline std::vector<Row>& rows() {
  static std::vector<Row> all;
  return all;
}

// Times `ours` against `peer` and records the ratio ours / peer (below 1: ours is faster).
inline Spread compare(const Side& ours, const Side& peer, double target, int rounds, int batch,
                      Clock clock = Clock::kWall) {
  timeBatch(ours, batch, clock);  // warm up both
  timeBatch(peer, batch, clock);
  std::vector<double> oursTimes, peerTimes, ratios;
  for (int round = 0; round < rounds; ++round) {
    double a = 0, b = 0;
    if (round % 2 == 0) {
      a = timeBatch(ours, batch, clock);
      b = timeBatch(peer, batch, clock);
    } else {
      b = timeBatch(peer, batch, clock);
      a = timeBatch(ours, batch, clock);
    }
    oursTimes.push_back(a);
    peerTimes.push_back(b);
    ratios.push_back(a / b);
  }
  const Spread r = spreadOf(ratios);
  std::printf("%-26s %9.1f ns  %-24s %9.1f ns  ratio min %5.2f median %5.2f max %5.2f\n",
              ours.name.c_str(), spreadOf(oursTimes).median, peer.name.c_str(),
              spreadOf(peerTimes).median, r.min, r.median, r.max);
  rows().push_back({ours.name, peer.name, r, target});
  return r;
}

// Prints the summary table, in the form scripts/bench.sh gathers too. Returns whether every
// target was met (judged on the median).
inline bool printTable() {
  bool allMet = true;
  std::printf("\n%-26s %-24s %6s %6s %6s  %s\n", "figure", "peer", "min", "median", "max",
              "target");
  for (const Row& r : rows()) {
    std::string verdict = "-";
    if (r.target > 0) {
      char text[32];
      std::snprintf(text, sizeof text, "<= %.2f %s", r.target,
                    r.ratio.median <= r.target ? "met" : "NOT MET");
      verdict = text;
      allMet = allMet && r.ratio.median <= r.target;
    }
    std::printf("%-26s %-24s %6.2f %6.2f %6.2f  %s\n", r.figure.c_str(), r.peer.c_str(),
                r.ratio.min, r.ratio.median, r.ratio.max, verdict.c_str());
  }
  for (const Row& r : rows())
    std::printf("TABLE\t%s\t%s\t%.3f\t%.3f\t%.3f\t%.2f\n", r.figure.c_str(), r.peer.c_str(),
                r.ratio.min, r.ratio.median, r.ratio.max, r.target);
  return allMet;
}

// Runs the whole process on the processor it started on (taskset may have chosen it), so that
// both sides of a comparison see the same core and caches.
inline void pinToCurrentProcessor() {
  const int cpu = sched_getcpu();
  if (cpu < 0) return;
  cpu_set_t set;
  CPU_ZERO(&set);
  CPU_SET(cpu, &set);
  if (sched_setaffinity(0, sizeof set, &set) == 0) std::printf("Pinned to processor %d.\n", cpu);
}

}  // namespace suchi::bench
