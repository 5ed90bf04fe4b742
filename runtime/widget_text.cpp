#include "runtime/widget_text.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QTextBlock>
#include <cstdint>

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
