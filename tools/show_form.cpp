// Shows one of the four forms as loaded, for looking at it (screenshots under Xvfb):
//   formdef_show_form FORM6 [milliseconds]
#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>

#include "base/errors.h"
#include "runtime/loader.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  if (argc < 2) {
    std::fprintf(stderr, "usage: formdef_show_form NAME [milliseconds]\n");
    return 2;
  }
  try {
    suchi::rt::detail::playDefinition(argv[1], 1);
  } catch (const suchi::RuntimeError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    return 1;
  }
  QTimer::singleShot(argc > 2 ? std::atoi(argv[2]) : 5000, &app, &QApplication::quit);
  return app.exec();
}
