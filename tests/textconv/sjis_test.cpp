#include "textconv/sjis.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <random>
#include <string>

namespace suchi {
namespace {

TEST(ShiftJis, RoundTripsTheScreenTexts) {
  struct Case {
    const char* utf8;
    const char* sjis;
  };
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
  EXPECT_EQ(toShiftJis("a\xF0\x9F\x98\x80"
                       "b"),
            "a?b");                            // an emoji
  EXPECT_EQ(toShiftJis("\xE4\xB8"), "?");      // a truncated UTF-8 sequence
  EXPECT_EQ(toShiftJis("x\xC3\xA9y"), "x?y");  // é is not in code page 932
  EXPECT_FALSE(fitsShiftJis("\xC3\xA9"));
  EXPECT_EQ(fromShiftJis("\x82"), "?");  // a lone lead byte
  EXPECT_EQ(fromShiftJis("1\x82\x4f"
                         "2"),
            "1０2");
}

// The conversion as iconv does it over a whole text, each refused character replaced by "?"
// (in the encoding `to`): slow on such texts, and the reference that the table-driven
// conversion must match.
std::string byIconv(const char* to, const char* from, std::string_view in,
                    std::size_t (*skip)(std::string_view), std::string_view question = "?") {
  iconv_t cd = iconv_open(to, from);
  std::string out;
  char* src = const_cast<char*>(in.data());
  std::size_t left = in.size();
  while (left > 0) {
    char buffer[256];
    char* dst = buffer;
    std::size_t room = sizeof buffer;
    const std::size_t rc = iconv(cd, &src, &left, &dst, &room);
    out.append(buffer, dst);
    if (rc != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    const std::size_t n = std::min(left, skip(std::string_view(src, left)));
    src += n, left -= n;
    out += question;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
  }
  iconv_close(cd);
  return out;
}

std::size_t utf8Skip(std::string_view s) {
  const auto lead = static_cast<unsigned char>(s[0]);
  std::size_t n = lead < 0x80           ? 1
                  : (lead >> 5) == 0x6  ? 2
                  : (lead >> 4) == 0xE  ? 3
                  : (lead >> 3) == 0x1E ? 4
                                        : 1;
  for (std::size_t i = 1; i < n; ++i)
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return i;
  return n;
}

std::size_t sjisSkip(std::string_view s) {
  const auto lead = static_cast<unsigned char>(s[0]);
  if (!((lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC)) || s.size() < 2) return 1;
  const auto trail = static_cast<unsigned char>(s[1]);
  return trail >= 0x40 && trail <= 0xFC && trail != 0x7F ? 2 : 1;
}

// The UTF-16 conversion of `sjis` as the bytes of UTF-16LE, to set beside iconv's.
std::string utf16Bytes(std::string_view sjis) {
  std::u16string units(2 * sjis.size(), u'\0');
  units.resize(fromShiftJisToUtf16(sjis, units.data()));
  std::string bytes;
  for (const char16_t u : units) {
    bytes.push_back(static_cast<char>(u & 0xFF));
    bytes.push_back(static_cast<char>(u >> 8));
  }
  return bytes;
}
constexpr std::string_view kQuestion16("?\0", 2);

std::string utf8Of(char32_t cp) {
  std::string out;
  if (cp < 0x80)
    out = {static_cast<char>(cp)};
  else if (cp < 0x800)
    out = {static_cast<char>(0xC0 | cp >> 6), static_cast<char>(0x80 | (cp & 0x3F))};
  else if (cp < 0x10000)
    out = {static_cast<char>(0xE0 | cp >> 12), static_cast<char>(0x80 | (cp >> 6 & 0x3F)),
           static_cast<char>(0x80 | (cp & 0x3F))};
  else
    out = {static_cast<char>(0xF0 | cp >> 18), static_cast<char>(0x80 | (cp >> 12 & 0x3F)),
           static_cast<char>(0x80 | (cp >> 6 & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
  return out;
}

// Every character of the Basic Multilingual Plane, from UTF-8 and from UTF-16, each between two
// ASCII letters so that the neighbours are checked as well.
TEST(ShiftJis, EveryCharacterConvertsAsIconvConvertsIt) {
  for (std::uint32_t cp = 0; cp < 0x10000; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const std::string utf8 = "a" + utf8Of(cp) + "b";
    const std::string expected = byIconv("CP932", "UTF-8", utf8, utf8Skip);
    ASSERT_EQ(toShiftJis(utf8), expected) << std::hex << cp;
    const std::u16string utf16{u'a', static_cast<char16_t>(cp), u'b'};
    ASSERT_EQ(toShiftJis(utf16), expected) << std::hex << cp;
    std::size_t at = 1;
    ASSERT_EQ(shiftJisWidth(utf16, at), expected.size() - 2) << std::hex << cp;
    ASSERT_EQ(at, 2u);
  }
  EXPECT_EQ(toShiftJis(std::u16string{u'x', char16_t(0xD83D), char16_t(0xDE00), u'y'}),
            "x?y");  // a pair
  EXPECT_EQ(toShiftJis(std::u16string{char16_t(0xD83D), u'y', char16_t(0xDE00)}),
            "?y?");  // lone halves
}

TEST(ShiftJis, EveryByteAndBytePairConvertsAsIconvConvertsIt) {
  for (unsigned lead = 0; lead < 0x100; ++lead) {
    for (unsigned trail = 0; trail < 0x100; ++trail) {
      const std::string sjis{'a', static_cast<char>(lead), static_cast<char>(trail), 'b'};
      ASSERT_EQ(fromShiftJis(sjis), byIconv("UTF-8", "CP932", sjis, sjisSkip))
          << std::hex << lead << " " << trail;
      ASSERT_EQ(utf16Bytes(sjis), byIconv("UTF-16LE", "CP932", sjis, sjisSkip, kQuestion16))
          << std::hex << lead << " " << trail;
    }
    const std::string alone{static_cast<char>(lead)};
    ASSERT_EQ(fromShiftJis(alone), byIconv("UTF-8", "CP932", alone, sjisSkip)) << std::hex << lead;
    ASSERT_EQ(utf16Bytes(alone), byIconv("UTF-16LE", "CP932", alone, sjisSkip, kQuestion16))
        << std::hex << lead;
  }
}

// Random bytes are mostly malformed UTF-8: cut sequences, overlong forms, surrogates.
TEST(ShiftJis, MalformedTextsConvertAsIconvConvertsThem) {
  std::mt19937 random(12);
  const char pieces[] = {'\x80', '\xBF', '\xC0', '\xC1', '\xC3', '\xE0', '\xED', '\xA0', '\xF0',
                         '\xF4', '\x90', '\xF5', '\xFF', '\x82', '\x4F', 'a',    '\xE3', '\x81'};
  for (int round = 0; round < 20000; ++round) {
    std::string s(random() % 12, ' ');
    for (char& c : s)
      c = random() % 3 ? pieces[random() % sizeof pieces] : static_cast<char>(random());
    ASSERT_EQ(toShiftJis(s), byIconv("CP932", "UTF-8", s, utf8Skip)) << testing::PrintToString(s);
    ASSERT_EQ(fromShiftJis(s), byIconv("UTF-8", "CP932", s, sjisSkip)) << testing::PrintToString(s);
    ASSERT_EQ(utf16Bytes(s), byIconv("UTF-16LE", "CP932", s, sjisSkip, kQuestion16))
        << testing::PrintToString(s);
  }
  for (const char* bad :
       {"\xC3\x28", "\xC0\xAF", "\xE0\x80\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE4\xB8"})
    EXPECT_FALSE(isUtf8(bad)) << testing::PrintToString(bad);
  for (const char* good : {"", "abc", "数値", "\xF0\x9F\x98\x80", "\xEF\xBF\xBF", "\xC2\x80"})
    EXPECT_TRUE(isUtf8(good)) << testing::PrintToString(good);
}

// Texts as the forms hold them: runs of ASCII of every length beside double-byte characters,
// half-width katakana and stray bytes, each conversion set beside iconv's over the whole text.
// The runs cross every alignment of a block of eight bytes, the cut at either end included.
TEST(ShiftJis, MixedTextsConvertAsIconvConvertsThem) {
  std::mt19937 random(7);
  const std::string_view pieces[] = {"\x90\x94", "\x82\xA0", "\x81\x40", "\x83\x5C", "\xEA\xA4",
                                     "\xB1",     "\xDF",     "\x80",     "\xA0",     "\xFD",
                                     "\x82",     "\x85\x40", "\x82\x7F", "\x81\x0A"};
  for (int round = 0; round < 5000; ++round) {
    std::string s;
    const int parts = static_cast<int>(random() % 8);
    for (int p = 0; p < parts; ++p) {
      if (random() % 2) {
        for (unsigned k = random() % 20; k > 0; --k)
          s.push_back(static_cast<char>(random() % 0x80));
      } else {
        s += pieces[random() % std::size(pieces)];
      }
    }
    ASSERT_EQ(utf16Bytes(s), byIconv("UTF-16LE", "CP932", s, sjisSkip, kQuestion16))
        << testing::PrintToString(s);
    ASSERT_EQ(fromShiftJis(s), byIconv("UTF-8", "CP932", s, sjisSkip)) << testing::PrintToString(s);
  }
}

// 40,000 characters outside the code page: once a freeze of seconds, now as quick as any text.
TEST(ShiftJis, LongTextsOutsideTheCodePageConvert) {
  std::string utf8;
  for (int i = 0; i < 40000; ++i) utf8 += i % 2 ? "\xC3\xA9" : "\xE3\x81\x82";  // é, あ
  const Text sjis = toShiftJis(utf8);
  ASSERT_EQ(sjis.size(), 60000u);
  EXPECT_EQ(sjis.substr(0, 3), "\x82\xA0?");
  EXPECT_FALSE(fitsShiftJis(utf8));
  std::u16string utf16(40000, u'\u00E9');
  EXPECT_EQ(toShiftJis(utf16), std::string(40000, '?'));
}

}  // namespace
}  // namespace suchi
