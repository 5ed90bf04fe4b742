// Emptying fields and lists, each control looked up by name on its form for each use.
#pragma once

#include <initializer_list>
#include <span>

#include "runtime/forms.h"

namespace suchi::app {

inline void clearFields(rt::Ref form, std::span<const char* const> names) {
  for (const char* name : names) rt::SETTEXT(rt::controlByName(form, name), {});
}

inline void clearFields(rt::Ref form, std::initializer_list<const char*> names) {
  clearFields(form, std::span<const char* const>(names.begin(), names.size()));
}

inline void clearLists(rt::Ref form, std::span<const char* const> names) {
  for (const char* name : names) rt::CLEARITEMS(rt::controlByName(form, name));
}

inline void clearLists(rt::Ref form, std::initializer_list<const char*> names) {
  clearLists(form, std::span<const char* const>(names.begin(), names.size()));
}

}  // namespace suchi::app
