// suchi: the handlers are registered by name before the runtime plays the forms that bind them.
#include "app/display.h"
#include "app/handlers.h"
#include "app/screen_loop.h"
#include "runtime/forms.h"

int main(int argc, char** argv) {
  if (const int refused = suchi::app::refuseWithoutDisplay()) return refused;
  suchi::app::registerHandlers();
  return suchi::rt::run(argc, argv, [] { suchi::app::mainRoutine(); });
}
