// bare_qt_peer: the peer of bench_app's start-up and idle figures, a program of its own that
// links Qt Widgets and nothing of suchi: it builds the four screens directly as widgets
// (peer.cpp) and shows the first. Run by bench_app as: bare_qt_peer --child paint|idle.
#include <QApplication>
#include <cstring>

#include "bench/app/child.h"
#include "bench/app/peer.h"

int main(int argc, char** argv) {
  const bool exitAfterFrame = argc >= 3 && std::strcmp(argv[2], "paint") == 0;
  int qtArgc = 1;
  QApplication application(qtArgc, argv);
  benchchild::FirstFrame watcher(benchchild::notifyFd(), exitAfterFrame);
  application.installEventFilter(&watcher);
  benchchild::reportCpuTimeOnSignal(benchchild::notifyFd());
  peer::buildForms();
  return application.exec();
}
