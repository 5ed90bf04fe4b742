#include "runtime/widget_text.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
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

// Each sets the text on one class of widget and says whether `w` is of it.
bool buttonText(QWidget* w, std::string_view t) {
  auto* b = qobject_cast<QAbstractButton*>(w);
  if (!b) return false;
  const QString caption = toQt(t);
  b->setText(caption);
  // No trail byte is below 0x40: without a byte '&' the caption has no mnemonic mark.
  b->setAccessibleName(t.find('&') == std::string_view::npos ? caption : withoutMnemonics(caption));
  return true;
}

bool frameTitle(QWidget* w, std::string_view t) {
  auto* g = qobject_cast<QGroupBox*>(w);
  if (g) g->setTitle(toQt(t));
  return g;
}

bool lineFieldText(QWidget* w, std::string_view t) {
  auto* e = qobject_cast<LineField*>(w);
  if (e) e->setProgramText(toQt(t));
  return e;
}

bool textFieldText(QWidget* w, std::string_view t) {
  auto* e = qobject_cast<TextField*>(w);
  if (e) e->setPlainText(toQtLines(t));
  return e;
}

bool labelText(QWidget* w, std::string_view t) {
  auto* l = qobject_cast<QLabel*>(w);
  if (l) l->setText(toQtLines(t));
  return l;
}

bool comboText(QWidget* w, std::string_view t) {
  auto* c = qobject_cast<ComboBox*>(w);
  if (!c) return false;
  if (c->field()) {
    c->field()->setProgramText(toQt(t));
  } else if (const int at = c->findText(toQt(t)); at >= 0) {
    c->setCurrentIndex(at);
  }
  return true;
}

using TextSetter = bool (*)(QWidget*, std::string_view);

// The setter for the class the type's factory makes, nullptr for the types that show their
// text as a window title.
TextSetter setterFor(int type) {
  switch (type) {
    case formdef::kPushButton:
    case formdef::kOptionButton:
    case formdef::kCheckBox:
    case formdef::kBitmapButton: return buttonText;
    case formdef::kGroupFrame: return frameTitle;
    case formdef::kStaticText: return labelText;
    case formdef::kComboBox: return comboText;
    default: return nullptr;
  }
}

}  // namespace

void setWindowText(QWidget* w, int type, const Text& text) {
  const std::string_view t = uptoZero(text);
  if (type == formdef::kForm) return w->setWindowTitle(toQt(t));
  // Each type's factory makes one class (an edit field one of two), so only that class is
  // asked for: a cast that fails walks every class of the widget.
  const TextSetter set = setterFor(type);
  if (set && set(w, t)) return;
  if (type == formdef::kEditField && (lineFieldText(w, t) || textFieldText(w, t))) return;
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
  if (qobject_cast<ListBox*>(w)) return addItem(w, formdef::kListBox, item);
  if (qobject_cast<QComboBox*>(w)) return addItem(w, formdef::kComboBox, item);
  return false;
}

void clearItems(QWidget* w, int type) {
  if (type == formdef::kListBox) {
    Q_ASSERT(qobject_cast<ListBox*>(w));
    return static_cast<ListBox*>(w)->clear();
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
