/*
 * Checks the Shift-JIS texts shown when a calculation is stopped: each is decoded to UTF-8 and
 * compared, and its byte count is held. abortText must then be the heading and a reason with
 * nothing put between them.
 */
#include <gtest/gtest.h>

#include "numeric/methods.h"
#include "textconv/sjis.h"

namespace suchi::num {
namespace {

TEST(Texts, TheReasonsInShiftJis) {
  struct Case {
    const Text& text;
    const char* utf8;
    std::size_t bytes;
  };
  // A full-width character takes two bytes and an ASCII one takes one: the heading is 17
  // full-width characters and 2 spaces, 36 bytes.
  for (const Case& c : {
           Case{abortHeading(), " 計算を中止します理由は次の通りです ", 36},
           Case{zeroDiagonalReason(),
                "対角要素に0が有ります。対角要素に0が入らないように変更してください", 66},
           Case{singularReason(),
                "特異行列 (SINGULAR MATRIX)  特異行列に付き、値０の範囲を変更する必要があります",
                78},
           Case{seidelLimitReason(), "  収束回数が不足しています", 26},
           Case{jacobiLimitReason(), "   収束回数が不足しています ", 28},
           Case{overflowReason(), "計算中に桁あふれが発生しました", 30},
       }) {
    EXPECT_EQ(fromShiftJis(c.text), c.utf8);
    EXPECT_EQ(c.text.size(), c.bytes) << c.utf8;
  }
  // The ASCII digit in one, the full-width digit in the other.
  EXPECT_NE(zeroDiagonalReason().find('0'), Text::npos);
  EXPECT_NE(singularReason().find("\x82\x4f"), Text::npos);
  // Trail bytes start at 0x40, so a byte search for '0' (0x30) cannot hit half a character.
  EXPECT_EQ(singularReason().find('0'), Text::npos);
  // 計 is 8C 76 in code page 932.
  EXPECT_EQ(abortHeading().substr(0, 3), " \x8c\x76");
}

TEST(Texts, TheAbortTextJoinsHeadingAndReasonDirectly) {
  const Text text = abortText(jacobiLimitReason());
  EXPECT_EQ(fromShiftJis(text), " 計算を中止します理由は次の通りです    収束回数が不足しています ");
  EXPECT_EQ(text.size(), 36u + 28u);
  EXPECT_EQ(abortText(""), abortHeading());
}

}  // namespace
}  // namespace suchi::num
