// INPUT OK on the two compute screens: confirm, read the order and the entries into the
// workspace, and run the chosen calculation.
//
// Entries are read into a copy of the workspace and committed only when every one of them has
// been read, so an entry refused half-way leaves A, N and NC as the last calculation left them.
#include <optional>
#include <string>

#include "app/dialogs.h"
#include "app/handlers.h"
#include "app/state.h"
#include "app/texts.h"
#include "numeric/methods.h"
#include "numeric/workspace.h"
#include "runtime/forms.h"
#include "textconv/parse.h"
#include "textconv/round.h"

namespace suchi::app {
namespace {

// The value of an entry, or nothing when it is too large for the type its written form selects.
std::optional<double> entryValue(const Text& text) {
  try {
    return NUMVALUE(text);
  } catch (const RuntimeError& error) {
    if (error.code() != err::kOverflow) throw;
    return std::nullopt;
  }
}

// The field of row `row` among ten row fields named from `first` on; rows outside 1..10 fall
// to the first field.
Text rowField(double row, int first) {
  const int branch = computedBranch(row, 10);
  return "EDIT" + std::to_string(branch == 0 ? first : first + branch - 1);
}

// Reads row fields `first`.. into A(I,J) for I, J = 1 to `order`. On an overflowing entry,
// returns its refusal text, made by `describe` from the row and the column.
template <typename Describe>
std::optional<Text> readRows(rt::Ref form, num::Workspace& s, int first, double order,
                             Describe describe) {
  std::optional<Text> refusal;
  num::countingLoop(s.i, 1, order, [&] {
    return num::countingLoop(s.j, 1, order, [&] {
      const auto value = entryValue(
          rt::LINETEXT(rt::controlByName(form, rowField(s.i, first)), ROUNDAWAY32(s.j)));
      if (!value) {
        refusal = describe(ROUNDAWAY32(s.i), ROUNDAWAY32(s.j));
        return false;
      }
      s.A(s.i, s.j) = *value;
      return true;
    });
  });
  return refusal;
}

// The right-hand sides, line I of EDIT37 into A(I,NC).
std::optional<Text> readRightHandSides(rt::Ref form, num::Workspace& s) {
  std::optional<Text> refusal;
  num::countingLoop(s.i, 1, s.n, [&] {
    const auto value =
        entryValue(rt::LINETEXT(rt::controlByName(form, "EDIT37"), ROUNDAWAY32(s.i)));
    if (!value) {
      refusal = texts::constantTooLarge(ROUNDAWAY32(s.i));
      return false;
    }
    s.A(s.i, s.nc) = *value;
    return true;
  });
  return refusal;
}

// Both screens ask for an order of at most 10 and have ten row fields: a whole number from 1
// to 10.
bool isOrder(double n) {
  return n >= 1 && n <= 10 && static_cast<double>(static_cast<int>(n)) == n;
}

void showLinearAbort(rt::Ref form, const Text& reason) {
  rt::SETTEXT(rt::controlByName(form, "EDIT38"), num::abortText(reason));
}

// A refused order on the inverse screen leaves nothing for its show-results button to list.
void refuseOrder(rt::Ref form, const Text& text, int buttons) {
  FORM7REFUSED = true;
  refuseEntry(form, text, buttons);
}

void showInversionOverflow(rt::Ref form) {
  rt::messageBox(form, texts::get(texts::kTitleInverse), num::abortText(num::overflowReason()),
                 rt::mb::kOk, rt::mb::kStop);
}

}  // namespace

void BUTTON3_ON(rt::Ref form) {
  if (!confirmOkCancel(form, texts::kTitleLinear, texts::kAskInput)) return;
  const auto order = entryValue(rt::CONTROLTEXT(form, "EDIT26"));
  if (!order) return refuseEntry(form, texts::get(texts::kOrderTooLarge), rt::mb::kOk);
  if (!isOrder(*order)) {
    return refuseEntry(form, texts::get(*order > 10 ? texts::kMaxTenColumns : texts::kOrderRange),
                       rt::mb::kOk);
  }

  num::Workspace staged = num::workspace();
  staged.n = *order;
  staged.nc = staged.n + 1;
  auto refusal = readRows(form, staged, 27, staged.n, texts::coefficientTooLarge);
  if (!refusal) refusal = readRightHandSides(form, staged);
  if (refusal) return refuseEntry(form, *refusal, rt::mb::kOk);

  num::Workspace& ws = num::workspace();
  ws = staged;
  if (num::solve(ws, FORM6METHOD) == num::Outcome::kAborted) showLinearAbort(form, ws.reason);
}

void BUTTON7_ON(rt::Ref form) {
  if (!confirmOkCancel(form, texts::kTitleInverse, texts::kAskInput)) return;
  const auto order = entryValue(rt::CONTROLTEXT(form, "EDIT39"));
  if (!order) return refuseOrder(form, texts::get(texts::kDegreeTooLarge), rt::mb::kOk);
  // An order above 10 is stored before it is tested and so stays in NC; either answer ends the
  // handler.
  if (*order > 10) {
    num::workspace().nc = *order;
    return refuseOrder(form, texts::get(texts::kMaxTenColumns), rt::mb::kOkCancel);
  }
  if (!isOrder(*order)) return refuseOrder(form, texts::get(texts::kDegreeRange), rt::mb::kOk);

  num::Workspace staged = num::workspace();
  staged.nc = *order;
  if (auto refusal = readRows(form, staged, 40, staged.nc, texts::elementTooLarge))
    return refuseEntry(form, *refusal, rt::mb::kOk);

  num::Workspace& ws = num::workspace();
  ws = staged;
  FORM7REFUSED = false;
  switch (num::invert(ws)) {
    case num::InversionOutcome::kDone:
      break;
    case num::InversionOutcome::kZeroPivot:
      askForScreen(11);
      break;
    case num::InversionOutcome::kOverflow:
      showInversionOverflow(form);
      break;
  }
}

}  // namespace suchi::app
