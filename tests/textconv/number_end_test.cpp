// Where NUMVALUE's reading stops: the byte after the number and its type suffix, or the first
// byte that is not a blank when the text holds no number.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/textconv/test_support.h"
#include "textconv/parse.h"

namespace suchi {
namespace {

using testing::errorOf;
using testing::sameBits;

struct EndCase {
  const char* text;
  std::size_t end;
};

void expectEnds(const std::vector<EndCase>& cases) {
  for (const EndCase& c : cases) EXPECT_EQ(numberEnd(c.text), c.end) << '"' << c.text << '"';
}

TEST(NumberEnd, BlanksAndTextsThatHoldNoNumber) {
  expectEnds({{"", 0},
              {"   ", 3},
              {"abc", 0},
              {"  abc", 2},
              {"E5", 0},
              {".", 0},
              {"-.", 0},
              {"+.x", 0},
              {"- 7", 0},
              {"+-7", 0},
              {"&", 0},
              {"&H", 0},
              {"&HZ", 0},
              {"&H ", 0},
              {"&O9", 0},
              {"&X1", 0},
              {"-&H1", 0},
              {"\t5", 0},
              {"\x82\x50\x82\x51", 0},
              {"\x81\x40"
               "5",
               0}});
}

TEST(NumberEnd, DecimalNumbersEndAtTheFirstByteNotTaken) {
  expectEnds({{"42", 2},    {"  42", 4},  {"42  ", 2},  {"  7  ", 3}, {"1 2", 1},  {"1. 5", 2},
              {"12abc", 2}, {"1,000", 1}, {"1.5.3", 3}, {".5", 2},    {"-.5", 3},  {"5.", 2},
              {"+7", 2},    {"0", 1},     {"007", 3},   {"1E5", 3},   {"1e-5", 4}, {"2D+3", 4},
              {"1E", 2},    {"1E+", 3},   {"1E5!", 3},  {"0E999", 5}, {"1E5.5", 3}});
}

// A suffix is taken only without an exponent letter. "%" is taken in any case, and after it a
// "!" or "#" only when the value is no 16-bit integer, because that ends the type choice.
TEST(NumberEnd, TypeSuffixes) {
  expectEnds({{"2.5!", 4},
              {"2.5#", 4},
              {"12&", 3},
              {"2.5&", 4},
              {"12%", 3},
              {"12%!", 3},
              {"2.5%", 4},
              {"2.5%!", 5},
              {"2.5%#", 5},
              {"40000%#", 7},
              {"0!", 2},
              {"0%", 2},
              {"0.0#", 4},
              {"3#x", 2},
              {"1E5#", 3},
              {"2!!", 2}});
}

TEST(NumberEnd, HexadecimalAndOctal) {
  expectEnds({{"&HFF", 4},
              {"&hff", 4},
              {"  &H10", 6},
              {"&H1 0", 3},
              {"&H1F.5", 4},
              {"&O17", 4},
              {"&O18", 3},
              {"&HFFG", 4}});
}

// An overflow raises no error here and ends where the reading went.
TEST(NumberEnd, OverflowingNumbersStillEnd) {
  expectEnds({{"1E39", 4},
              {"1D309", 5},
              {"1E600x", 5},
              {"1D-600", 6},
              {"4E38 ", 4},
              {"99999999999999999999999999999999999999999!", 42}});
  const std::string wideHex = "&H" + std::string(300, 'F');
  EXPECT_EQ(numberEnd(wideHex + "Z"), wideHex.size());
  const std::string tooWide = "1" + std::string(600, '0');
  EXPECT_EQ(numberEnd(tooWide + "%!"), tooWide.size() + 2);
}

// Over random texts of the bytes that matter: the number that NUMVALUE read is all of what
// the text held, since the text cut at the end gives the same value or the same error, and
// nothing but blanks after the end leaves it unchanged.
TEST(NumberEnd, TheTextCutAtTheEndReadsTheSame) {
  const std::string alphabet = "0123456789+-.eEdD&HhOoF%!# ,a9";
  std::mt19937 random(11);
  for (int n = 0; n < 200000; ++n) {
    std::string text;
    const int length = std::uniform_int_distribution<int>(0, 9)(random);
    for (int k = 0; k < length; ++k)
      text.push_back(
          alphabet[std::uniform_int_distribution<std::size_t>(0, alphabet.size() - 1)(random)]);
    const std::size_t end = numberEnd(text);
    ASSERT_LE(end, text.size()) << '"' << text << '"';
    double whole = 0, cut = 0, padded = 0;
    const int wholeError = errorOf([&] { whole = NUMVALUE(text); });
    const int cutError = errorOf([&] { cut = NUMVALUE(text.substr(0, end)); });
    const int paddedError = errorOf([&] { padded = NUMVALUE(text.substr(0, end) + "  "); });
    ASSERT_EQ(wholeError, cutError) << '"' << text << '"';
    ASSERT_EQ(wholeError, paddedError) << '"' << text << '"';
    if (wholeError == 0) {
      ASSERT_TRUE(sameBits(whole, cut)) << '"' << text << '"';
      ASSERT_TRUE(sameBits(whole, padded)) << '"' << text << '"';
      if (text.substr(0, end).find_first_not_of(' ') != std::string::npos) {
        ASSERT_EQ(numberEnd(text.substr(0, end) + "  "), end) << '"' << text << '"';
      }
    }
  }
}

}  // namespace
}  // namespace suchi
