// MAINFORM, the selection screen: the choice of method and the end button.
#include "app/dialogs.h"
#include "app/handlers.h"
#include "app/screens.h"
#include "app/state.h"
#include "runtime/forms.h"
#include "textconv/parse.h"
#include "textconv/round.h"
#include "textconv/textops.h"

namespace suchi::app {

// The method code is the number at the end of the marked option's name: "RADIO10" gives 10.
std::int16_t GETLIST() {
  const Text option = rt::selectedOption(rt::mainWindow(), mainform::kFirstMethod);
  return ROUNDEVEN16(NUMVALUE(SUBTEXT(option, 6, kRestOfText)));
}

void BUTTON1_ON(rt::Ref form) {
  if (!confirmYesNo(form, texts::kTitleCalc, texts::kAskChoice)) return;
  METHODCODE = GETLIST();
  askForScreen(METHODCODE == 11 ? 7 : 6);
}

void BUTTON2_ON(rt::Ref form) {
  if (confirmYesNo(form, texts::kTitleCalc, texts::kAskEnd)) rt::endProgram();
}

}  // namespace suchi::app
