// suchi: the command line is answered before any window exists, so --help works without a
// display; then the handlers are registered by name before the runtime plays the forms that bind
// them.
#include "app/command_line.h"
#include "app/display.h"
#include "app/handlers.h"
#include "app/identity.h"
#include "app/screen_loop.h"
#include "runtime/forms.h"

int main(int argc, char** argv) {
  suchi::app::nameProgram();
  if (const auto exitCode = suchi::app::answerCommandLine(argc, argv)) return *exitCode;
  if (const int refused = suchi::app::refuseWithoutDisplay()) return refused;
  suchi::app::registerHandlers();
  return suchi::rt::run(argc, argv, [] { suchi::app::mainRoutine(); });
}
