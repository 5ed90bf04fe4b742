// INPUT OK on the two compute screens: confirm, read the order and the entries into the
// workspace, and run the chosen calculation.
//
// An entry that is not a number is refused rather than read as the number NUMVALUE makes of
// its first bytes, and so is one too large for its type; the box names the entry.
//
// Entries are read into a copy of the workspace and committed only when every one of them has
// been read, so an entry refused half-way leaves A, N and NC as the last calculation left them.
#include <array>
#include <optional>

#include "app/dialogs.h"
#include "app/handlers.h"
#include "app/screens.h"
#include "app/state.h"
#include "app/texts.h"
#include "numeric/methods.h"
#include "numeric/workspace.h"
#include "runtime/forms.h"
#include "textconv/fullwidth.h"
#include "textconv/parse.h"
#include "textconv/round.h"

namespace suchi::app {
namespace {

// An entry as the user meant it: its value, or why it is refused.
struct Entry {
  double value = 0;
  std::optional<texts::Refusal> refused;
};

// Full-width forms are read as their ASCII counterparts. Then a line must be empty, blank, or
// wholly a number followed by nothing but blanks: NUMVALUE alone would read "1,000" as 1 and
// "12abc" as 12, values the user never wrote.
Entry readEntry(const Text& typed) {
  const Text text = foldFullWidth(typed);
  if (text.find_first_not_of(' ', numberEnd(text)) != Text::npos)
    return {0, texts::Refusal::kNotANumber};
  try {
    return {NUMVALUE(text), std::nullopt};
  } catch (const RuntimeError& error) {
    if (error.code() != err::kOverflow) throw;
    return {0, texts::Refusal::kTooLarge};
  }
}

// The refusal of an order, by the screen's texts for it.
const Text& orderRefusal(texts::Refusal why, texts::Id notANumber, texts::Id tooLarge) {
  return texts::get(why == texts::Refusal::kTooLarge ? tooLarge : notANumber);
}

using RowFields = std::array<const char*, 10>;

// The field of row `row` among the ten row fields; rows outside 1..10 fall to the first field.
const char* rowField(double row, const RowFields& fields) {
  const int branch = computedBranch(row, 10);
  return fields[branch == 0 ? 0 : branch - 1];
}

// Reads the row fields into A(I,J) for I, J = 1 to `order`. On a refused entry, returns
// its refusal text, made by `describe` from the reason, the row and the column.
template <typename Describe>
std::optional<Text> readRows(rt::Ref form, num::Workspace& s, const RowFields& fields, double order,
                             Describe describe) {
  std::optional<Text> refusal;
  num::countingLoop(s.i, 1, order, [&] {
    return num::countingLoop(s.j, 1, order, [&] {
      const Entry entry =
          readEntry(rt::LINETEXT(rt::controlByName(form, rowField(s.i, fields)), ROUNDAWAY32(s.j)));
      if (entry.refused) {
        refusal = describe(*entry.refused, ROUNDAWAY32(s.i), ROUNDAWAY32(s.j));
        return false;
      }
      s.A(s.i, s.j) = entry.value;
      return true;
    });
  });
  return refusal;
}

// The right-hand sides, line I of FORM6's right-hand-side field into A(I,NC).
std::optional<Text> readRightHandSides(rt::Ref form, num::Workspace& s) {
  std::optional<Text> refusal;
  num::countingLoop(s.i, 1, s.n, [&] {
    const Entry entry =
        readEntry(rt::LINETEXT(rt::controlByName(form, form6::kRightHandSides), ROUNDAWAY32(s.i)));
    if (entry.refused) {
      refusal = texts::constantRefused(*entry.refused, ROUNDAWAY32(s.i));
      return false;
    }
    s.A(s.i, s.nc) = entry.value;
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
  rt::SETTEXT(rt::controlByName(form, form6::kComment), num::abortText(reason));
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
  const Entry order = readEntry(rt::CONTROLTEXT(form, form6::kOrder));
  if (order.refused) {
    return refuseEntry(form,
                       orderRefusal(*order.refused, texts::kOrderNotANumber, texts::kOrderTooLarge),
                       rt::mb::kOk);
  }
  if (!isOrder(order.value)) {
    return refuseEntry(form,
                       texts::get(order.value > 10 ? texts::kMaxTenColumns : texts::kOrderRange),
                       rt::mb::kOk);
  }

  num::Workspace staged = num::workspace();
  staged.n = order.value;
  staged.nc = staged.n + 1;
  auto refusal = readRows(form, staged, form6::kRowFields, staged.n, texts::coefficientRefused);
  if (!refusal) refusal = readRightHandSides(form, staged);
  if (refusal) return refuseEntry(form, *refusal, rt::mb::kOk);

  num::Workspace& ws = num::workspace();
  ws = staged;
  if (num::solve(ws, FORM6METHOD) == num::Outcome::kAborted) showLinearAbort(form, ws.reason);
}

void BUTTON7_ON(rt::Ref form) {
  if (!confirmOkCancel(form, texts::kTitleInverse, texts::kAskInput)) return;
  const Entry order = readEntry(rt::CONTROLTEXT(form, form7::kOrder));
  if (order.refused) {
    return refuseOrder(
        form, orderRefusal(*order.refused, texts::kDegreeNotANumber, texts::kDegreeTooLarge),
        rt::mb::kOk);
  }
  // An order above 10 is stored before it is tested and so stays in NC; either answer ends the
  // handler.
  if (order.value > 10) {
    num::workspace().nc = order.value;
    return refuseOrder(form, texts::get(texts::kMaxTenColumns), rt::mb::kOkCancel);
  }
  if (!isOrder(order.value)) return refuseOrder(form, texts::get(texts::kDegreeRange), rt::mb::kOk);

  num::Workspace staged = num::workspace();
  staged.nc = order.value;
  if (auto refusal = readRows(form, staged, form7::kRowFields, staged.nc, texts::elementRefused))
    return refuseEntry(form, *refusal, rt::mb::kOk);

  num::Workspace& ws = num::workspace();
  ws = staged;
  FORM7REFUSED = false;
  switch (num::invert(ws)) {
    case num::InversionOutcome::kDone: break;
    case num::InversionOutcome::kZeroPivot: askForScreen(11); break;
    case num::InversionOutcome::kOverflow: showInversionOverflow(form); break;
  }
}

}  // namespace suchi::app
