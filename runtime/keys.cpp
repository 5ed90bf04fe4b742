// The keyboard of the forms: Tab and Shift+Tab through the tab stops in definition order,
// Ctrl+Tab typing a tab into an edit field, Enter and Space pressing the focused button on
// release. A key held down acts once.
#include <QAbstractButton>
#include <QKeyEvent>
#include <QPushButton>
#include <QRadioButton>

#include "runtime/state.h"
#include "runtime/window_types.h"

namespace suchi::rt::detail {

namespace {

// A stop needs a live, enabled window with the tab-stop style. isHidden() looks at the control's
// own state, so controls on a form that is not yet shown still count.
bool takesTab(const ControlRecord& r) {
  QWidget* w = r.window;
  return r.type != formdef::kForm && w && (r.style & ws::kTabStop) && w->isEnabled() &&
         !w->isHidden() && w->focusPolicy() != Qt::NoFocus;
}

// Check boxes are not included, so their Enter and Space keys pass on to Qt. The casts to
// QAbstractButton below depend on this test.
bool isPressable(QObject* o) {
  return qobject_cast<QPushButton*>(o) || qobject_cast<QRadioButton*>(o);
}

LimitedField* limitedField(QObject* o) {
  if (LimitedField* f = asLimitedField(o)) return f;
  // The focus of an editable combo box sits in its inner edit field, whose parent is the ComboBox
  // that enforces the limit.
  if (auto* w = qobject_cast<QWidget*>(o))
    if (auto* combo = qobject_cast<ComboBox*>(w->parentWidget())) return combo;
  return nullptr;
}

// One instance watches the keys, so the pending press is shared: a new press on any button
// replaces the earlier one.
class KeyRouter : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) return keyPress(watched, static_cast<QKeyEvent*>(event));
    if (event->type() == QEvent::KeyRelease)
      return keyRelease(watched, static_cast<QKeyEvent*>(event));
    return false;
  }

 private:
  bool keyPress(QObject* watched, QKeyEvent* e) {
    const int key = e->key();
    if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
      if (e->modifiers() & Qt::ControlModifier) {
        if (LimitedField* f = limitedField(watched)) {
          // Repeats are swallowed without inserting, so a held Ctrl+Tab types one tab.
          if (!e->isAutoRepeat()) f->insertLimited(QStringLiteral("\t"));
          return true;
        }
        return false;
      }
      if (e->modifiers() & Qt::AltModifier) return false;
      if (!e->isAutoRepeat()) {
        auto* w = qobject_cast<QWidget*>(watched);
        // Qt usually reports Shift+Tab as Backtab, but a Tab with Shift held also goes backward.
        // The key is consumed even when nothing moves, which keeps Qt's own focus chain out of it.
        if (FormWindow* form = w ? formOf(w) : nullptr)
          moveFocus(form, key == Qt::Key_Tab && !(e->modifiers() & Qt::ShiftModifier));
      }
      return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
        isPressable(watched) && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
      if (!e->isAutoRepeat()) {
        // The press only shows the button down and remembers it; the click comes with the release.
        pending_ = watched;
        pendingKey_ = key;
        static_cast<QAbstractButton*>(watched)->setDown(true);
      }
      return true;
    }
    return false;
  }

  bool keyRelease(QObject* watched, QKeyEvent* e) {
    const int key = e->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
        isPressable(watched)) {
      if (e->isAutoRepeat()) return true;
      // Both button and key must match: Enter pressed on one button and released on another clicks
      // neither. The record is cleared before click(), since the click can run other code.
      if (pending_ == watched && pendingKey_ == key) {
        pending_ = nullptr;
        pendingKey_ = 0;
        auto* b = static_cast<QAbstractButton*>(watched);
        b->setDown(false);
        b->click();
      }
      return true;
    }
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !(e->modifiers() & Qt::ControlModifier))
      return true;
    return false;
  }

  // A QPointer, so a button destroyed between press and release leaves no dangling match.
  QPointer<QObject> pending_;
  int pendingKey_ = 0;
};

}  // namespace

QObject* keyRouter() {
  static KeyRouter* router = new KeyRouter;  // lives as long as the process
  return router;
}

// The form itself is one stop in the ring. With four records of which 1 and 3 are tab stops, going
// forward from 1 leads to 3, then to the form, then to 1 again; backward runs the other way. If
// there is no stop at all, a form that has the focus keeps it.
void moveFocus(FormWindow* form, bool forward) {
  const auto& c = form->controls();
  QWidget* current = form->focusWidget();
  if (current && current != form) {
    // The focus may sit in a part of a control, such as a combo box's edit field.
    while (current && current != form && !form->recordOf(current))
      current = current->parentWidget();
  }
  std::ptrdiff_t at = -1;  // -1: the form itself (or nothing) has the focus
  for (std::size_t i = 1; i < c.size(); ++i)
    if (c[i].window == current) at = static_cast<std::ptrdiff_t>(i);
  const auto n = static_cast<std::ptrdiff_t>(c.size());
  if (forward) {
    for (std::ptrdiff_t i = at < 0 ? 1 : at + 1; i < n; ++i)
      if (takesTab(c[i])) return c[i].window->setFocus(Qt::TabFocusReason);
    if (at >= 0) return form->setFocus(Qt::TabFocusReason);
    for (std::ptrdiff_t i = 1; i < n; ++i)
      if (takesTab(c[i])) return c[i].window->setFocus(Qt::TabFocusReason);
  } else {
    // From the form the search starts at the last record, from a control at the one before it;
    // record 0 is left out.
    for (std::ptrdiff_t i = (at < 0 ? n : at) - 1; i >= 1; --i)
      if (takesTab(c[i])) return c[i].window->setFocus(Qt::BacktabFocusReason);
    if (at >= 0) return form->setFocus(Qt::BacktabFocusReason);
    for (std::ptrdiff_t i = n - 1; i >= 1; --i)
      if (takesTab(c[i])) return c[i].window->setFocus(Qt::BacktabFocusReason);
  }
}

}  // namespace suchi::rt::detail
