// Control text, lines and list items, with the reference checks in their fixed order.
#include <new>

#include "runtime/forms.h"
#include "runtime/state.h"
#include "runtime/widget_text.h"

namespace suchi::rt {

namespace {

using formdef::TypeSet;

// Kinds of window each operation accepts.
constexpr TypeSet kReadKinds =
    TypeSet{formdef::kComboBox} | TypeSet::range(formdef::kPushButton, formdef::kStaticText);
constexpr TypeSet kTextKinds = TypeSet{formdef::kForm} | kReadKinds;
constexpr TypeSet kLineKinds = {formdef::kEditField};
constexpr TypeSet kListKinds = formdef::types::kTakesListItems;

// A reference that names an object of an accepted kind whose window still exists. Inline:
// every item that a list is given passes here, and as a call it cost half the checks again.
[[gnu::always_inline]] inline QWidget* checked(Ref ref, TypeSet kinds, int& type) {
  const detail::Object* o = ref.empty() ? nullptr : detail::State::get().find(ref);
  if (!o) throw RuntimeError(err::kNoObject);
  if (!kinds.has(o->type)) throw RuntimeError(err::kWrongKind);
  QWidget* window = o->window;  // its guard read once
  if (!window) throw RuntimeError(err::kNoObject);
  type = o->type;
  return window;
}

// Running out of memory for a working copy is error 7.
template <typename F>
auto guarded(F&& f) {
  try {
    return f();
  } catch (const std::bad_alloc&) {
    throw RuntimeError(err::kOutOfMemory);
  }
}

}  // namespace

void SETTEXT(Ref control, const Text& text) {
  int type = 0;
  QWidget* w = checked(control, kTextKinds, type);
  guarded([&] { detail::setWindowText(w, type, text); });
}

Text CONTROLTEXT(Ref form, const Text& controlName) {
  if (controlName.size() > 21) throw RuntimeError(err::kBadArgument);
  int type = 0;
  auto* f = qobject_cast<detail::FormWindow*>(checked(form, {formdef::kForm}, type));
  detail::ControlRecord* r = f->recordNamed(controlName);
  if (!r) throw RuntimeError(err::kNoSuchControl);
  // Only the form's own child windows can be addressed through it.
  if (r->type == formdef::kForm || !r->window || r->window->parentWidget() != f)
    throw RuntimeError(err::kCannotUse);
  if (!kReadKinds.has(r->type)) throw RuntimeError(err::kWrongKind);
  return guarded([&] { return detail::windowText(r->window, r->type); });
}

Text LINETEXT(Ref control, std::int32_t line) {
  if (line < 1) throw RuntimeError(err::kBadArgument);
  int type = 0;
  QWidget* w = checked(control, kLineKinds, type);
  return guarded([&] { return detail::lineOf(w, line); });
}

void ADDITEM(Ref control, std::string_view text) {
  if (control.empty()) throw RuntimeError(err::kEmptyReference);
  int type = 0;
  QWidget* w = checked(control, kListKinds, type);
  const bool added = guarded([&] { return detail::addItem(w, type, text); });
  if (!added)
    throw RuntimeError(type == formdef::kListBox ? err::kListRefused : err::kComboRefused);
}

void CLEARITEMS(Ref control) {
  if (control.empty()) throw RuntimeError(err::kEmptyReference);
  int type = 0;
  QWidget* w = checked(control, kListKinds, type);
  detail::clearItems(w, type);
}

}  // namespace suchi::rt
