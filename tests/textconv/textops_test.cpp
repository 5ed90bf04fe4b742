/*
 * Pins down how SUBTEXT cuts and CONCAT joins text as raw bytes, including where each refuses its
 * arguments. Accepted calls are compared with the expected bytes. Refused ones run in a lambda
 * handed to errorOf, which yields the error code to compare.
 */
#include "textconv/textops.h"

#include <gtest/gtest.h>
#include <sys/mman.h>

#include <string_view>

#include "tests/textconv/test_support.h"

namespace suchi {
namespace {

using testing::errorOf;

TEST(SubText, TakesBytesFromAStartPosition) {
  struct Case {
    std::string_view text;
    std::int32_t start;
    std::int32_t length;
    std::string_view result;
  };
  // Positions start at 1, so 7 is just past the six bytes of RADIO7 and gives empty text, as does
  // any later start. A length beyond the end is cut short: from 5, only two of 100 bytes remain.
  for (const Case& c : {Case{"RADIO7", 6, kRestOfText, "7"},
                        {"RADIO10", 6, kRestOfText, "10"},
                        {"RADIO7", 7, kRestOfText, ""},
                        {"RADIO7", 2147483647, kRestOfText, ""},
                        {"RADIO7", 1, kRestOfText, "RADIO7"},
                        {"RADIO7", 2, 3, "ADI"},
                        {"RADIO7", 2, 0, ""},
                        {"RADIO7", 5, 100, "O7"},
                        {"", 1, kRestOfText, ""},
                        // Positions count bytes: a double-byte character can be cut.
                        {"\x90\x94\x92\x6c", 2, 2, "\x94\x92"}}) {
    EXPECT_EQ(SUBTEXT(c.text, c.start, c.length), c.result) << c.text << " " << c.start;
  }
}

TEST(SubText, StartOutsideItsRangeOrNegativeLengthIsBadArgument) {
  EXPECT_EQ(errorOf([] { SUBTEXT("RADIO7", 0, kRestOfText); }), err::kBadArgument);
  EXPECT_EQ(errorOf([] { SUBTEXT("RADIO7", -1, 1); }), err::kBadArgument);
  EXPECT_EQ(errorOf([] { SUBTEXT("RADIO7", -2147483647 - 1, 1); }), err::kBadArgument);
  EXPECT_EQ(errorOf([] { SUBTEXT("RADIO7", 1, -1); }), err::kBadArgument);
  // A start past the end is allowed, so the negative length alone must cause this error, even with
  // nothing to take.
  EXPECT_EQ(errorOf([] { SUBTEXT("", 3, -1); }), err::kBadArgument);
}

TEST(Concat, KeepsEveryByte) {
  EXPECT_EQ(CONCAT("", ""), "");
  EXPECT_EQ(CONCAT("\x8c\x76\x8e\x5a", "OK"),
            "\x8c\x76\x8e\x5a"
            "OK");
  // The explicit length keeps the zero byte in the view: 3 + 1 = 4.
  EXPECT_EQ(CONCAT(std::string_view("a\0b", 3), "c").size(), 4u);
  EXPECT_EQ(CONCAT("abc", ""), "abc");
}

TEST(Concat, ResultLongerThanTheLimitIsTextTooLong) {
  // Two views of 2^30 untouched bytes: together one byte over the limit.
  constexpr std::size_t kHalf = std::size_t{1} << 30;
  void* pages = mmap(nullptr, kHalf, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  // Stops the test here on failure, before a view is built on an invalid address.
  ASSERT_NE(pages, MAP_FAILED);
  const std::string_view half(static_cast<const char*>(pages), kHalf);
  EXPECT_EQ(errorOf([&] { CONCAT(half, half); }), err::kTextTooLong);
  munmap(pages, kHalf);
}

}  // namespace
}  // namespace suchi
