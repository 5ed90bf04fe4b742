#include "base/names.h"

#include <gtest/gtest.h>

#include <string>

namespace suchi {
namespace {

struct Case {
  std::string a, b;
  bool same;
};

// Shift-JIS: "ア" is 83 41 and "ャ" is 83 61, trail bytes that read as 'A' and 'a'.
TEST(EqualNoCase, FoldsAsciiLettersOnly) {
  const Case cases[] = {
      {"FORM6", "form6", true},
      {"Button3_On", "BUTTON3_ON", true},
      {"EDIT26", "EDIT26", true},
      {"", "", true},
      {"EDIT2", "EDIT26", false},
      {"EDIT26", "EDIT2", false},
      {"LIST1", "LIST2", false},
      {"A_", "a-", false},
      {"@[", "`{", false},  // the bytes beside the letters are not letters
      {"\x83\x41", "\x83\x41", true},
      {"\x83\x41", "\x83\x61", false},  // two characters, not one in two cases
      {"x\x83\x41", "X\x83\x41", true},
      {"\xC0", "\xE0", false},   // a Latin-1 reading would fold these
      {"A\x83", "a\x83", true},  // a lead byte with nothing after it is one byte
      // Past the first eight bytes, and across the ASCII / non-ASCII boundary there.
      {"MAINFORM_MOUSEWHEEL", "mainform_mousewheeL", true},
      {"MAINFORM_MOUSEWHEEL", "MAINFORM_MOUSEWHEEM", false},
      {"FORM4_START", "FORM4_STARU", false},
      {"BUTTON12\x83\x41", "button12\x83\x41", true},
      {"BUTTON12\x83\x41", "button12\x83\x61", false},
      {"ZZZZZZZZ[", "zzzzzzzz{", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(equalNoCase(c.a, c.b), c.same) << '"' << c.a << "\" vs \"" << c.b << '"';
    EXPECT_EQ(equalNoCase(c.b, c.a), c.same) << "reversed: \"" << c.a << "\" vs \"" << c.b << '"';
    // Equal names must hash alike for a table to find them; these unequal ones differ in
    // what the rule sees, which a hash folding too much (trail bytes, say) would lose.
    EXPECT_EQ(hashNoCase(c.a) == hashNoCase(c.b), c.same)
        << "hash: \"" << c.a << "\" vs \"" << c.b << '"';
  }
}

}  // namespace
}  // namespace suchi
