// The buttons that leave a screen: back to the selection screen, end, and recalculate after
// an abort. They set SCREENCODE and leave the showing to the screen loop.
#include "app/controls.h"
#include "app/dialogs.h"
#include "app/handlers.h"
#include "app/state.h"
#include "numeric/workspace.h"
#include "runtime/forms.h"

namespace suchi::app {
namespace {

void resetLoopIndexes() {
  num::Workspace& ws = num::workspace();
  ws.i = 0;
  ws.j = 0;
}

void backFromLinearScreen() {
  askForScreen(0);
  resetLoopIndexes();
  clearFields(FORM6, {"EDIT25", "EDIT26", "EDIT27", "EDIT28", "EDIT29", "EDIT30", "EDIT31",
                      "EDIT32", "EDIT33", "EDIT34", "EDIT35", "EDIT36", "EDIT37", "EDIT38"});
  clearLists(FORM6, {"LIST1"});
  rt::setVisible(FORM6, 0);
}

void backFromInverseScreen() {
  askForScreen(0);
  resetLoopIndexes();
  clearFields(FORM7, {"EDIT39", "EDIT40", "EDIT41", "EDIT42", "EDIT43", "EDIT44", "EDIT45",
                      "EDIT46", "EDIT47", "EDIT48", "EDIT49"});
  clearLists(FORM7, {"LIST2", "LIST3", "LIST4", "LIST5", "LIST6", "LIST7", "LIST8", "LIST9",
                     "LIST10", "LIST11"});
  rt::setVisible(FORM7, 0);
}

}  // namespace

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
