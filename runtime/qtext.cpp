#include "runtime/qtext.h"

#include <bit>
#include <cstdint>
#include <string>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "textconv/sjis.h"

namespace suchi::rt::detail {
std::string_view uptoZero(const Text& text) {
  const std::size_t zero = text.find('\0');
  return std::string_view(text).substr(0, zero);
}

QString toQt(std::string_view sjis) {
  // ASCII, as names and many captions are, reads the same in code page 932: no conversion.
  if (isAscii(sjis)) return fromAscii(sjis);
  QString text(static_cast<qsizetype>(2 * sjis.size()), Qt::Uninitialized);
  text.truncate(
      static_cast<qsizetype>(fromShiftJisToUtf16(sjis, reinterpret_cast<char16_t*>(text.data()))));
  return text;
}

namespace {

#if defined(__SSE2__)
// Widens p[0..8) into out[0..8) and returns a bit for each of the bytes that is zero or from
// 0x80 up. The texts are short: eight at a time costs less than a loop of single characters.
unsigned widenEight(const char* p, char16_t* out) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i bytes = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(bytes, zero));
  const __m128i stops = _mm_or_si128(bytes, _mm_cmpeq_epi8(bytes, zero));
  return static_cast<unsigned>(_mm_movemask_epi8(stops)) & 0xFF;
}
#endif

}  // namespace

QString fromAscii(std::string_view ascii) {
  const char* p = ascii.data();
  const std::size_t n = ascii.size();
  // The empty text as QString::fromLatin1 gives it, null or not as the view is.
  if (n == 0) return QString::fromLatin1(p, 0);
  QString text(static_cast<qsizetype>(n), Qt::Uninitialized);
  char16_t* out = reinterpret_cast<char16_t*>(text.data());
  std::size_t at = 0;
#if defined(__SSE2__)
  if (n >= 8) {
    // The last eight are read and written again in part.
    for (; at + 8 <= n; at += 8) widenEight(p + at, out + at);
    if (at < n) widenEight(p + n - 8, out + n - 8);
    return text;
  }
#endif
  for (; at < n; ++at) out[at] = static_cast<unsigned char>(p[at]);
  return text;
}

QString toQtUptoZero(std::string_view sjis) {
  const char* p = sjis.data();
  const std::size_t n = sjis.size();
  if (n == 0) return QString::fromLatin1(p, 0);
  // Written as if every byte were ASCII; the first that is zero or not ends the pass.
  QString text(static_cast<qsizetype>(n), Qt::Uninitialized);
  char16_t* out = reinterpret_cast<char16_t*>(text.data());
  std::size_t stop = n;
  std::size_t at = 0;
#if defined(__SSE2__)
  if (n >= 8) {
    for (; at + 8 <= n; at += 8) {
      if (const unsigned stops = widenEight(p + at, out + at)) {
        stop = at + static_cast<std::size_t>(std::countr_zero(stops));
        break;
      }
    }
    if (stop == n && at < n) {
      if (const unsigned stops = widenEight(p + n - 8, out + n - 8))
        stop = n - 8 + static_cast<std::size_t>(std::countr_zero(stops));
    }
  } else
#endif
  {
    for (; at < n; ++at) {
      const auto c = static_cast<unsigned char>(p[at]);
      if (c == 0 || c >= 0x80) {
        stop = at;
        break;
      }
      out[at] = c;
    }
  }
  if (stop == n) return text;
  if (p[stop] == 0) {
    text.truncate(static_cast<qsizetype>(stop));
    return text;
  }
  return toQt(sjis.substr(0, sjis.find('\0')));
}

Text fromQt(const QString& text) {
  return toShiftJis(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                        static_cast<std::size_t>(text.size())));
}

QString toQtLines(std::string_view sjis) {
  QString s = toQt(sjis);
  // A byte 0x0D is a carriage return wherever it stands: no trail byte is below 0x40.
  if (sjis.find('\r') != std::string_view::npos)
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return s;
}

Text fromQtLines(const QString& text) {
  QString s = text;
  s.replace(QChar::ParagraphSeparator, QChar('\n'));
  s.replace(QChar::LineSeparator, QChar('\n'));
  s.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
  return fromQt(s);
}

}  // namespace suchi::rt::detail
