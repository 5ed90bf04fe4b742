#include "textconv/sjis.h"

#include <iconv.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <stdexcept>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace suchi {
namespace {

// iconv knows the code page; it is asked about each character once and the answer kept in a
// table. Handing iconv a whole text instead costs time in the square of the text's length when
// it holds characters the code page lacks: every refusal starts the conversion again.
class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == reinterpret_cast<iconv_t>(-1))
      throw std::runtime_error(std::string("iconv cannot convert ") + from + " to " + to);
  }
  ~Converter() { iconv_close(cd_); }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  // The conversion of the one character `in`; empty when iconv refuses it.
  std::string one(std::string_view in) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char buffer[16];
    char* dst = buffer;
    std::size_t dstLeft = sizeof buffer;
    if (iconv(cd_, &src, &srcLeft, &dst, &dstLeft) == static_cast<std::size_t>(-1) || srcLeft != 0)
      return {};
    if (iconv(cd_, nullptr, nullptr, &dst, &dstLeft) == static_cast<std::size_t>(-1)) return {};
    return std::string(buffer, dst);
  }

 private:
  iconv_t cd_;
};

constexpr char32_t kNoCodePoint = 0xFFFFFFFF;

// Length of the UTF-8 sequence that starts `s`, at least 1: how far a malformed sequence or a
// character outside the code page is skipped.
std::size_t utf8Length(std::string_view s) {
  const auto lead = static_cast<unsigned char>(s[0]);
  std::size_t n = lead < 0x80           ? 1
                  : (lead >> 5) == 0x6  ? 2
                  : (lead >> 4) == 0xE  ? 3
                  : (lead >> 3) == 0x1E ? 4
                                        : 1;
  // A sequence cut short by a byte that is not a continuation byte ends there.
  for (std::size_t i = 1; i < n; ++i)
    if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return i;
  return n;
}

// The code point of the well-formed UTF-8 sequence that starts `s` and its length; kNoCodePoint
// for a malformed one.
char32_t decodeUtf8(std::string_view s, std::size_t& length) {
  const auto b = [&](std::size_t i) {
    return i < s.size() ? static_cast<unsigned char>(s[i]) : 0u;
  };
  const unsigned lead = b(0);
  length = 1;
  if (lead < 0x80) return lead;
  unsigned low = 0x80, high = 0xBF;  // the range of the second byte
  char32_t cp;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, cp = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, cp = lead & 0x0F;
    if (lead == 0xE0) low = 0xA0;   // overlong
    if (lead == 0xED) high = 0x9F;  // surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, cp = lead & 0x07;
    if (lead == 0xF0) low = 0x90;   // overlong
    if (lead == 0xF4) high = 0x8F;  // above U+10FFFF
  } else {
    return kNoCodePoint;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned c = b(i);
    if (i == 1 ? (c < low || c > high) : (c & 0xC0) != 0x80) return kNoCodePoint;
    cp = (cp << 6) | (c & 0x3F);
  }
  return cp;
}

void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Code points to code page 932. A table entry holds 0 when the code point was not asked yet,
// kUnmapped when the code page lacks it, 0x100 | byte for a single byte and lead << 8 | trail
// for a pair (a lead byte is at least 0x81). Characters outside the Basic Multilingual Plane are
// not kept: each costs one question to iconv.
constexpr std::uint16_t kUnmapped = 0xFFFF;

class ToShiftJis {
 public:
  ToShiftJis() : iconv_("CP932", "UTF-8"), table_(std::make_unique<std::uint16_t[]>(0x10000)) {}

  // Appends the code page's bytes for `cp`; false (and nothing appended) when it has none.
  bool append(char32_t cp, std::string& out) {
    const std::uint16_t e = entry(cp);
    if (e == kUnmapped) return false;
    if (e < 0x200) {
      out.push_back(static_cast<char>(e & 0xFF));
    } else {
      out.push_back(static_cast<char>(e >> 8));
      out.push_back(static_cast<char>(e & 0xFF));
    }
    return true;
  }

  std::size_t width(char32_t cp) {
    const std::uint16_t e = entry(cp);
    return e == kUnmapped || e < 0x200 ? 1 : 2;
  }

 private:
  std::uint16_t entry(char32_t cp) {
    if (cp >= 0x10000) return ask(cp);
    std::uint16_t& e = table_[cp];
    if (e == 0) e = ask(cp);
    return e;
  }

  std::uint16_t ask(char32_t cp) {
    std::string utf8;
    appendUtf8(utf8, cp);
    const std::string sjis = iconv_.one(utf8);
    if (sjis.size() == 1)
      return static_cast<std::uint16_t>(0x100 | static_cast<unsigned char>(sjis[0]));
    if (sjis.size() == 2 && static_cast<unsigned char>(sjis[0]) >= 0x81)
      return static_cast<std::uint16_t>(static_cast<unsigned char>(sjis[0]) << 8 |
                                        static_cast<unsigned char>(sjis[1]));
    return kUnmapped;
  }

  Converter iconv_;
  std::unique_ptr<std::uint16_t[]> table_;
};

// Code page 932 to code points: one entry per single byte from 0x80 and per byte pair with a
// lead byte, 0 when not asked yet (no byte of the code page stands for U+0000 but the zero byte),
// kNoCodePoint when the code page gives the sequence no character.
class FromShiftJis {
 public:
  FromShiftJis() : iconv_("UTF-8", "CP932"), table_(std::make_unique<char32_t[]>(kEntries)) {}

  // The character of the `length` (1 or 2) bytes at `s`.
  char32_t decode(const unsigned char* s, std::size_t length) {
    const std::size_t index = length == 1 ? s[0] - 0x80u : pairIndex(s[0], s[1]);
    char32_t& e = table_[index];
    if (e == 0) e = ask(std::string_view(reinterpret_cast<const char*>(s), length));
    return e;
  }

  // The character of the pair `lead`, `trail` (lead from 0x80) once asked; 0 before, and
  // always 0 when the two are not a lead and a trail byte: decode asks only such pairs.
  char32_t known(unsigned char lead, unsigned char trail) const {
    return table_[pairIndex(lead, trail)];
  }

 private:
  static constexpr std::size_t kEntries = 0x80 + (0x80 << 8);

  // The entry of a byte pair, after the single bytes' entries: decode fills it, known reads it.
  static std::size_t pairIndex(unsigned lead, unsigned trail) {
    return 0x80u + ((lead - 0x80u) << 8 | trail);
  }

  [[gnu::noinline]] char32_t ask(std::string_view sjis) {
    const std::string utf8 = iconv_.one(sjis);
    std::size_t length = 0;
    const char32_t cp = utf8.empty() ? kNoCodePoint : decodeUtf8(utf8, length);
    return length == utf8.size() ? cp : kNoCodePoint;
  }

  Converter iconv_;
  std::unique_ptr<char32_t[]> table_;
};

// One of each per thread: iconv descriptors are not shared between threads.
ToShiftJis& toSjis() {
  thread_local ToShiftJis c;
  return c;
}

FromShiftJis& fromSjis() {
  thread_local FromShiftJis c;
  return c;
}

// Length of the code page 932 character that starts at `s[i]`, in a text of `n` bytes: 2 for
// a lead byte followed by a trail byte, else 1.
std::size_t sjisLength(const unsigned char* s, std::size_t i, std::size_t n) {
  return isLeadByte(s[i]) && i + 1 < n && isTrailByte(s[i + 1]) ? 2 : 1;
}

// The code point of the UTF-16 character at `at`, moving `at` past it; kNoCodePoint for a
// surrogate without its partner.
char32_t decodeUtf16(std::u16string_view s, std::size_t& at) {
  const char16_t c = s[at++];
  if (c < 0xD800 || c > 0xDFFF) return c;
  if (c <= 0xDBFF && at < s.size() && s[at] >= 0xDC00 && s[at] <= 0xDFFF)
    return 0x10000 + ((static_cast<char32_t>(c) - 0xD800) << 10) + (s[at++] - 0xDC00);
  return kNoCodePoint;
}

// Hands `append` the code point of each character of `sjis` in turn, kNoCodePoint for a
// sequence to which the code page gives no character.
template <typename Append>
void eachShiftJisCharacter(std::string_view sjis, Append append) {
  FromShiftJis& table = fromSjis();
  const auto* s = reinterpret_cast<const unsigned char*>(sjis.data());
  const std::size_t n = sjis.size();
  for (std::size_t i = 0; i < n;) {
    if (s[i] < 0x80) {
      append(s[i++]);
      continue;
    }
    const std::size_t length = sjisLength(s, i, n);
    append(table.decode(s + i, length));
    i += length;
  }
}

// Converts `utf8`; returns whether nothing was replaced.
bool convertUtf8(std::string_view utf8, Text& out) {
  ToShiftJis& table = toSjis();
  out.reserve(utf8.size());
  bool exact = true;
  for (std::size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
      continue;
    }
    std::size_t length = 0;
    const char32_t cp = decodeUtf8(utf8.substr(i), length);
    if (cp != kNoCodePoint && table.append(cp, out)) {
      i += length;
      continue;
    }
    out.push_back('?');
    exact = false;
    i += cp != kNoCodePoint ? length : utf8Length(utf8.substr(i));
  }
  return exact;
}

}  // namespace

Text toShiftJis(std::string_view utf8) {
  if (isAscii(utf8)) return Text(utf8);
  Text out;
  convertUtf8(utf8, out);
  return out;
}

Text toShiftJis(std::u16string_view utf16) {
  ToShiftJis& table = toSjis();
  Text out;
  out.reserve(utf16.size());
  for (std::size_t i = 0; i < utf16.size();) {
    if (utf16[i] < 0x80) {
      out.push_back(static_cast<char>(utf16[i++]));
      continue;
    }
    const char32_t cp = decodeUtf16(utf16, i);
    if (cp == kNoCodePoint || !table.append(cp, out)) out.push_back('?');
  }
  return out;
}

std::size_t shiftJisWidth(std::u16string_view utf16, std::size_t& at) {
  if (utf16[at] < 0x80) return ++at, 1;
  const char32_t cp = decodeUtf16(utf16, at);
  return cp == kNoCodePoint ? 1 : toSjis().width(cp);
}

std::string fromShiftJis(std::string_view sjis) {
  if (isAscii(sjis)) return std::string(sjis);
  std::string out;
  out.reserve(sjis.size() * 3 / 2 + 4);
  eachShiftJisCharacter(sjis, [&out](char32_t cp) {
    if (cp == kNoCodePoint)
      out.push_back('?');
    else
      appendUtf8(out, cp);
  });
  return out;
}

std::size_t fromShiftJisToUtf16(std::string_view sjis, char16_t* out) {
  FromShiftJis& table = fromSjis();
  const auto* s = reinterpret_cast<const unsigned char*>(sjis.data());
  const std::size_t n = sjis.size();
  char16_t* at = out;
  std::size_t i = 0;
  while (i < n) {
    const unsigned char c = s[i];
    if (c < 0x80) {
#if defined(__SSE2__)
      // A run of ASCII eight at a time. Each byte before it wrote at most two units, so the
      // eight written here stay inside the room of 2 × n.
      if (i + 8 <= n) {
        do {
          const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + i));
          _mm_storeu_si128(reinterpret_cast<__m128i*>(at),
                           _mm_unpacklo_epi8(bytes, _mm_setzero_si128()));
          const auto high = static_cast<unsigned>(_mm_movemask_epi8(bytes)) & 0xFF;
          const auto ascii = high ? static_cast<std::size_t>(std::countr_zero(high)) : 8;
          i += ascii, at += ascii;
          if (high) break;
        } while (i + 8 <= n);
        continue;
      }
#endif
      *at++ = c;
      ++i;
      continue;
    }
    // A run of double-byte characters already asked, as most are, in one look each.
    if (i + 1 < n) {
      std::size_t j = i;
      for (char32_t cp;
           j + 1 < n && s[j] >= 0x80 && (cp = table.known(s[j], s[j + 1])) - 1 < 0xFFFF; j += 2)
        *at++ = static_cast<char16_t>(cp);
      if (j != i) {
        i = j;
        continue;
      }
    }
    const std::size_t length = sjisLength(s, i, n);
    const char32_t cp = table.decode(s + i, length);
    i += length;
    if (cp == kNoCodePoint) {
      *at++ = u'?';
    } else if (cp < 0x10000) {
      *at++ = static_cast<char16_t>(cp);
    } else {
      *at++ = static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10));
      *at++ = static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
  }
  return static_cast<std::size_t>(at - out);
}

bool fitsShiftJis(std::string_view utf8) {
  if (isAscii(utf8)) return true;
  Text out;
  return convertUtf8(utf8, out);
}

bool isUtf8(std::string_view utf8) {
  for (std::size_t i = 0; i < utf8.size();) {
    std::size_t length = 0;
    if (decodeUtf8(utf8.substr(i), length) == kNoCodePoint) return false;
    i += length;
  }
  return true;
}

}  // namespace suchi
