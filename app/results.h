// What 計算結果の確認 lists once the user has confirmed, behind the items already in the lists.
#pragma once

#include "runtime/forms.h"

namespace suchi::app {

// Row i of the inverse in the workspace into FORM7's list of row i (rows past the tenth into
// the first list), its items in column order.
void listInverseInto(rt::Ref form);

}  // namespace suchi::app
