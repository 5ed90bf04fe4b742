// The program-wide state of the screen flow: the two codes and the references to the loaded
// forms. Everything else the program computes lives in the numeric workspace.
#pragma once

#include "runtime/forms.h"

namespace suchi::app {

// Which screen the loop waits on, and what the user asked for: 0 selection, 6 linear system,
// 7 inverse, 11 abort notice. Numbers, like every number of the program.
extern double SCREENCODE;
// The calculation chosen on the selection screen: 7 to 10 the four solvers, 11 the inverse.
extern double METHODCODE;
// The method FORM6 was last entered with, the one its EDIT25 names. INPUT OK runs this one:
// METHODCODE may have changed since while FORM6 stayed on screen.
extern double FORM6METHOD;
// Set with SCREENCODE by every handler that asks for a screen. Asking for the screen that is
// waiting leaves the code as it is, and the flag is what makes the loop enter it afresh.
extern bool SCREENASKED;
// FORM7's last INPUT OK refused its order: until a matrix is inverted again there is no
// inverse to list, whatever NC holds.
extern bool FORM7REFUSED;

// What a handler does to ask for a screen.
void askForScreen(double code);

// Filled by the main routine and kept for the whole run.
extern rt::Ref FORM6;   // linear-system screen
extern rt::Ref FORM7;   // inverse screen
extern rt::Ref FORM11;  // abort notice

}  // namespace suchi::app
