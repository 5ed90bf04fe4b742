// suchi: the handlers are registered by name before the runtime plays the forms that bind them.
#include "app/handlers.h"
#include "app/screen_loop.h"
#include "runtime/forms.h"

int main(int argc, char** argv) {
  suchi::app::registerHandlers();
  return suchi::rt::run(argc, argv, [] { suchi::app::mainRoutine(); });
}
