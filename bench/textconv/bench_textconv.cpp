// Reading and formatting numbers against std::from_chars and std::to_chars(general, 15), on
// three mixes of texts and the values they stand for: short entries as users type them, long
// decimals of 15 to 17 digits, and random doubles of every magnitude. Targets: NUMVALUE and
// NUMTEXT at most the time of their peer on each mix.
//
// Before anything is timed, both sides convert the whole mix and are compared; the rule of the
// program differs from the correctly rounded one of the peers in known ways, and the line before
// each figure says how often and by how much:
//   - NUMVALUE rounds an entry of fewer than 8 significant digits (or with an "E" exponent) to
//     single precision, where from_chars gives the double: those are compared with the single
//     nearest to from_chars' double. Its scaling by the power table and the truncation of its
//     significand may leave the last place of the result one off the correctly rounded one.
//   - NUMTEXT cuts 16 digits from a scaled extended value and rounds by the sixteenth alone;
//     to_chars rounds the exact value. Both texts are read back and their values compared: the
//     fifteenth digit may differ by one.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/common/compare.h"
#include "bench/common/mixes.h"
#include "textconv/format.h"
#include "textconv/parse.h"

namespace {

using suchi::bench::kCount;
using suchi::bench::Mix;
using suchi::bench::Side;

double peerValue(const std::string& text) {
  double d = 0;
  std::from_chars(text.data(), text.data() + text.size(), d);
  return d;
}

// One ulp apart or equal.
bool withinOneUlp(double a, double b) {
  return a == b || std::nextafter(a, INFINITY) == b || std::nextafter(a, -INFINITY) == b;
}

// Whether NUMVALUE reads `text` as a single: an "E" exponent, or fewer than 8 significant digits
// without a suffix (and not a whole number, which is exact either way).
bool readAsSingle(const std::string& text) {
  if (text.find_first_of("Ee") != std::string::npos) return true;
  if (text.find_first_of("Dd") != std::string::npos) return false;
  int significant = 0;
  bool leading = true;
  for (char c : text) {
    if (c < '0' || c > '9') continue;
    if (leading && c == '0') continue;
    leading = false;
    ++significant;
  }
  return significant < 8;
}

void checkReading(const Mix& mix) {
  int same = 0, oneUlp = 0;
  for (int i = 0; i < kCount; ++i) {
    const double ours = suchi::NUMVALUE(mix.entries[i]);
    double theirs = peerValue(mix.peer[i]);
    const bool single = readAsSingle(mix.entries[i]);
    if (single) theirs = static_cast<float>(theirs);
    if (ours == theirs) {
      ++same;
    } else if (single ? withinOneUlp(static_cast<float>(ours), static_cast<float>(theirs))
                      : withinOneUlp(ours, theirs)) {
      ++oneUlp;
    } else {
      std::fprintf(stderr, "NUMVALUE(%s) = %.17g, from_chars gives %.17g: not the same number\n",
                   mix.entries[i].c_str(), ours, theirs);
      std::exit(1);
    }
  }
  std::printf(
      "%s: NUMVALUE and from_chars (rounded to the type NUMVALUE reads) agree on %d of %d, "
      "differ in the last place on %d.\n",
      mix.name, same, kCount, oneUlp);
}

// The value of a display text: "D" is the exponent letter, a leading point has no "0".
double displayedValue(const suchi::Text& text) {
  std::string t;
  for (char c : text) {
    if (c == ' ') continue;
    if (c == '.' && (t.empty() || t == "-")) t += '0';
    t += c == 'D' ? 'e' : c;
  }
  return peerValue(t);
}

void checkFormatting(const Mix& mix) {
  int same = 0, lastDigit = 0;
  for (double v : mix.values) {
    char buffer[32];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 15).ptr;
    const double theirs = peerValue(std::string(buffer, end));
    const double ours = displayedValue(suchi::NUMTEXT(v));
    if (ours == theirs) {
      ++same;
      continue;
    }
    // One unit in the fifteenth digit, relative to the value.
    if (std::fabs(ours - theirs) <= std::fabs(v) * 1.1e-14) {
      ++lastDigit;
      continue;
    }
    std::fprintf(stderr, "NUMTEXT(%.17g) = \"%s\", to_chars gives \"%s\": not the same number\n", v,
                 suchi::NUMTEXT(v).c_str(), std::string(buffer, end).c_str());
    std::exit(1);
  }
  std::printf(
      "%s: NUMTEXT and to_chars(general, 15) give the same 15 digits for %d of %d values, "
      "differ by one in the fifteenth on %d.\n",
      mix.name, same, kCount, lastDigit);
}

// The mix being timed, and the sides over it. Each iteration converts the whole mix.
const Mix* current = nullptr;
double sink = 0;

[[gnu::noinline]] bool runNumvalue(int) {
  double sum = 0;
  for (const suchi::Text& t : current->entries) sum += suchi::NUMVALUE(t);
  sink += sum;
  return true;
}
[[gnu::noinline]] bool runFromChars(int) {
  double sum = 0;
  for (const std::string& t : current->peer) {
    double d = 0;
    std::from_chars(t.data(), t.data() + t.size(), d);
    sum += d;
  }
  sink += sum;
  return true;
}
[[gnu::noinline]] bool runFormatNumber(int) {
  char buffer[suchi::kMaxNumberTextLength];
  std::size_t sum = 0;
  for (double v : current->values)
    sum += suchi::formatNumber(v, buffer) + static_cast<unsigned char>(buffer[1]);
  sink += static_cast<double>(sum);
  return true;
}
[[gnu::noinline]] bool runNumtext(int) {
  std::size_t sum = 0;
  for (double v : current->values) sum += suchi::NUMTEXT(v).size();
  sink += static_cast<double>(sum);
  return true;
}
[[gnu::noinline]] bool runToChars(int) {
  char buffer[32];
  std::size_t sum = 0;
  for (double v : current->values) {
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 15).ptr;
    sum += static_cast<std::size_t>(end - buffer) + static_cast<unsigned char>(buffer[1]);
  }
  sink += static_cast<double>(sum);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Mix> mixes = suchi::bench::allMixes();
  for (Mix& mix : mixes)
    for (const suchi::Text& t : mix.entries) mix.values.push_back(suchi::NUMVALUE(t));
  // For instruction counts under callgrind ("count" and a mix): one pass of each side, after
  // the tables both conversions build on first use (reading the mixes built NUMVALUE's).
  if (argc > 2 && std::strcmp(argv[1], "count") == 0) {
    sink += static_cast<double>(suchi::NUMTEXT(0.5).size());
    current = &mixes[static_cast<std::size_t>(std::atoi(argv[2])) % mixes.size()];
    runNumvalue(0), runFromChars(0), runNumtext(0), runToChars(0);
    return 0;
  }
  const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 31;
  suchi::bench::pinToCurrentProcessor();
  for (const Mix& mix : mixes) {
    checkReading(mix);
    checkFormatting(mix);
  }
  std::printf("\n%d rounds of 4 passes over each mix of %d; ratio = ours / peer per round.\n",
              rounds, kCount);
  for (const Mix& mix : mixes) {
    current = &mix;
    const std::string suffix = std::string(" (") + mix.name + ")";
    suchi::bench::compare({"NUMVALUE" + suffix, runNumvalue}, {"from_chars", runFromChars}, 1.0,
                          rounds, 4);
    suchi::bench::compare({"NUMTEXT" + suffix, runNumtext}, {"to_chars(general, 15)", runToChars},
                          1.0, rounds, 4);
    suchi::bench::compare({"formatNumber" + suffix, runFormatNumber},
                          {"to_chars(general, 15)", runToChars}, 0, rounds, 4);
  }
  const bool met = suchi::bench::printTable();
  std::printf("%s\n", met ? "All targets met." : "Some targets NOT MET.");
  return sink == 0.5 ? 1 : 0;  // keeps the sums alive
}
