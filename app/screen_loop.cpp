#include "app/screen_loop.h"

#include <span>

#include "app/accessibility.h"
#include "app/controls.h"
#include "app/identity.h"
#include "app/screens.h"
#include "app/state.h"
#include "app/texts.h"
#include "numeric/methods.h"
#include "numeric/workspace.h"
#include "runtime/forms.h"

namespace suchi::app {
namespace {

// The codes of the four states.
constexpr double kSelection = 0, kLinear = 6, kInverse = 7, kAbort = 11;

bool isStateCode(double code) {
  return code == kSelection || code == kLinear || code == kInverse || code == kAbort;
}

// Waits until a handler asks for a screen. The code may be the state's own: the user asked for
// the screen that waits (START with the same calculation, a zero pivot while the abort notice
// waits), which may be hidden by a close through its frame or buried under other forms.
void waitForRequest(double code) {
  SCREENASKED = false;
  while (SCREENCODE == code && !SCREENASKED) rt::wait(rt::mainWindow());
}

// The first option is marked afresh and the other options are cleared, so the group shows one mark.
// MAINFORM comes to the front: the back buttons would otherwise seem to do nothing while it
// lies under the compute screens.
void enterSelection() {
  const rt::Ref main = rt::mainWindow();
  rt::setVisible(main, -1);
  rt::setCheckMark(main, mainform::kFirstMethod, 1);
  for (const char* other : std::span(mainform::kMethods).subspan(1))
    rt::setCheckMark(main, other, 0);
  SCREENCODE = kSelection;
}

void enterLinear() {
  FORM6METHOD = METHODCODE;
  rt::setVisible(FORM6, -1);
  if (const Text* name = texts::methodName(METHODCODE))
    rt::SETTEXT(rt::controlByName(FORM6, form6::kMethod), *name);
  SCREENCODE = kLinear;
}

void enterInverse() {
  rt::setVisible(FORM7, -1);
  SCREENCODE = kInverse;
}

void enterAbort() {
  num::Workspace& ws = num::workspace();
  ws.reason = num::zeroDiagonalReason();
  rt::SETTEXT(rt::controlByName(FORM11, form11::kComment), num::abortText(ws.reason));
  rt::setVisible(FORM11, -1);
  SCREENCODE = kAbort;
}

// The linear-system screen's answer to a code it does not know: empty FORM6, tell the user
// that the program was interrupted, and end.
[[noreturn]] void closeLinearScreen() {
  clearFields(FORM6, form6::kCalculation);
  clearFields(FORM6, {form6::kOrder});
  rt::setVisible(rt::controlByName(FORM6, form6::kOrder), -1);
  clearLists(FORM6, {form6::kSolution});
  rt::interruptionNotice();
  rt::endProgram();
}

}  // namespace

void mainRoutine() {
  identifyProgram();
  FORM6 = rt::loadForm(form6::kName, 0);
  FORM7 = rt::loadForm(form7::kName, 0);
  FORM11 = rt::loadForm(form11::kName, 0);
  checkScreenControls();
  nameControlsForAssistiveTools();
  screenLoop();
}

// A request for the code of the state that waits enters that state again.
void screenLoop() {
  double state = kSelection;
  for (;;) {
    if (state == kSelection) {
      enterSelection();
      waitForRequest(kSelection);
      // 11 comes from BUTTON7_ON on a FORM7 left on screen: show its abort notice.
      if (isStateCode(SCREENCODE))
        state = SCREENCODE;
      else
        rt::endProgram();
    } else if (state == kLinear) {
      enterLinear();
      waitForRequest(kLinear);
      if (isStateCode(SCREENCODE))
        state = SCREENCODE;
      else
        closeLinearScreen();
    } else if (state == kInverse) {
      enterInverse();
      waitForRequest(kInverse);
      state = isStateCode(SCREENCODE) ? SCREENCODE : kAbort;
    } else {
      enterAbort();
      waitForRequest(kAbort);
      if (isStateCode(SCREENCODE))
        state = SCREENCODE;
      else
        rt::endProgram();
    }
  }
}

}  // namespace suchi::app
