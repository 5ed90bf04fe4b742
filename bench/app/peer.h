// The peer of the start-up benchmark: the four screens built directly as Qt widgets, with no
// form definitions, no player and no runtime, so that the cost of those shows in the ratio.
#pragma once

class QWidget;

namespace peer {

// Builds the four forms, the first (the selection screen) shown, the other three hidden.
// Returns the selection screen.
QWidget* buildForms();

}  // namespace peer
