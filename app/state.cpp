/*
 * Holds the shared screen-flow variables, which start at the selection code with no request
 * pending.
 */
#include "app/state.h"

namespace suchi::app {

double SCREENCODE = 0;
double METHODCODE = 0;
double FORM6METHOD = 0;
bool SCREENASKED = false;
bool FORM7REFUSED = false;
rt::Ref FORM6;
rt::Ref FORM7;
rt::Ref FORM11;

void askForScreen(double code) {
  SCREENCODE = code;
  SCREENASKED = true;
}

}  // namespace suchi::app
