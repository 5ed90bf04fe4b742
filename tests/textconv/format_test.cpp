#include "textconv/format.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "tests/textconv/test_support.h"

namespace suchi {
namespace {

using testing::hexOf;

struct Case {
  double value;
  const char* text;
};

void expectTexts(const std::vector<Case>& cases) {
  for (const Case& c : cases) EXPECT_EQ(NUMTEXT(c.value), c.text) << hexOf(c.value);
}

TEST(NumText, FixedNotation) {
  expectTexts({
      {0.0, " 0"},
      {-0.0, " 0"},
      {1, " 1"},
      {-1, "-1"},
      {0.5, " .5"},
      {-0.25, "-.25"},
      {12.5, " 12.5"},
      {100, " 100"},
      {1200, " 1200"},
      {65535, " 65535"},
      {0.1, " .1"},
      {0.1f, " .100000001490116"},
      {0.30000000000000004, " .3"},
      {1.0 / 3, " .333333333333333"},
      {2.0 / 3, " .666666666666667"},
      {-1.0 / 7, "-.142857142857143"},
      {3.141592653589793, " 3.14159265358979"},
      {0.9999999999999999, " 1"},
      {0.001, " .001"},
      {-0.000001, "-.000001"},
      {1E-15, " .000000000000001"},
      {0.012345678901234, " .012345678901234"},
      {123456789012345, " 123456789012345"},
      {99999999999999.9, " 99999999999999.9"},
      {99999999999999.98, " 100000000000000"},
      {999999999999999.4, " 999999999999999"},
  });
}

TEST(NumText, ExponentNotation) {
  expectTexts({
      {1E-16, " 1D-016"},
      {0.0123456789012345, " 1.23456789012345D-002"},
      {999999999999999.6, " 1D+015"},
      {1E15, " 1D+015"},
      {1234567890123456, " 1.23456789012346D+015"},
      {9007199254740992, " 9.00719925474099D+015"},
      {1.5E-20, " 1.5D-020"},
      {-2.5E100, "-2.5D+100"},
      {1.7976931348623157E308, " 1.79769313486232D+308"},
      {std::numeric_limits<double>::denorm_min(), " 4.94065645841247D-324"},
      {-std::numeric_limits<double>::min(), "-2.2250738585072D-308"},
  });
}

// The digits end at their last nonzero one wherever it stands among the fifteen, zeros inside
// kept: "1", "17", "107", ... "100000000000007", as a whole number, as a fraction and with an
// exponent, of either sign.
TEST(NumText, DigitsEndAtTheirLastNonZeroDigit) {
  for (int k = 1; k <= 15; ++k) {
    const std::string digits = k == 1 ? "1" : "1" + std::string(k - 2, '0') + "7";
    const std::string fraction = k == 1 ? "1" : "1." + digits.substr(1);
    const struct {
      std::string entry;
      std::string text;
    } forms[] = {
        {digits, digits},
        {fraction, fraction},
        {fraction + "e-20", fraction + "D-020"},
        {fraction + "e+200", fraction + "D+200"},
    };
    for (const auto& f : forms) {
      const double value = std::strtod(f.entry.c_str(), nullptr);
      EXPECT_EQ(NUMTEXT(value), " " + f.text) << f.entry;
      EXPECT_EQ(NUMTEXT(-value), "-" + f.text) << f.entry;
    }
  }
}

TEST(NumText, TheSixteenthDigitAloneRounds) {
  // Exact halves at the sixteenth digit round up, not to even. The digits are cut from the
  // scaled value, not the exact one: 1000000000000015 / 10^15 comes out just below
  // 1.000000000000015, so its sixteenth digit is 4.
  expectTexts({{1000000000000005, " 1.00000000000001D+015"},
               {1000000000000015, " 1.00000000000001D+015"},
               {1000000000000004, " 1D+015"},
               {-1000000000000005, "-1.00000000000001D+015"}});
}

// The digit string and decimal exponent that a display text stands for.
struct Decoded {
  std::string digits;
  int exponent = 0;
  bool negative = false;
};

Decoded decode(const std::string& text) {
  Decoded out;
  out.negative = text[0] == '-';
  std::string body = text.substr(1);
  int exponent = 0;
  if (const auto d = body.find('D'); d != std::string::npos) {
    exponent = std::stoi(body.substr(d + 1));
    body.resize(d);
  }
  const auto point = body.find('.');
  const std::string whole = body.substr(0, point);
  std::string all = whole + (point == std::string::npos ? "" : body.substr(point + 1));
  const std::size_t lead = all.find_first_not_of('0');
  out.exponent = exponent + static_cast<int>(whole.size()) - 1 - static_cast<int>(lead);
  all = all.substr(lead);
  while (all.size() > 1 && all.back() == '0') all.pop_back();
  out.digits = all;
  return out;
}

// The exact decimal expansion of d rounded half up at 15 digits, unless its remainder lies so
// near the half that the scaling, off the exact value by less than 3e-17 relative, could tip
// it (then the case is skipped and false returned).
bool referenceDigits(double d, Decoded& out) {
  char buffer[128];
  std::snprintf(buffer, sizeof buffer, "%.40e", std::fabs(d));
  std::string digits = std::string(1, buffer[0]) + std::string(buffer + 2, 40);
  int exponent = std::atoi(std::strchr(buffer, 'e') + 1);
  const double rest = std::stod("0." + digits.substr(15, 10));
  if (std::fabs(rest - 0.5) < 0.05) return false;
  std::string kept = digits.substr(0, 15);
  if (rest > 0.5) {
    int i = 14;
    while (i >= 0 && kept[i] == '9') kept[i--] = '0';
    if (i < 0) {
      kept = "1";
      ++exponent;
    } else {
      ++kept[i];
    }
  }
  while (kept.size() > 1 && kept.back() == '0') kept.pop_back();
  out = {kept, exponent, d < 0};
  return true;
}

// Random doubles of every magnitude: the text's digits and exponent are the 15-digit rounding
// of the exact value, the notation is the one its exponent and digit count choose, and the
// text fits in 22 bytes.
TEST(NumText, RandomDoublesGiveTheirRoundedDigits) {
  std::mt19937_64 random(1220);
  int checked = 0;
  while (checked < 20000) {
    const double d = std::bit_cast<double>(random());
    Decoded want;
    if (!std::isfinite(d) || d == 0 || !referenceDigits(d, want)) continue;
    ++checked;
    const std::string text = NUMTEXT(d);
    ASSERT_LE(text.size(), kMaxNumberTextLength) << text;
    const Decoded got = decode(text);
    ASSERT_EQ(got.negative, want.negative) << text << " " << hexOf(d);
    ASSERT_EQ(got.digits, want.digits) << text << " " << hexOf(d);
    ASSERT_EQ(got.exponent, want.exponent) << text << " " << hexOf(d);
    const int n = static_cast<int>(want.digits.size());
    const bool fixed = (want.exponent >= 0 && want.exponent <= 14) ||
                       (want.exponent < 0 && -want.exponent - 1 + n <= 15);
    ASSERT_EQ(text.find('D') == std::string::npos, fixed) << text;
  }
}

// formatNumber takes its digits from one product where it can, and must give the divisions'
// text byte for byte: on random bit patterns of every magnitude, on the doubles around every
// power of ten (where the squared table entries may make the divisions choose the other
// exponent), around the halves between 15-digit strings (where the product must hand over to
// the divisions), on subnormals and on short decimals and widened singles as users type them.
void expectAsByDivision(double d) {
  char fast[kMaxNumberTextLength];
  char slow[kMaxNumberTextLength];
  const std::size_t n = formatNumber(d, fast);
  const std::size_t m = formatNumberByDivision(d, slow);
  ASSERT_EQ(std::string(fast, n), std::string(slow, m)) << hexOf(d);
}

double ulpsAway(double d, std::int64_t ulps) {
  return std::bit_cast<double>(std::bit_cast<std::int64_t>(d) + ulps);
}

TEST(NumText, TheProductGivesTheDivisionsDigits) {
  std::mt19937_64 random(1415);
  for (int i = 0; i < 1000000; ++i) {
    const double d = std::bit_cast<double>(random());
    if (std::isfinite(d)) {
      ASSERT_NO_FATAL_FAILURE(expectAsByDivision(d));
    }
  }
  for (int e = -307; e <= 308; ++e) {
    const double power = std::stod("1e" + std::to_string(e));
    for (std::int64_t u = -40; u <= 40; ++u) {
      ASSERT_NO_FATAL_FAILURE(expectAsByDivision(ulpsAway(power, u)));
      ASSERT_NO_FATAL_FAILURE(expectAsByDivision(-ulpsAway(power, u)));
    }
  }
  // The doubles nearest (n + 1/2) * 10^(e-14) for 15-digit n, and their neighbours.
  std::uniform_int_distribution<std::int64_t> digits(100000000000000, 999999999999999);
  std::uniform_int_distribution<int> exponents(-307, 307);
  char text[64];
  for (int i = 0; i < 200000; ++i) {
    std::snprintf(text, sizeof text, "%lld5e%d", static_cast<long long>(digits(random)),
                  exponents(random) - 15);
    const double half = std::strtod(text, nullptr);
    for (std::int64_t u = -2; u <= 2; ++u)
      ASSERT_NO_FATAL_FAILURE(expectAsByDivision(ulpsAway(half, u)));
  }
  for (int i = 0; i < 100000; ++i) {
    ASSERT_NO_FATAL_FAILURE(expectAsByDivision(std::bit_cast<double>(random() >> 12)));
    const auto single = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (std::isfinite(single)) {
      ASSERT_NO_FATAL_FAILURE(expectAsByDivision(single));
    }
    ASSERT_NO_FATAL_FAILURE(
        expectAsByDivision(static_cast<double>(random() % 2000001) / 1000 - 1000));
  }
}

TEST(NumText, WritesIntoABufferOfTheLongestLength) {
  char buffer[kMaxNumberTextLength + 1];
  buffer[kMaxNumberTextLength] = '#';
  const std::size_t n = formatNumber(-1.7976931348623157E308, buffer);
  EXPECT_EQ(std::string(buffer, n), "-1.79769313486232D+308");
  EXPECT_EQ(n, kMaxNumberTextLength);
  EXPECT_EQ(buffer[n], '#');
  EXPECT_EQ(std::string(buffer, formatNumber(12.5, buffer)), " 12.5");
}

}  // namespace
}  // namespace suchi
