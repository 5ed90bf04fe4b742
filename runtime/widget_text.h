// A window's text, lines and items as the program's Shift-JIS texts: the one place where
// each window type's widget is read and written.
#pragma once

#include <QComboBox>
#include <QWidget>
#include <cstdint>
#include <string_view>

#include "base/text.h"
#include "formdef/window_types.h"
#include "runtime/qtext.h"
#include "runtime/window_types.h"

namespace suchi::rt::detail {

// The window's whole text (a form's caption); texts end at their first zero byte.
void setWindowText(QWidget* w, int type, const Text& text);
Text windowText(QWidget* w, int type);
// Line `line` (from 1) of an edit field without its line break; empty when there is none.
Text lineOf(QWidget* w, std::int32_t line);
// Appends an item (a sorted list puts it in its place); false when the control refuses it.
bool addItem(QWidget* w, std::string_view item);
// The same for a window whose type code is known, as the object's record holds it. Inline:
// every item of a listing comes here, and as a call it cost a third of ADDITEM's checks.
inline bool addItem(QWidget* w, int type, std::string_view item) {
  // Each window type has one factory, so the type proves the class.
  if (type == formdef::kListBox) {
    Q_ASSERT(qobject_cast<ListBox*>(w));
    static_cast<ListBox*>(w)->addItem(toQtUptoZero(item));
    return true;
  }
  if (type == formdef::kComboBox) {
    Q_ASSERT(qobject_cast<QComboBox*>(w));
    static_cast<QComboBox*>(w)->addItem(toQtUptoZero(item));
    return true;
  }
  return false;
}
void clearItems(QWidget* w, int type);  // for a list box or combo box; others are left alone

}  // namespace suchi::rt::detail
