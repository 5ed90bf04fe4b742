/*
 * Turns a form's stored definition into a FormWindow and shows it, in two steps. play runs the
 * definition through the shared target and hands back a show state, which showForm then applies. A
 * missing definition is an error through playDefinition, while buildMainWindow falls back to a
 * plain form.
 */
#include "runtime/loader.h"

#include <memory>
#include <vector>

#include "formdef/player.h"
#include "runtime/forms.h"
#include "runtime/qt_target.h"
#include "runtime/state.h"
#include "screens/resources.h"
#include "textconv/sjis.h"

namespace suchi::rt {

namespace detail {

namespace {

// The form of the stored definition of that name; nullptr when there is none.
FormWindow* play(const Text& name, int showState, int* finalShowState) {
  const auto script = formdef::findResource(name);
  if (!script) return nullptr;
  const formdef::DecodedScript& decoded = State::get().decodedDefinition(*script);
  const formdef::PlayResult r = [&] {
    // Font and colour changes gather while this guard lives and are applied when the lambda
    // returns, before the form is shown.
    const Collecting collecting(State::get().target());
    return formdef::play(decoded, State::get().target(), nullptr, showState);
  }();
  if (r.error != 0) throw RuntimeError(r.error);
  auto* form = qobject_cast<FormWindow*>(widgetOf(r.form));
  if (!form) throw RuntimeError(err::kNoObject);
  *finalShowState = r.showState;
  return form;
}

}  // namespace

void showForm(FormWindow* form, int showState) {
  switch (showState) {
    case 0: form->hide(); return;
    case 2:
    case 6:
    case 7: form->showMinimized(); return;
    case 3: form->showMaximized(); return;
    case 4:
    case 8:
      // Set only around show(), so that a later show can activate the form again.
      form->setAttribute(Qt::WA_ShowWithoutActivating, true);
      form->show();
      form->setAttribute(Qt::WA_ShowWithoutActivating, false);
      return;
    default:
      if (form->isMinimized()) form->showNormal();
      form->show();
      form->raise();
      form->activateWindow();
  }
}

FormWindow* playDefinition(const Text& name, int showState) {
  ensureSetUp();
  int finalState = showState;
  FormWindow* form = play(name, showState, &finalState);
  if (!form) throw RuntimeError(err::kFormNotFound);
  showForm(form, finalState);
  return form;
}

void buildMainWindow() {
  State& s = State::get();
  int finalState = 1;
  FormWindow* form = play(toShiftJis("MainForm"), 1, &finalState);
  if (!form) {
    // The default main window: a form of the standard style and size, titled by the program.
    auto* target = static_cast<formdef::Target*>(&s.target());
    form = qobject_cast<FormWindow*>(widgetOf(target->createForm({}, 0x00CF0000, 0, nullptr)));
    target->setTitle(form, formdef::kForm, programFileName());
    // Mode 2 centres the form on the primary screen and ignores the 0, 0: on 1024 by 768 it lands
    // at x = 512 - 324 = 188, y = 384 - 229 = 155.
    target->setGeometry(form, form, 2, 0, 0, 648, 459);
    target->applySizeRule(form);
  }
  s.setMain(form);
  showForm(form, finalState);
}

}  // namespace detail

Ref loadForm(const Text& name, int mode) {
  // Mode 0 asks for a hidden form and any other for state 1, but the state the play returns
  // decides.
  return detail::playDefinition(name, mode == 0 ? 0 : 1)->self().ref;
}

}  // namespace suchi::rt
