#include "formdef/assembler.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "formdef/printer.h"
#include "screens/resources.h"
#include "script_builder.h"

// The definitions here are byte chains laid out by hand, a command or a case a line, so that
// they read as the scripts they stand for; the formatter would put every call on a line of its
// own.
// clang-format off

namespace suchi::formdef {
namespace {

std::string readSource(const std::string& name) {
  std::ifstream in(std::string(SUCHI_SCREENS_SOURCE_DIR) + "/" + name);
  EXPECT_TRUE(in) << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The source without its comment lines: what the disassembler prints.
std::string withoutComments(const std::string& source) {
  std::istringstream in(source);
  std::string line, out;
  while (std::getline(in, line))
    if (line.empty() || line[0] != ';') out += line + "\n";
  return out;
}

// Sources and the error each gives ("" for none); a source refused leaves no bytes.
struct SourceRow {
  std::string source;
  std::string error;
};

void expectErrors(const std::vector<SourceRow>& rows) {
  for (const SourceRow& row : rows) {
    const Assembled a = assemble(row.source, "s.form");
    EXPECT_EQ(a.error, row.error) << ::testing::PrintToString(row.source);
    EXPECT_EQ(a.bytes.empty(), !row.error.empty() || row.source.find_first_not_of(" \n") == std::string::npos);
  }
}

TEST(Assembler, ScreensRoundTrip) {
  for (const char* name : {"mainform", "form6", "form7", "form11"}) {
    SCOPED_TRACE(name);
    const std::string source = readSource(std::string(name) + ".form");
    const Assembled a = assemble(source, name);
    ASSERT_EQ(a.error, "");
    const auto embedded = findResource(name);
    ASSERT_TRUE(embedded.has_value());
    EXPECT_EQ(a.bytes, std::vector<std::uint8_t>(embedded->begin(), embedded->end()));
    const std::string listing = disassemble(a.bytes);
    EXPECT_EQ(listing, withoutComments(source));
    EXPECT_EQ(assemble(listing, name).bytes, a.bytes);
  }
}

TEST(Assembler, AnyBinaryDisassemblesToTheSameBytes) {
  using testing::Bytes;
  const std::vector<std::vector<std::uint8_t>> binaries = {
      {},
      {'F', 'B', 1},
      Bytes().header().end().b,
      Bytes().form().i16(11).raw("\x81\x40\r\n\"\\\x01").i16(11).raw("\xff\xfe\x81").end().i16(7).i16(9).b,
      Bytes().form().i16(80).i16(1).i16(101).text("A").i16(99).i16(5).end().b,   // an event code out of range
      Bytes().form().i16(99).i32(123).b,                                          // an undefined code
      Bytes().form().begin().i16(159).i32(1).b,                                   // cut short
      {'Z', 'Z', 0xff, 0xff, 0, 0x80, 0, 0, 2, 0},
  };
  for (const auto& b : binaries) {
    const std::string listing = disassemble(b);
    const Assembled a = assemble(listing, "listing");
    EXPECT_EQ(a.error, "") << listing;
    EXPECT_EQ(a.bytes, b) << listing;
  }
  EXPECT_EQ(disassemble(Bytes().form().i16(99).b),
            "FB 1 1\n__CLASS \"F\" \"\"\n__CREATE3 0 0x00CF0115 0x00000000\n"
            "; offset 0x19: undefined command code 99\nBYTES 0x63 0x00\n");
  EXPECT_EQ(disassemble(Bytes().header().i16(11).raw("a\r\nb").end().i16(0).b),
            "FB 1 1\n__WINDOWTITLE \"a\\r\\nb\"\nEND\n; 2 bytes after the end of the script, never read\nBYTES 0x00 0x00\n");
}

TEST(Assembler, SyntaxAndOperands) {
  const Assembled a = assemble(
      "FB 1 1 ; the header\n"
      "  __create3 7 0x50810184 0   ; mnemonics in any case\n"
      "__WINDOWSIZE3 0 -1 0x10 2147483647 -2147483648\n"
      "__FONTFACECHARSET \"ＭＳ\\x81\\x40\" 1 0\n"
      "__EVENT 1 101 \"A_ON\" 120 \"B\"\n"
      "\n"
      "END\n",
      "t.form");
  ASSERT_EQ(a.error, "");
  using testing::Bytes;
  EXPECT_EQ(a.bytes, Bytes().header().i16(112).i32(7).i32(0x50810184).i32(0)
                         .i16(159).i32(0).i32(-1).i32(16).i32(2147483647).i32(-2147483648LL)
                         .i16(76).raw("\x82\x6c\x82\x72\x81\x40").i16(1).i16(0)
                         .i16(80).i16(1).i16(101).raw("A_ON").i16(120).raw("B").i16(2).end().b);
}

TEST(Assembler, MalformedSourcesNameFileLineAndText) {
  expectErrors({
      {"FB 1 1\n__FOO 1\n", "s.form:2: unknown command: __FOO"},
      {"__FONTSIZE x12\n", "s.form:1: expected int16, found x12"},
      {"__FONTSIZE 12 13\n", "s.form:1: too many operands: 13"},
      {"__FONTSIZE\n", "s.form:1: missing int16 after __FONTSIZE"},
      {"__FONTSIZE 40000\n", "s.form:1: int16 out of range -32768 to 32767: 40000"},
      {"__CTRLTEXTCOLOR -1\n", "s.form:1: colour out of range 0 to 4294967295: -1"},
      {"__WINDOWTITLE \"abc\n", "s.form:1: unterminated text: \"abc"},
      {"\n\n__WINDOWTITLE \"数値😀\"\n", "s.form:3: character not in code page 932: \"😀\""},
      {"__WINDOWTITLE \"a\\x00\"\n", "s.form:1: a text cannot hold a zero byte: \"a\\x00"},
      {"__WINDOWTITLE \"\\q\"\n", "s.form:1: unknown escape \\q"},
      {"__WINDOWTITLE 5\n", "s.form:1: expected a quoted text, found 5"},
      {"__EVENT 1 99 \"A\"\n", "s.form:1: event code out of range 100 to 120: 99"},
      {"\"text\"\n", "s.form:1: expected a command, found \"text\""},
      {"__FONTSIZE 0x\n", "s.form:1: bad number: 0x"},
      {"BYTES 256\n", "s.form:1: byte out of range 0 to 255: 256"},
  });
}

// A raw zero byte once went into the binary and cut the text there; malformed UTF-8 was taken for
// a character outside the code page; a huge token went whole into the message.
TEST(Assembler, HostileTextsAreRefusedWithAShortMessage) {
  expectErrors({
      {std::string("FB 1 1\n__WINDOWTITLE \"a\0b\"\nEND\n", 27), "s.form:2: a text cannot hold a zero byte: \"a\\x00"},
      {"__WINDOWTITLE \"\xC3\x28\"\n", "s.form:1: text is not UTF-8: \"\\xC3(\""},
      {"__WINDOWTITLE \"\xC0\xAF\"\n", "s.form:1: text is not UTF-8: \"\\xC0\\xAF\""},         // overlong "/"
      {"__WINDOWTITLE \"x\xED\xA0\x80\"\n", "s.form:1: text is not UTF-8: \"x\\xED\\xA0\\x80\""},  // a surrogate
      {"__WINDOWTITLE \"\xF4\x90\x80\x80\"\n", "s.form:1: text is not UTF-8: \"\\xF4\\x90\\x80\\x80\""},
      {"__W\xFF\n", "s.form:1: unknown command: __W\\xFF"},
  });
  // A token of a megabyte: the message quotes 40 bytes of it.
  const std::string huge(1 << 20, 'x');
  for (const std::string& source : {"__" + huge + "\n", "__WINDOWTITLE \"" + huge + "\n", "__FONTSIZE 1" + huge + "\n",
                                    "__FONTSIZE 1 " + huge + "\n"}) {
    const Assembled a = assemble(source, "s.form");
    EXPECT_LT(a.error.size(), 120u) << a.error.substr(0, 200);
    EXPECT_TRUE(a.error.ends_with("...")) << a.error.substr(0, 200);
  }
  const Assembled kanji = assemble("__WINDOWTITLE \"" + std::string(30, 'a') + "数値計算数値計算\n", "s.form");
  EXPECT_EQ(kanji.error, "s.form:1: unterminated text: \"" + std::string(30, 'a') + "数値計...");  // cut between characters
}

TEST(Assembler, EveryBlockIsClosedAndNothingFollowsTheScript) {
  expectErrors({
      {"FB 1 1\n__HIDDEN 1\n", "s.form:2: the script has no END to close it"},
      {"FB 1 1\nBEGIN\n  BEGIN\n  END\n__HIDDEN 1\n", "s.form:2: BEGIN without END"},
      {"FB 1 1\nBEGIN\n  BEGIN\n  END\n__HIDDEN 1\nEND\n", "s.form:6: the script has no END to close it"},
      {"FB 1 1\nEND\n__HIDDEN 1\n", "s.form:3: after the END that closes the script, never read: __HIDDEN"},
      {"FB 1 1\nbegin\nend\nend\nEND\n", "s.form:5: after the END that closes the script, never read: END"},
      {"FB 1 1\nBEGIN\nEND\nEND\n", ""},
      {"FB 1 1\nEND\nBYTES 0x01 0x00\n", ""},       // bytes after the script, as a listing shows them
      {"FB 1 1\n__HIDDEN 1\nBYTES\n", ""},           // a script cut short, as a listing shows it
      {"FB 1 1\n", ""},
  });
}

// Two blanks a level made the listing of 16,000 unclosed BEGINs 256 MB.
TEST(Assembler, DeepNestingListsInLinearSpace) {
  using testing::Bytes;
  Bytes deep;
  deep.header();
  for (int i = 0; i < 16000; ++i) deep.begin();
  const std::string listing = disassemble(deep.b);
  EXPECT_LT(listing.size(), 16000u * 100);
  EXPECT_NE(listing.find("\n" + std::string(64, ' ') + "BEGIN ; depth 15999\n"), std::string::npos);
  EXPECT_NE(listing.find("\n" + std::string(62, ' ') + "BEGIN\n"), std::string::npos);
  EXPECT_EQ(assemble(listing, "deep").bytes, deep.b);
  for (int i = 0; i <= 16000; ++i) deep.end();
  const std::string closed = disassemble(deep.b);
  EXPECT_LT(closed.size(), 32001u * 100);
  const Assembled again = assemble(closed, "deep");
  EXPECT_EQ(again.error, "");
  EXPECT_EQ(again.bytes, deep.b);
}

}  // namespace
}  // namespace suchi::formdef
// clang-format on
