#include "textconv/parse.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "tests/textconv/test_support.h"

namespace suchi {
namespace {

using testing::errorOf;
using testing::sameBits;

struct Case {
  const char* text;
  double value;
};

void expectValues(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    double got = 0;
    const int error = errorOf([&] { got = NUMVALUE(c.text); });
    ASSERT_EQ(error, 0) << '"' << c.text << '"';
    EXPECT_TRUE(sameBits(got, c.value)) << '"' << c.text << '"';
  }
}

constexpr double kSingleTenth = 0.1f;  // 0.100000001490116119384765625

TEST(NumValue, BlanksSignsAndStartForm) {
  expectValues({{"", 0},
                {"   ", 0},
                {"  42", 42},
                {"42  ", 42},
                {"0042", 42},
                {"4 2", 4},
                {"1 2", 1},
                {"1. 5", 1},
                {"+7", 7},
                {"-7", -7},
                {"- 7", 0},
                {"+-7", 0},
                {"abc", 0},
                {"E5", 0},
                {"e-12", 0},
                {"D12345", 0},
                {".E5", 0},
                {"-.D3", 0},
                {"-0E5", 0},
                {"!5", 0},
                {"#5", 0},
                {"%5", 0},
                {".", 0},
                {".5", 0.5},
                {"-.5", -0.5},
                {"5.", 5},
                {"-.", 0},
                {"+.x", 0},
                {"+.5", 0.5},
                {"-0", 0},
                {"12abc", 12},
                {"1,5", 1},
                {"1,000", 1},
                {"1.5.3", 1.5},
                {"\x82\x50\x82\x51", 0},
                {"\t5", 0},
                {"\x81\x40"
                 "5",
                 0},
                {"&1", 0}});
}

TEST(NumValue, HexadecimalAndOctal) {
  expectValues({{"&H1F", 31},
                {"&hff", 255},
                {"&O17", 15},
                {"&o777", 511},
                {"&HFFFF", 65535},
                {"&HFFFFFFFF", 4294967295.0},
                {"&", 0},
                {"&H", 0},
                {"&X1", 0},
                {"&O8", 0},
                {"&O18", 1},
                {"&HZ", 0},
                {"&O9", 0},
                {"-&H1", 0},
                {"  &H10", 16},
                {"&H1 0", 1},
                {"&H ", 0},
                {"&H1F.5", 31},
                // Each step is rounded: 2^53 + 1 becomes 2^53 before the last digit is added,
                // where rounding the whole 2^57 + 17 once would give 2^57 + 32.
                {"&H200000000000011", 0x1p57}});
}

TEST(NumValue, HexadecimalBeyondTheDoubleRangeIsOverflow) {
  EXPECT_TRUE(sameBits(NUMVALUE("&H" + std::string(255, 'F')), 0x1p1020));
  EXPECT_EQ(errorOf([] { NUMVALUE("&H" + std::string(257, 'F')); }), err::kOverflow);
  EXPECT_EQ(errorOf([] { NUMVALUE("&O" + std::string(342, '7')); }), err::kOverflow);
}

TEST(NumValue, TheFormOfTheTextSelectsTheType) {
  expectValues({
      {"0.1", kSingleTenth},
      {"0.10000000", 0.1},
      {"0.1#", 0.1},
      {"0.1D0", 0.1},
      {"0.1d0", 0.1},
      {"0.1!", kSingleTenth},
      {"1E-1", kSingleTenth},
      {"1e-1", kSingleTenth},
      {"1234567.8", 1234567.8},
      {"123456.7", 123456.703125},
      {"0.1234567", 0.1234567f},
      {"0.12345678", 0.12345678},
      {"1.5E-3", 0.00150000001303851604461669921875},
      {"2D-3", 0.002},
      {"40000", 40000},
      {"3000000000", 3000000000.0},
      // Whole numbers within the integer ranges keep every digit; a single would not.
      {"16777217", 16777217},
      {"16777217!", 16777216},
      {"16777217&", 16777217},
      {"16777217%", 16777217},
      {"16777217E0", 16777216},
      // "&": a 32-bit integer or else double; "%": a 16-bit integer or else the next byte.
      {"0.1&", 0.1},
      {"0.1%", kSingleTenth},
      {"0.1%#", 0.1},
      {"0.1%!", kSingleTenth},
      {"0.1%&", kSingleTenth},
      {"0.1% #", kSingleTenth},
      {"0.1 #", kSingleTenth},
      {"-32768%", -32768},
      {"2147483647.5&", 2147483647.5},
      // Trailing zeros are significant digits.
      {"0.5000000", 0.5},
      {"0.30000000", 0.3},
      {"0.3000000", 0.3f},
  });
}

TEST(NumValue, ExponentsAndScale) {
  expectValues({
      {"1E2", 100},
      {"1E", 1},
      {"1E+", 1},
      {"1E-", 1},
      {"5.E2", 500},
      {"1E0000000000000000000002", 100},
      {"123.45D0", 123.45},
      {"0.00123D0", 0.00123},
      {"1E-39", 1.0000002153053333e-39},
      {"1E-46", 0},
      {"0E999", 0},
      {"0D-99999999999999999999999", 0},
      {"1D308", 1e308},
      {"1D-511", 0},
      {"0.001D-508", 0},
  });
  // Zeros after the point count in the scale; the exponent may make up for them.
  expectValues({{("0." + std::string(600, '0') + "1D601").c_str(), 1}});
}

TEST(NumValue, OverflowIsRuntimeErrorSix) {
  for (const char* text :
       {"1E39", "4E38", "1D309", "1E-600", "1D512", "1D-512", "0.1D-511", "1000D-514", "-1E39",
        "1E511", "1D-00000000000000000000000000600", "179769313486232D294"}) {
    EXPECT_EQ(errorOf([&] { NUMVALUE(text); }), err::kOverflow) << text;
  }
  // Without an exponent letter: "&" falls back to double, many digits select double.
  const std::string big = "1" + std::string(400, '0');
  EXPECT_EQ(errorOf([&] { NUMVALUE(big); }), err::kOverflow);
  EXPECT_EQ(errorOf([&] { NUMVALUE(big + "&"); }), err::kOverflow);
  EXPECT_EQ(errorOf([&] { NUMVALUE(big + "!"); }), err::kOverflow);
  // Below the limit of the type: no error.
  EXPECT_TRUE(sameBits(NUMVALUE("3.4028234E38"), 3.4028234663852886e38));
  EXPECT_TRUE(sameBits(NUMVALUE("1.7976931348623157D308"), 1.7976931348623157e308));
}

TEST(NumValue, DigitsBeyondTheTwentyEighthOnlyScale) {
  const std::string digits = "1234567890123456789012345678";
  EXPECT_TRUE(sameBits(NUMVALUE(digits + "999"), NUMVALUE(digits + "000")));
  EXPECT_TRUE(sameBits(NUMVALUE(digits + "999"), NUMVALUE(digits + "D3")));
  EXPECT_TRUE(sameBits(NUMVALUE("0." + digits + "999#"), NUMVALUE("0." + digits + "#")));
  EXPECT_TRUE(sameBits(NUMVALUE("0." + digits + "999#"), NUMVALUE(digits + "D-28")));
}

TEST(NumValue, WideIntegersAreTruncatedTo64Bits) {
  // Each integer lies one unit from the midpoint of two doubles. Truncation to 64 bits moves
  // the first onto the midpoint (which then goes to even) and keeps the second below it;
  // rounding it to 64 bits instead would give the upper double in both cases.
  expectValues({{"4951760157141523848375566337#", 0x1.0000000000002p+92},
                {"4951760157141522748863938559#", 0x1.0000000000001p+92}});
}

// digits (17 significant, no point) as a plain decimal with the point in place.
std::string fixedText(const std::string& digits, int exponent) {
  if (exponent < 0) return "0." + std::string(-exponent - 1, '0') + digits;
  if (exponent + 1 >= static_cast<int>(digits.size()))
    return digits + std::string(exponent + 1 - digits.size(), '0');
  return digits.substr(0, exponent + 1) + "." + digits.substr(exponent + 1);
}

// Seventeen significant digits identify a double, and the text lies at least a tenth of a
// half-unit of the double (about 100 units of the 64-bit significand) inside its rounding
// interval. The power table entries used for scales above -64 are off the true powers by at
// most 47 such units together, and the products add at most 9 more, so the extended value
// still rounds to the double. Smaller magnitudes are scaled by the coarser entries and are
// left out.
TEST(NumValue, SeventeenDigitTextsOfDoublesReadBack) {
  std::mt19937_64 random(20261220);
  int checked = 0;
  while (checked < 20000) {
    const double d = std::bit_cast<double>(random());
    if (!std::isfinite(d) || std::fabs(d) < 1e-47) continue;
    ++checked;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.16e", d);
    std::string text = buffer;
    text[text.find('e')] = 'D';
    ASSERT_TRUE(sameBits(NUMVALUE(text), d)) << text;

    if (std::fabs(d) < 1e-30 || std::fabs(d) > 1e30) continue;
    std::string digits(buffer[0] == '-' ? buffer + 1 : buffer, 1);
    digits += std::string(std::strchr(buffer, '.') + 1, 16);
    const int exponent = std::atoi(std::strchr(buffer, 'e') + 1);
    const std::string fixed = (d < 0 ? "-" : "") + fixedText(digits, exponent) + "#";
    ASSERT_TRUE(sameBits(NUMVALUE(fixed), d)) << fixed;
  }
}

// The short forms are read in one pass; every other text by the general reading. Each text here
// has twins that only the general reading takes, with the same meaning: a "%" after a number
// without an exponent letter (the byte after it is the end of the text, so "%" selects a 16-bit
// integer where the plain text does, and the plain rule otherwise), and an exponent written with
// five digits. Both must give the same bits, or the same error.
// NUMVALUE of t against twins that only the general reading takes ("%" after a number without
// exponent or suffix, a five-digit exponent): the same error, or the same bits.
void expectAsTheGeneralReading(const std::string& t) {
  const auto read = [](const std::string& text, double& value) {
    return errorOf([&] { value = NUMVALUE(text); });
  };
  std::vector<std::string> twins;
  const auto letter = t.find_first_of("EeDd");
  if (letter == std::string::npos) {
    if (t.find_first_of("!#x. ", t.size() - 1) == std::string::npos) twins.push_back(t + "%");
  } else {
    std::size_t digits = letter + 1;
    if (digits < t.size() && (t[digits] == '-' || t[digits] == '+')) ++digits;
    twins.push_back(t.substr(0, digits) + "00000" + t.substr(digits));
  }
  double value = 0;
  const int error = read(t, value);
  for (const std::string& twin : twins) {
    double twinValue = 0;
    ASSERT_EQ(read(twin, twinValue), error) << t << " / " << twin;
    if (error == 0) {
      ASSERT_TRUE(sameBits(value, twinValue)) << t << " / " << twin;
    }
  }
}

TEST(NumValue, ShortFormsReadAsTheGeneralReadingDoes) {
  std::vector<std::string> texts = {
      "0", "-0", "+0", "007", "1.", ".5", "-.5", "+.25", "0.000", "0.05", "-0.0001", "1E", "1E+",
      "1e-", "5.E2", "1D-511", "1E-39", "1E-46", "1E38", "3.4028234E38", "3.4028235E38",
      "1.7976931348623157D308", "1.7976931348623159D308", "32767", "32768", "-32768", "-32769",
      "2147483647", "2147483648", "-2147483648", "-2147483649", "2147483647.5", "16777217",
      "9223372036854775807", "9223372036854775808", "18446744073709551615", "9999999999999999999",
      "1234567890123456789", "0.1234567", "0.12345678", "  12.5", "12.5 ", "12.5!", "12.5#", "7!",
      "7#", "12.5x", "1.5.3", "1D9999", "9.99E-5", "0.1D-511", "1000D-514", "4E38",
      // Rounding up into the next power of two, and the ends of the normal ranges.
      "0.99999999999999999", "0.9999999", "9.9999999E-1", "1.17549435E-38", "1.1754942E-38",
      "1.1754943E-38", "2.2250738585072014D-308", "2.2250738585072011D-308",
      "4.9406564584124654D-324",
      // A point within the first eight digits, and what may break that up.
      "123.4567", "1234567.8", "1.2345678", "-12.345678", "0012.345678", "12.34E567", "12.3456E7",
      "1.23456D-7", "12.3 4567", "12..34567", "12.345678!", "1234.5678#", "0.12345678",
      // The extended value lies halfway between two doubles.
      "98505597.6228", "6801685.51694", "611970.216816", "64302.8104862", "6472.72169635"};
  std::mt19937 random(31);
  char buffer[64];
  for (int i = 0; i < 4000; ++i) {
    const int digits = 1 + static_cast<int>(random() % 19);
    std::string t = random() % 3 == 0 ? "-" : "";
    const int point = static_cast<int>(random() % (digits + 2)) - 1;  // -1: none
    for (int d = 0; d < digits; ++d) {
      if (d == point) t += '.';
      t += static_cast<char>('0' + random() % 10);
    }
    switch (random() % 4) {
      case 0:
        std::snprintf(buffer, sizeof buffer, "%c%d", "EeDd"[random() % 4],
                      static_cast<int>(random() % 700) - 350);
        t += buffer;
        break;
      case 1: t += "!#"[random() % 2]; break;
      default: break;
    }
    texts.push_back(t);
  }
  for (const std::string& t : texts) ASSERT_NO_FATAL_FAILURE(expectAsTheGeneralReading(t));
  // A NUL inside the text ends the number as any other byte outside it does, also within the
  // first eight bytes of a number with a point.
  using std::string_literals::operator""s;
  for (const std::string& t :
       {"12.3\0004567"s, "1234.5\000678"s, "123\000.4567"s, "1234567\000.8"s}) {
    const std::string cut = t.substr(0, t.find('\0'));
    EXPECT_TRUE(sameBits(NUMVALUE(t), NUMVALUE(cut + "%"))) << cut;  // the general reading
    EXPECT_EQ(numberEnd(t), cut.size()) << cut;
  }
}

// The one product that stands for the table products must hand over wherever their roundings
// could matter: long decimals, 18-digit forms of every exponent, texts within 10^-18 of a half
// between two doubles or two singles, and decimals just off a whole number.
TEST(NumValue, LongFormsReadAsTheGeneralReadingDoes) {
  std::mt19937_64 random(1416);
  char buffer[96];
  const auto digitsOf = [&](int n) {
    std::string t(1, static_cast<char>('1' + random() % 9));
    while (static_cast<int>(t.size()) < n) t += static_cast<char>('0' + random() % 10);
    return t;
  };
  for (int i = 0; i < 60000; ++i) {
    std::string t = digitsOf(15 + static_cast<int>(random() % 5));
    t.insert(random() % t.size(), ".");
    ASSERT_NO_FATAL_FAILURE(expectAsTheGeneralReading(random() % 2 ? t : "-" + t));
    std::snprintf(buffer, sizeof buffer, "%s.%sD%d", digitsOf(1).c_str(), digitsOf(17).c_str(),
                  static_cast<int>(random() % 601) - 300);
    ASSERT_NO_FATAL_FAILURE(expectAsTheGeneralReading(buffer));
    // Halfway between a random double and the next one, and between two singles, cut at 19
    // significant digits.
    const double d = std::bit_cast<double>((random() >> 12) | (random() % 1900 + 74) << 52);
    std::snprintf(buffer, sizeof buffer, "%.40Le",
                  static_cast<long double>(d) / 2 +
                      static_cast<long double>(std::nextafter(d, HUGE_VAL)) / 2);
    const std::string half(buffer);
    ASSERT_NO_FATAL_FAILURE(
        expectAsTheGeneralReading(half.substr(0, 20) + "D" + half.substr(half.find('e') + 1)));
    const float f =
        std::bit_cast<float>(static_cast<std::uint32_t>(random() % 0x7e000000 + 0x01000000));
    std::snprintf(
        buffer, sizeof buffer, "%.40e",
        static_cast<double>(f) / 2 + static_cast<double>(std::nextafter(f, HUGE_VALF)) / 2);
    std::string text(buffer);
    const auto e = text.find('e');
    ASSERT_NO_FATAL_FAILURE(
        expectAsTheGeneralReading(text.substr(0, 20) + "E" + text.substr(e + 1)));
    // Just off whole numbers, and whole numbers written with places.
    std::snprintf(buffer, sizeof buffer, "%llu.%0*llu",
                  static_cast<unsigned long long>(random() % 5000000000),
                  static_cast<int>(random() % 9 + 2),
                  static_cast<unsigned long long>(random() % 3));
    ASSERT_NO_FATAL_FAILURE(expectAsTheGeneralReading(buffer));
    std::snprintf(buffer, sizeof buffer, "%llu.%s%llu",
                  static_cast<unsigned long long>(random() % 5000000),
                  std::string(static_cast<std::size_t>(random() % 10), '9').c_str(),
                  static_cast<unsigned long long>(random() % 10));
    ASSERT_NO_FATAL_FAILURE(expectAsTheGeneralReading(buffer));
  }
}

}  // namespace
}  // namespace suchi
