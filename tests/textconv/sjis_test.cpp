#include "textconv/sjis.h"

#include <gtest/gtest.h>

namespace suchi {
namespace {

TEST(ShiftJis, RoundTripsTheScreenTexts) {
  struct Case { const char* utf8; const char* sjis; };
  // Byte values from code page 932.
  for (const Case c : {Case{"数値計算", "\x90\x94\x92\x6c\x8c\x76\x8e\x5a"},
                       {"　", "\x81\x40"},
                       {"ＳＴＡＲＴ", "\x82\x72\x82\x73\x82\x60\x82\x71\x82\x73"},
                       {"０", "\x82\x4f"},
                       {"～", "\x81\x60"},
                       {"a\r\nb", "a\r\nb"},
                       {"", ""}}) {
    EXPECT_EQ(toShiftJis(c.utf8), c.sjis) << c.utf8;
    EXPECT_EQ(fromShiftJis(c.sjis), c.utf8) << c.utf8;
    EXPECT_TRUE(fitsShiftJis(c.utf8));
  }
}

TEST(ShiftJis, UnconvertibleCharactersBecomeQuestionMarks) {
  EXPECT_EQ(toShiftJis("a\xF0\x9F\x98\x80" "b"), "a?b");   // an emoji
  EXPECT_EQ(toShiftJis("\xE4\xB8"), "?");                  // a truncated UTF-8 sequence
  EXPECT_EQ(toShiftJis("x\xC3\xA9y"), "x?y");              // é is not in code page 932
  EXPECT_FALSE(fitsShiftJis("\xC3\xA9"));
  EXPECT_EQ(fromShiftJis("\x82"), "?");                    // a lone lead byte
  EXPECT_EQ(fromShiftJis("1\x82\x4f" "2"), "1０2");
}

}  // namespace
}  // namespace suchi
