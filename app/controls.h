// Emptying fields and lists, each control looked up by name on its form for each use.
#pragma once

#include <initializer_list>

#include "runtime/forms.h"

namespace suchi::app {

inline void clearFields(rt::Ref form, std::initializer_list<const char*> names) {
  for (const char* name : names) rt::SETTEXT(rt::controlByName(form, name), {});
}

inline void clearLists(rt::Ref form, std::initializer_list<const char*> names) {
  for (const char* name : names) rt::CLEARITEMS(rt::controlByName(form, name));
}

}  // namespace suchi::app
