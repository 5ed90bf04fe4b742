#include "runtime/field_bytes.h"

#include <QTextCursor>
#include <QTextDocument>

#include "textconv/sjis.h"

namespace suchi::rt::detail {

namespace {

// The bytes of the character at `at`, which moves past it: in a multi-line field a line feed
// stands for CR LF.
std::int64_t charBytes(std::u16string_view units, std::size_t& at, bool multiLine) {
  if (multiLine && units[at] == u'\n') {
    ++at;
    return 2;
  }
  return static_cast<std::int64_t>(shiftJisWidth(units, at));
}

// The paragraph and line separators a document's text holds, as line feeds.
void separatorsAsLineFeeds(QString& text) {
  text.replace(QChar::ParagraphSeparator, QChar('\n'));
  text.replace(QChar::LineSeparator, QChar('\n'));
}

}  // namespace

std::int64_t fieldBytes(QStringView text, bool multiLine) {
  const std::u16string_view units(reinterpret_cast<const char16_t*>(text.utf16()),
                                  static_cast<std::size_t>(text.size()));
  std::int64_t bytes = 0;
  for (std::size_t at = 0; at < units.size();) bytes += charBytes(units, at, multiLine);
  return bytes;
}

QString asFieldLines(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QChar('\r'), QChar('\n'));
  separatorsAsLineFeeds(text);
  return text;
}

QString fitBytes(const QString& text, std::int64_t bytes, bool multiLine) {
  const std::u16string_view units(reinterpret_cast<const char16_t*>(text.utf16()),
                                  static_cast<std::size_t>(text.size()));
  std::int64_t used = 0;
  std::size_t at = 0;
  while (at < units.size()) {
    std::size_t next = at;
    const std::int64_t width = charBytes(units, next, multiLine);
    if (used + width > bytes) break;
    used += width;
    at = next;
  }
  return text.left(static_cast<qsizetype>(at));
}

DocumentBytes::DocumentBytes(QTextDocument* document) : QObject(document), document_(document) {
  connect(document, &QTextDocument::contentsChange, this, &DocumentBytes::changed);
  recount();
}

void DocumentBytes::recount() {
  text_ = document_->toPlainText();
  separatorsAsLineFeeds(text_);
  bytes_ = fieldBytes(text_, true);
}

void DocumentBytes::changed(int position, int removed, int added) {
  // A change reported over the whole document (setting its text) counts reach past its end:
  // count it all again, as also when the record and the document disagree.
  if (position < 0 || removed < 0 || added < 0 || position + removed > text_.size())
    return recount();
  QTextCursor range(document_);
  range.setPosition(position);
  range.setPosition(std::min(position + added, document_->characterCount() - 1),
                    QTextCursor::KeepAnchor);
  QString inserted = range.selectedText();
  separatorsAsLineFeeds(inserted);
  // A surrogate pair that the change splits or joins counts as one character: take the halves
  // beside the change into the count before and after it.
  const qsizetype left = position > 0 && text_[position - 1].isHighSurrogate() ? 1 : 0;
  const qsizetype right =
      position + removed < text_.size() && text_[position + removed].isLowSurrogate() ? 1 : 0;
  const QStringView all(text_);
  const std::int64_t before = fieldBytes(all.mid(position - left, removed + left + right), true);
  text_.replace(position, removed, inserted);
  bytes_ +=
      fieldBytes(QStringView(text_).mid(position - left, inserted.size() + left + right), true) -
      before;
  if (text_.size() != document_->characterCount() - 1) recount();
}

}  // namespace suchi::rt::detail
