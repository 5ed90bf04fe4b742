// The message boxes of the handlers: a confirmation that every handler starts with, and the
// refusal of an entry.
#pragma once

#include "app/texts.h"
#include "base/text.h"
#include "runtime/forms.h"

namespace suchi::app {

// Yes/No with the question icon, owned by `form`; true on Yes.
bool confirmYesNo(rt::Ref form, texts::Id title, texts::Id text);
// OK/Cancel with the question icon, owned by `form`; true on OK.
bool confirmOkCancel(rt::Ref form, texts::Id title, texts::Id text);
// An entry refused: caption "入力ミス", the error icon, owned by `form`.
void refuseEntry(rt::Ref form, const Text& text, int buttons);

}  // namespace suchi::app
