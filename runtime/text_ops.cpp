// Control text, lines and list items, with the reference checks in their fixed order.
#include <initializer_list>
#include <new>

#include "runtime/forms.h"
#include "runtime/state.h"
#include "runtime/widget_text.h"

namespace suchi::rt {

namespace {

// Kinds of window each operation accepts.
constexpr std::initializer_list<int> kTextKinds = {0, 3, 4, 5, 6, 7, 8, 12};
constexpr std::initializer_list<int> kReadKinds = {3, 4, 5, 6, 7, 8, 12};
constexpr std::initializer_list<int> kLineKinds = {7};
constexpr std::initializer_list<int> kListKinds = {9, 12};

bool accepts(std::initializer_list<int> kinds, int type) {
  for (int k : kinds)
    if (k == type) return true;
  return false;
}

// A reference that names an object of an accepted kind whose window still exists.
QWidget* checked(Ref ref, std::initializer_list<int> kinds, int& type) {
  const detail::Object* o = ref.empty() ? nullptr : detail::State::get().find(ref);
  if (!o) throw RuntimeError(err::kNoObject);
  if (!accepts(kinds, o->type)) throw RuntimeError(err::kWrongKind);
  if (!o->window) throw RuntimeError(err::kNoObject);
  type = o->type;
  return o->window;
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
  auto* f = qobject_cast<detail::FormWindow*>(checked(form, {0}, type));
  detail::ControlRecord* r = f->recordNamed(controlName);
  if (!r) throw RuntimeError(err::kNoSuchControl);
  // Only the form's own child windows can be addressed through it.
  if (r->type == 0 || !r->window || r->window->parentWidget() != f)
    throw RuntimeError(err::kCannotUse);
  if (!accepts(kReadKinds, r->type)) throw RuntimeError(err::kWrongKind);
  return guarded([&] { return detail::windowText(r->window, r->type); });
}

Text LINETEXT(Ref control, std::int32_t line) {
  if (line < 1) throw RuntimeError(err::kBadArgument);
  int type = 0;
  QWidget* w = checked(control, kLineKinds, type);
  return guarded([&] { return detail::lineOf(w, line); });
}

void ADDITEM(Ref control, const Text& text) {
  if (control.empty()) throw RuntimeError(err::kEmptyReference);
  int type = 0;
  QWidget* w = checked(control, kListKinds, type);
  const bool added = guarded([&] { return detail::addItem(w, text); });
  if (!added) throw RuntimeError(type == 9 ? err::kListRefused : err::kComboRefused);
}

void CLEARITEMS(Ref control) {
  if (control.empty()) throw RuntimeError(err::kEmptyReference);
  int type = 0;
  detail::clearItems(checked(control, kListKinds, type));
}

}  // namespace suchi::rt
