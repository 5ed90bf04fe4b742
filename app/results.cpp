// 計算結果の確認 on the two compute screens: list what the workspace holds, behind the items
// already in the lists.
#include "app/results.h"

#include "app/dialogs.h"
#include "app/handlers.h"
#include "app/screens.h"
#include "app/state.h"
#include "numeric/methods.h"
#include "numeric/workspace.h"
#include "runtime/forms.h"

namespace suchi::app {
namespace {

// After an inversion of negative order NC names no column of A; there is no solution to list.
bool addressesAColumn(double nc) {
  return nc > -0.5 && nc < num::kDim - 0.5;
}

}  // namespace

void listInverseInto(rt::Ref form) {
  // Each row of the inverse goes to one list, looked up by name when the row begins: the items
  // of a row come in one run, and nothing can rename a list while they are added.
  int targetRow = 0;
  rt::Ref target;
  num::listInverse(num::workspace(), [&](int row, std::string_view item) {
    if (row != targetRow) {
      target = rt::controlByName(form, form7::kInverseRows.at(row - 1));
      targetRow = row;
    }
    rt::ADDITEM(target, item);
  });
}

void BUTTON4_ON(rt::Ref form) {
  if (!confirmOkCancel(form, texts::kTitleResult, texts::kAskResult)) return;
  num::Workspace& ws = num::workspace();
  if (!addressesAColumn(ws.nc)) return;
  num::listSolution(ws, [form](std::string_view item) {
    rt::ADDITEM(rt::controlByName(form, form6::kSolution), item);
  });
}

void BUTTON8_ON(rt::Ref form) {
  if (!confirmOkCancel(form, texts::kTitleResult, texts::kAskResult) || FORM7REFUSED) return;
  listInverseInto(form);
}

}  // namespace suchi::app
