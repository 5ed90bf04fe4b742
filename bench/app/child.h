// What the start-up children of bench_app (the program) and bare_qt_peer (its peer) share: the
// signal of the first frame drawn and the report of their CPU time, both through the pipe whose
// descriptor the parent passes in SUCHI_BENCH_FD.
#pragma once

#include <signal.h>
#include <unistd.h>

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <QWidget>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace benchchild {

// Writes one byte to the parent's pipe when the first window's first frame is drawn: its first
// paint event is let through, and the byte goes once the event loop is back, after the widgets
// have painted into the backing store and it has been flushed to the window.
class FirstFrame : public QObject {
 public:
  explicit FirstFrame(int fd, bool exitAfter) : fd_(fd), exitAfter_(exitAfter) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (!done_ && event->type() == QEvent::Paint && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->isWindow()) {
      done_ = true;
      QTimer::singleShot(0, this, [this] {
        const char byte = 'P';
        if (write(fd_, &byte, 1) != 1) std::perror("write");
        // The peak memory is read from the exit status; nothing after the first frame counts.
        if (exitAfter_) _exit(0);
      });
    }
    return false;
  }

 private:
  int fd_;
  bool exitAfter_;
  bool done_ = false;
};

inline int gFd = -1;

// On SIGUSR1 the idle child writes its CPU time so far (nanoseconds, all threads) to the pipe.
inline void reportCpuTime(int) {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  const std::int64_t ns = static_cast<std::int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
  if (write(gFd, &ns, sizeof ns) != sizeof ns) _exit(3);
}

inline void reportCpuTimeOnSignal(int fd) {
  gFd = fd;
  struct sigaction action {};
  action.sa_handler = reportCpuTime;
  action.sa_flags = SA_RESTART;
  sigaction(SIGUSR1, &action, nullptr);
}

inline int notifyFd() {
  const char* fd = std::getenv("SUCHI_BENCH_FD");
  return fd ? std::atoi(fd) : -1;
}

}  // namespace benchchild
