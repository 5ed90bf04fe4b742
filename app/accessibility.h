// Names for assistive tools: every push button, option, edit field and list box of the four
// forms is given an accessible name, so that a screen reader can tell them apart.
#pragma once

namespace suchi::app {

// Buttons and options take their caption; edit fields and lists the label beside them.
// Run once all four forms are loaded.
void nameControlsForAssistiveTools();

}  // namespace suchi::app
