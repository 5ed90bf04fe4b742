/*
 * Ties each handler function to the name the forms bind it by and installs the paste hook; main
 * calls this before rt::run plays the forms.
 */
#include "app/handlers.h"

#include "app/paste.h"

namespace suchi::app {

void registerHandlers() {
  struct Entry {
    const char* name;
    rt::Handler handler;
  };
  // The strings are what the forms look up, so renaming a function must not change them.
  static constexpr Entry kHandlers[] = {
      {"BUTTON1_ON", BUTTON1_ON},   {"BUTTON2_ON", BUTTON2_ON},   {"BUTTON3_ON", BUTTON3_ON},
      {"BUTTON4_ON", BUTTON4_ON},   {"BUTTON5_ON", BUTTON5_ON},   {"BUTTON6_ON", BUTTON6_ON},
      {"BUTTON7_ON", BUTTON7_ON},   {"BUTTON8_ON", BUTTON8_ON},   {"BUTTON9_ON", BUTTON9_ON},
      {"BUTTON10_ON", BUTTON10_ON}, {"BUTTON11_ON", BUTTON11_ON}, {"BUTTON12_ON", BUTTON12_ON},
      {"BUTTON13_ON", BUTTON13_ON},
  };
  for (const Entry& e : kHandlers) rt::registerHandler(e.name, e.handler);
  rt::setPasteHook(pasteMatrix);
}

}  // namespace suchi::app
