/*
 * Gives the live widget behind a reference, the main window for the empty one, or throws
 * kNoObject.
 */
#include "runtime/widgets.h"

#include <QWidget>

#include "runtime/state.h"

namespace suchi::rt {

QWidget* widgetOf(Ref object) {
  detail::State& s = detail::State::get();
  QWidget* w = nullptr;
  if (object.empty()) {
    w = s.main();
  } else if (const detail::Object* o = s.find(object)) {
    w = o->window;
  }
  if (!w) throw RuntimeError(err::kNoObject);
  return w;
}

}  // namespace suchi::rt
