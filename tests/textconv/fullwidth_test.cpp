// Full-width forms of ASCII characters read as those characters, in Shift-JIS bytes written
// out from an independent encoder.
#include "textconv/fullwidth.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "textconv/sjis.h"

namespace suchi {
namespace {

struct FoldCase {
  const char* text;
  const char* folded;
};

TEST(FoldFullWidth, FullWidthFormsAndTheIdeographicBlank) {
  const std::vector<FoldCase> cases = {
      {"", ""},
      {"12", "12"},
      {"\x82\x50\x82\x51", "12"},                      // "１２"
      {"\x81\x7c\x82\x52\x81\x44\x82\x54", "-3.5"},    // "－３．５"
      {"\x81\x40\x82\x56\x81\x40", " 7 "},             // "　７　"
      {"\x82\x50\x82\x64\x82\x54", "1E5"},             // "１Ｅ５"
      {"\x81\x95\x82\x67\x82\x65\x82\x65", "&HFF"},    // "＆ＨＦＦ"
      {"\x82\x81\x82\x82\x82\x83", "abc"},             // "ａｂｃ"
      {"\x81\x49\x81\x60", "!~"},                      // "！～", U+FF01 and U+FF5E
      {"\x81\x5f\x81\x4d", "\\`"},                     // "＼｀"
      {"\xee\xfc\xee\xfb\xfa\x57\xfa\x56", "\"'\"'"},  // "＂＇" in both of their codes
      {"1\x81\x43"
       "000",
       "1,000"},  // "1，000"
  };
  for (const FoldCase& c : cases)
    EXPECT_EQ(foldFullWidth(c.text), std::string(c.folded)) << fromShiftJis(c.text);
}

// What the runtime writes for each of the 94 forms typed into a field (the code page's chosen
// code of each) folds to its ASCII character.
TEST(FoldFullWidth, EveryFormAsTheRuntimeWritesIt) {
  auto utf8Of = [](char32_t c) {
    return std::string{static_cast<char>(0xE0 | (c >> 12)),
                       static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                       static_cast<char>(0x80 | (c & 0x3F))};
  };
  for (char32_t c = 0xFF01; c <= 0xFF5E; ++c) {
    const Text sjis = toShiftJis(utf8Of(c));
    ASSERT_EQ(sjis.size(), 2u) << std::hex << static_cast<unsigned>(c);
    EXPECT_EQ(foldFullWidth(sjis), std::string(1, static_cast<char>(c - 0xFF01 + 0x21)))
        << std::hex << static_cast<unsigned>(c);
  }
  EXPECT_EQ(foldFullWidth(toShiftJis(utf8Of(0x3000))), " ");
}

// Every other character stays, and a trail byte is never read as the start of a character:
// "ｂP" is not "?１", "亜１" keeps its 亜, and "ソ" and "表" keep their 0x5C trail bytes.
TEST(FoldFullWidth, OtherCharactersAndTrailBytesStay) {
  const std::vector<FoldCase> cases = {
      {"\x82\x82\x50", "bP"},  // "ｂP"
      {"\x88\x9f\x82\x50",
       "\x88\x9f"
       "1"},                                     // "亜１"
      {"\x83\x5c\x95\x5c", "\x83\x5c\x95\x5c"},  // "ソ表"
      {"\x81\x5b\x82\x50",
       "\x81\x5b"
       "1"},  // "ー１": the long vowel mark is no minus
      {"\xb1"
       "5",
       "\xb1"
       "5"},                     // half-width katakana "ｱ5"
      {"\x81\x50", "\x81\x50"},  // "￣" (U+FFE3) lies outside the forms
      {"5\x82", "5\x82"},        // a lead byte without its trail
      {"\x82"
       "5",
       "\x82"
       "5"},  // a lead byte before a byte that is no trail
      {"\t5\r\n", "\t5\r\n"},
  };
  for (const FoldCase& c : cases)
    EXPECT_EQ(foldFullWidth(c.text), std::string(c.folded)) << fromShiftJis(c.text);
}

}  // namespace
}  // namespace suchi
