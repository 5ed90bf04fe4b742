#include "runtime/widget_text.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QTextBlock>
#include <cstdint>
#include <cstring>

#include "runtime/qtext.h"
#include "runtime/window_types.h"

namespace suchi::rt::detail {

namespace {

// A caption without its mnemonic marks, for assistive technology.
QString withoutMnemonics(QString caption) {
  if (!caption.contains(QChar('&'))) return caption;
  caption.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
  caption.remove(QChar('&'));
  caption.replace(QChar('\x01'), QChar('&'));
  return caption;
}

// An item's text up to its first zero byte. Items are mostly numbers, and ASCII reads the same
// in code page 932, so one pass eight bytes at a time finds both the end and whether any byte
// needs converting; only a text with a byte from 0x80 up goes through the conversion.
QString itemText(std::string_view item) {
  const char* p = item.data();
  const std::size_t n = item.size();
  // A zero byte borrows into its high bit when 1 is taken from each byte; a byte from 0x80 up
  // has it already.
  constexpr std::uint64_t kOnes = 0x0101010101010101;
  constexpr std::uint64_t kHighs = 0x8080808080808080;
  const auto plain = [p](std::size_t at) {
    std::uint64_t w;
    std::memcpy(&w, p + at, sizeof w);
    return (((w - kOnes) | w) & kHighs) == 0;
  };
  std::size_t at = 0;
  while (at + 8 <= n && plain(at)) at += 8;
  // Fewer than eight bytes left: the last eight, read again in part, settle them at once.
  if (at + 8 > n && at < n && n >= 8 && plain(n - 8)) at = n;
  for (; at < n; ++at) {
    const auto c = static_cast<unsigned char>(p[at]);
    if (c == 0) break;
    if (c >= 0x80) return toQt(item.substr(0, item.find('\0')));
  }
  return QString::fromLatin1(p, static_cast<qsizetype>(at));
}

}  // namespace

void setWindowText(QWidget* w, int type, const Text& text) {
  const std::string_view t = uptoZero(text);
  if (type == formdef::kForm) return w->setWindowTitle(toQt(t));
  if (auto* b = qobject_cast<QAbstractButton*>(w)) {
    const QString caption = toQt(t);
    b->setText(caption);
    b->setAccessibleName(withoutMnemonics(caption));
    return;
  }
  if (auto* g = qobject_cast<QGroupBox*>(w)) return g->setTitle(toQt(t));
  if (auto* e = qobject_cast<LineField*>(w)) return e->setProgramText(toQt(t));
  if (auto* e = qobject_cast<TextField*>(w)) return e->setPlainText(toQtLines(t));
  if (auto* l = qobject_cast<QLabel*>(w)) return l->setText(toQtLines(t));
  if (auto* c = qobject_cast<ComboBox*>(w)) {
    if (c->field()) return c->field()->setProgramText(toQt(t));
    const int at = c->findText(toQt(t));
    if (at >= 0) c->setCurrentIndex(at);
    return;
  }
  w->setWindowTitle(toQt(t));
}

Text windowText(QWidget* w, int type) {
  if (type == formdef::kForm) return fromQt(w->windowTitle());
  if (auto* b = qobject_cast<QAbstractButton*>(w)) return fromQt(b->text());
  if (auto* g = qobject_cast<QGroupBox*>(w)) return fromQt(g->title());
  if (auto* e = qobject_cast<QLineEdit*>(w)) return fromQt(e->text());
  if (auto* e = qobject_cast<TextField*>(w)) return fromQtLines(e->toPlainText());
  if (auto* l = qobject_cast<QLabel*>(w)) return fromQtLines(l->text());
  if (auto* c = qobject_cast<QComboBox*>(w)) return fromQt(c->currentText());
  return fromQt(w->windowTitle());
}

Text lineOf(QWidget* w, std::int32_t line) {
  if (auto* e = qobject_cast<TextField*>(w)) {
    const QTextBlock block = e->document()->findBlockByNumber(line - 1);
    return block.isValid() ? fromQt(block.text()) : Text();
  }
  if (auto* e = qobject_cast<QLineEdit*>(w)) return line == 1 ? fromQt(e->text()) : Text();
  return Text();
}

bool addItem(QWidget* w, std::string_view item) {
  if (qobject_cast<QListWidget*>(w)) return addItem(w, formdef::kListBox, item);
  if (qobject_cast<QComboBox*>(w)) return addItem(w, formdef::kComboBox, item);
  return false;
}

bool addItem(QWidget* w, int type, std::string_view item) {
  // Each window type has one factory, so the type proves the class.
  if (type == formdef::kListBox) {
    Q_ASSERT(qobject_cast<QListWidget*>(w));
    static_cast<QListWidget*>(w)->addItem(itemText(item));  // a sorted list sorts itself
    return true;
  }
  if (type == formdef::kComboBox) {
    Q_ASSERT(qobject_cast<QComboBox*>(w));
    static_cast<QComboBox*>(w)->addItem(itemText(item));
    return true;
  }
  return false;
}

void clearItems(QWidget* w, int type) {
  if (type == formdef::kListBox) {
    Q_ASSERT(qobject_cast<QListWidget*>(w));
    return static_cast<QListWidget*>(w)->clear();
  }
  if (type == formdef::kComboBox) {
    Q_ASSERT(qobject_cast<QComboBox*>(w));
    auto* c = static_cast<QComboBox*>(w);
    // Emptying a combo box empties its edit part as well.
    c->clear();
    if (c->isEditable()) c->clearEditText();
  }
}

}  // namespace suchi::rt::detail
