#include "runtime/qtext.h"

#include <algorithm>
#include <string>

#include "textconv/sjis.h"

namespace suchi::rt::detail {
std::string_view uptoZero(const Text& text) {
  const std::size_t zero = text.find('\0');
  return std::string_view(text).substr(0, zero);
}

QString toQt(std::string_view sjis) {
  // ASCII, as names and many captions are, reads the same in code page 932: no conversion.
  if (std::all_of(sjis.begin(), sjis.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return QString::fromLatin1(sjis.data(), static_cast<qsizetype>(sjis.size()));
  QString text(static_cast<qsizetype>(2 * sjis.size()), Qt::Uninitialized);
  text.truncate(
      static_cast<qsizetype>(fromShiftJisToUtf16(sjis, reinterpret_cast<char16_t*>(text.data()))));
  return text;
}

Text fromQt(const QString& text) {
  return toShiftJis(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                        static_cast<std::size_t>(text.size())));
}

QString toQtLines(std::string_view sjis) {
  QString s = toQt(sjis);
  if (s.contains(QChar('\r'))) s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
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
