// The inputs that the benchmarks of the conversions and of the software type share: three mixes
// of number texts, as users type them and as the program meets them.
#pragma once

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace suchi::bench {

constexpr int kCount = 4096;

struct Mix {
  const char* name;
  std::vector<std::string> entries;  // as NUMVALUE reads them
  std::vector<std::string> peer;     // the same numbers as from_chars reads them
  std::vector<double> values;        // what the entries stand for, for the formatting
};

// Short entries: whole numbers, decimals with one to four places, a few with an exponent.
inline Mix shortEntries() {
  Mix mix{"short entries", {}, {}, {}};
  std::mt19937 random(4096);
  char buffer[64];
  for (int i = 0; i < kCount; ++i) {
    const int kind = static_cast<int>(random() % 20);
    const double sign = random() % 4 == 0 ? -1 : 1;
    if (kind < 7) {
      std::snprintf(buffer, sizeof buffer, "%d", static_cast<int>(sign * (random() % 1000)));
    } else if (kind < 17) {
      std::snprintf(buffer, sizeof buffer, "%.*f", 1 + static_cast<int>(random() % 4),
                    sign * (random() % 100000) / 100.0);
    } else {
      std::snprintf(buffer, sizeof buffer, "%.*gE%d", 1 + static_cast<int>(random() % 4),
                    sign * (1 + random() % 999) / 100.0, static_cast<int>(random() % 21) - 10);
    }
    mix.entries.emplace_back(buffer);
    mix.peer.emplace_back(buffer);
  }
  return mix;
}

// Long decimals: 15 to 17 significant digits, one to six of them before the point.
inline Mix longDecimals() {
  Mix mix{"long decimals", {}, {}, {}};
  std::mt19937_64 random(15);
  for (int i = 0; i < kCount; ++i) {
    const int digits = 15 + static_cast<int>(random() % 3),
              whole = 1 + static_cast<int>(random() % 6);
    std::string text = random() % 4 == 0 ? "-" : "";
    text += static_cast<char>('1' + random() % 9);
    for (int d = 1; d < digits; ++d) {
      if (d == whole) text += '.';
      text += static_cast<char>('0' + random() % 10);
    }
    mix.entries.push_back(text);
    mix.peer.push_back(text);
  }
  return mix;
}

// Random doubles with decimal exponents from -300 to 300, written with 17 digits; NUMVALUE reads
// the "D" exponent of a double, from_chars the "e".
inline Mix randomDoubles() {
  Mix mix{"random doubles", {}, {}, {}};
  std::mt19937_64 random(17);
  std::uniform_real_distribution<double> unit(1, 10);
  char buffer[64];
  for (int i = 0; i < kCount; ++i) {
    const double v = (random() % 2 ? -1 : 1) * unit(random) *
                     std::pow(10.0, static_cast<int>(random() % 601) - 300);
    std::snprintf(buffer, sizeof buffer, "%.17e", v);
    mix.peer.emplace_back(buffer);
    std::string text = buffer;
    text[text.find('e')] = 'D';
    mix.entries.push_back(text);
  }
  return mix;
}

// The three mixes, in this order.
inline std::vector<Mix> allMixes() {
  return {shortEntries(), longDecimals(), randomDoubles()};
}

}  // namespace suchi::bench
