#include "runtime/qtext.h"

#include <algorithm>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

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
  if (std::all_of(sjis.begin(), sjis.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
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

Text fromQt(const QString& text) { return toShiftJis(text.toStdString()); }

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

std::int64_t sjisBytes(const QString& text) {
  return static_cast<std::int64_t>(fromQt(text).size()) + text.count(QChar('\n'));
}

QString fitBytes(const QString& text, std::int64_t bytes) {
  if (sjisBytes(text) <= bytes) return text;
  // Cut only between characters, never inside a surrogate pair.
  std::vector<qsizetype> cuts{0};
  for (qsizetype i = 0; i < text.size(); ++i)
    if (!text[i].isHighSurrogate() || i + 1 == text.size()) cuts.push_back(i + 1);
  // Binary search over the cuts: one conversion per step rather than one per character.
  std::size_t low = 0, high = cuts.size() - 1;  // cuts[low] fits, cuts[high] does not
  while (high - low > 1) {
    const std::size_t mid = (low + high) / 2;
    if (sjisBytes(text.left(cuts[mid])) <= bytes)
      low = mid;
    else
      high = mid;
  }
  return text.left(cuts[low]);
}

}  // namespace suchi::rt::detail
