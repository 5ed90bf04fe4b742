/*
 * Turns the answer of a message box into a plain true or false. Captions and questions are looked
 * up by id, while a refusal takes finished text, because it may name the entry concerned.
 */
#include "app/dialogs.h"

namespace suchi::app {

bool confirmYesNo(rt::Ref form, texts::Id title, texts::Id text) {
  return rt::messageBox(form, texts::get(title), texts::get(text), rt::mb::kYesNo,
                        rt::mb::kQuestion) == rt::mb::kAnswerYes;
}

bool confirmOkCancel(rt::Ref form, texts::Id title, texts::Id text) {
  return rt::messageBox(form, texts::get(title), texts::get(text), rt::mb::kOkCancel,
                        rt::mb::kQuestion) == rt::mb::kAnswerOk;
}

void refuseEntry(rt::Ref form, const Text& text, int buttons) {
  // Whatever the answer, the handler ends.
  rt::messageBox(form, texts::get(texts::kTitleInputError), text, buttons, rt::mb::kStop);
}

}  // namespace suchi::app
