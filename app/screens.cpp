/*
 * Looks up each name in a form's control list once and stops at the first one that is missing.
 */
#include "app/screens.h"

#include <span>

#include "app/state.h"

namespace suchi::app {
namespace {

void check(rt::Ref form, const char* formName, std::span<const char* const> names) {
  for (const char* name : names) {
    try {
      rt::controlByName(form, name);
    } catch (const RuntimeError& error) {
      // Any other error passes through unchanged; only this code is raised again with the form and
      // control as its subject.
      if (error.code() != err::kNoSuchControl) throw;
      throw RuntimeError(err::kNoSuchControl, Text(formName) + " " + name);
    }
  }
}

}  // namespace

void checkScreenControls() {
  check(rt::mainWindow(), mainform::kName, mainform::kControls);
  check(FORM6, form6::kName, form6::kControls);
  check(FORM7, form7::kName, form7::kControls);
  check(FORM11, form11::kName, form11::kControls);
}

}  // namespace suchi::app
