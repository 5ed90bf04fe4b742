// The buttons that leave a screen: back to the selection screen, end, and recalculate after
// an abort. They set SCREENCODE and leave the showing to the screen loop.
#include "app/controls.h"
#include "app/dialogs.h"
#include "app/handlers.h"
#include "app/screens.h"
#include "app/state.h"
#include "numeric/workspace.h"
#include "runtime/forms.h"

namespace suchi::app {
namespace {

// i and j are the counters that the entry loops keep in the shared workspace. A, n and nc stay, so
// the last calculation's numbers survive leaving a screen.
void resetLoopIndexes() {
  num::Workspace& ws = num::workspace();
  ws.i = 0;
  ws.j = 0;
}

void backFromLinearScreen() {
  askForScreen(0);
  resetLoopIndexes();
  clearFields(FORM6, {form6::kMethod, form6::kOrder});
  clearFields(FORM6, form6::kCalculation);
  // BUTTON4_ON adds behind whatever the list holds, so an old solution left here would stand above
  // the next one.
  clearLists(FORM6, {form6::kSolution});
  rt::setVisible(FORM6, 0);
}

// FORM7REFUSED is not reset here; BUTTON7_ON clears it once the order and all elements have been
// accepted.
void backFromInverseScreen() {
  askForScreen(0);
  resetLoopIndexes();
  clearFields(FORM7, {form7::kOrder});
  clearFields(FORM7, form7::kRowFields);
  clearLists(FORM7, form7::kInverseRows);
  rt::setVisible(FORM7, 0);
}

}  // namespace

// Any answer but Yes leaves the entries, the lists and the requested screen as they are.
void BUTTON5_ON(rt::Ref form) {
  if (confirmYesNo(form, texts::kTitleCalc, texts::kAskBack)) backFromLinearScreen();
}

void BUTTON6_ON(rt::Ref form) {
  if (confirmYesNo(form, texts::kTitleLinearSolve, texts::kAskEnd)) rt::endProgram();
}

void BUTTON9_ON(rt::Ref form) {
  if (confirmYesNo(form, texts::kTitleCalc, texts::kAskBack)) backFromInverseScreen();
}

void BUTTON10_ON(rt::Ref form) {
  if (confirmYesNo(form, texts::kTitleInverse, texts::kAskEnd)) rt::endProgram();
}

// Reached after BUTTON7_ON met a zero pivot. FORM7's fields are not cleared here, so the elements
// can be rearranged instead of typed again.
void BUTTON11_ON(rt::Ref form) {
  if (confirmYesNo(form, texts::kTitleInverse, texts::kAskRecalc)) askForScreen(7);
}

void BUTTON12_ON(rt::Ref form) {
  if (confirmYesNo(form, texts::kTitleCalc, texts::kAskBack)) askForScreen(0);
}

void BUTTON13_ON(rt::Ref form) {
  if (confirmYesNo(form, texts::kTitleInverse, texts::kAskEnd)) rt::endProgram();
}

}  // namespace suchi::app
