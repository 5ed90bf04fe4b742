// Forms built by playing their stored definitions.
#pragma once

#include "base/text.h"

namespace suchi::rt::detail {

class FormWindow;

// Plays the definition of that name and shows the form as the play's show state says.
// Error 1012 when there is no definition; the play's error code when it fails.
FormWindow* playDefinition(const Text& name, int showState);

// The main window: from "MainForm", or an empty form when there is no such definition.
void buildMainWindow();

// Shows a form with a window system show command (0 hide, 2/6/7 minimized, 3 maximized,
// 4/8 without activation, the others normal and active).
void showForm(FormWindow* form, int showState);

}  // namespace suchi::rt::detail
