// The byte limit of the edit fields: what a field's text takes in Shift-JIS, counted as the field
// will hold it, and kept up to date edit by edit so that a key costs the same in a full field as
// in an empty one.
#pragma once

#include <QObject>
#include <QString>
#include <QStringView>
#include <cstdint>

class QTextDocument;

namespace suchi::rt::detail {

// Bytes that `text` takes in Shift-JIS. In a multi-line field a line feed stands for the CR LF
// that the program reads.
std::int64_t fieldBytes(QStringView text, bool multiLine);

// `text` as a multi-line field holds it: CR LF, a lone CR, a lone LF and the paragraph and line
// separators each become one line feed.
QString asFieldLines(QString text);

// The longest prefix of `text`, cut between characters, that takes at most `bytes` bytes; one
// pass over the text.
QString fitBytes(const QString& text, std::int64_t bytes, bool multiLine);

// The bytes of a multi-line field's document, updated from each change the document reports.
class DocumentBytes : public QObject {
  Q_OBJECT

 public:
  explicit DocumentBytes(QTextDocument* document);
  std::int64_t bytes() const { return bytes_; }

 private:
  void changed(int position, int removed, int added);
  void recount();

  QTextDocument* document_;
  QString text_;  // the document's text as last counted, a line feed between blocks
  std::int64_t bytes_ = 0;
};

}  // namespace suchi::rt::detail
