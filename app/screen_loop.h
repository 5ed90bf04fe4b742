// The main routine and the screen loop: the only place that shows screens. Handlers set
// SCREENCODE; the loop waits until it differs from the code of the screen it shows and then
// enters the next state.
#pragma once

namespace suchi::app {

// Loads FORM6, FORM7 and FORM11 hidden, in that order, and runs the screen loop. Never returns:
// every path ends the program.
[[noreturn]] void mainRoutine();

// The four states, entered by their own codes, starting in the selection cycle.
[[noreturn]] void screenLoop();

}  // namespace suchi::app
