#include "runtime/qtext.h"

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_map>

#include "textconv/sjis.h"

namespace suchi::rt::detail {
namespace {

// Looks texts up by their bytes without making a string of them first.
struct BytesHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

}  // namespace

std::string_view uptoZero(const Text& text) {
  const std::size_t zero = text.find('\0');
  return std::string_view(text).substr(0, zero);
}

QString toQt(std::string_view sjis) {
  // ASCII, as names and many captions are, reads the same in code page 932: no conversion.
  if (std::all_of(sjis.begin(), sjis.end(),
                  [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    return QString::fromLatin1(sjis.data(), static_cast<qsizetype>(sjis.size()));
  // The Japanese texts of the definitions come again with every play of a form: each is
  // converted once and then handed out as a shared copy. The cache is bounded so that texts a
  // program makes up as it runs cannot make it grow without end.
  thread_local std::unordered_map<std::string, QString, BytesHash, std::equal_to<>> converted;
  if (const auto hit = converted.find(sjis); hit != converted.end()) return hit->second;
  const std::string utf8 = fromShiftJis(sjis);
  QString text = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  constexpr std::size_t kMaxCached = 1024, kMaxCachedBytes = 256;
  if (sjis.size() <= kMaxCachedBytes) {
    if (converted.size() >= kMaxCached) converted.clear();
    converted.emplace(std::string(sjis), text);
  }
  return text;
}

Text fromQt(const QString& text) {
  return toShiftJis(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                        static_cast<std::size_t>(text.size())));
}

QString toQtLines(std::string_view sjis) {
  QString s = toQt(sjis);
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
