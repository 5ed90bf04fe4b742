// The Qt widget behind a reference, for what the runtime's own operations do not reach: the
// program's accessible names, and the tests and benchmarks that drive the real widgets.
#pragma once

#include "runtime/forms.h"

class QWidget;

namespace suchi::rt {

// The window of a form or control; the empty reference is the main window. Error 1000 when
// the reference names no object or its window is gone.
QWidget* widgetOf(Ref object);

}  // namespace suchi::rt
