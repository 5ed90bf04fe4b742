// What the runtime costs the program:
//  1. an idle wait, against a loop that polls the window system every millisecond, over the
//     same stretch of idle time (processor seconds and context switches from getrusage);
//  2. one control lookup plus LINETEXT of the last line of a ten-line field, against reading
//     that line straight from the widget.
// Usage: bench_runtime [idle seconds, default 10]
#include <sys/resource.h>

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "runtime/forms.h"
#include "runtime/qtext.h"
#include "runtime/state.h"
#include "textconv/sjis.h"

namespace {

using namespace suchi;
using Clock = std::chrono::steady_clock;

struct Usage {
  double cpu = 0;  // user + system seconds
  long switches = 0;
  double wall = 0;
};

Usage now() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  Usage r;
  r.cpu = static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
          static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
  r.switches = u.ru_nvcsw + u.ru_nivcsw;
  r.wall = std::chrono::duration<double>(Clock::now().time_since_epoch()).count();
  return r;
}

Usage since(const Usage& start) {
  const Usage end = now();
  return {end.cpu - start.cpu, end.switches - start.switches, end.wall - start.wall};
}

void report(const char* what, const Usage& u) {
  std::printf("%-34s wall %6.2f s  cpu %8.4f s  context switches %7ld\n", what, u.wall, u.cpu,
              u.switches);
}

double ratio(double a, double b) { return b > 0 ? a / b : 0; }

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
  QApplication app(argc, argv);
  const rt::Ref form = rt::loadForm(toShiftJis("FORM6"), -1);
  QWidget* window = rt::detail::State::get().find(form)->window;

  // 1. Idle: the wait blocks until the form is gone, which a timer arranges.
  QTimer::singleShot(seconds * 1000, window, [window] { window->deleteLater(); });
  const Usage waitStart = now();
  rt::wait(form);
  const Usage waited = since(waitStart);

  const rt::Ref polled = rt::loadForm(toShiftJis("FORM6"), -1);
  const Usage pollStart = now();
  const auto end = Clock::now() + std::chrono::seconds(seconds);
  while (Clock::now() < end) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const Usage polledFor = since(pollStart);

  std::printf("Idle for %d s on the %s platform\n", seconds, qPrintable(QGuiApplication::platformName()));
  report("wait (blocks on the event queue)", waited);
  report("peer: poll every 1 ms", polledFor);
  std::printf("poll / wait: cpu %.1fx, context switches %.1fx\n\n",
              ratio(polledFor.cpu, waited.cpu > 0 ? waited.cpu : 1e-6),
              ratio(static_cast<double>(polledFor.switches),
                    static_cast<double>(waited.switches > 0 ? waited.switches : 1)));

  // 2. Lookup and line: EDIT27 holding ten coefficients, its last line read.
  Text ten;
  for (int i = 1; i <= 10; ++i) ten += std::to_string(i * 1.25) + (i < 10 ? "\r\n" : "");
  const rt::Ref edit = rt::controlByName(polled, toShiftJis("EDIT27"));
  rt::SETTEXT(edit, ten);
  const int rounds = 200000;
  std::size_t sink = 0;
  auto t0 = Clock::now();
  for (int i = 0; i < rounds; ++i) sink += rt::LINETEXT(rt::controlByName(polled, "edit27"), 10).size();
  const double runtimeNs = std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / rounds;
  auto* field = qobject_cast<QPlainTextEdit*>(rt::detail::State::get().find(edit)->window.data());
  t0 = Clock::now();
  for (int i = 0; i < rounds; ++i)
    sink += rt::detail::fromQt(field->document()->findBlockByNumber(9).text()).size();
  const double directNs = std::chrono::duration<double, std::nano>(Clock::now() - t0).count() / rounds;
  std::printf("control lookup + LINETEXT(10) of a ten-line field: %8.1f ns\n", runtimeNs);
  std::printf("peer: the widget's line 10 read directly:         %8.1f ns\n", directNs);
  std::printf("runtime / direct: %.2fx   (checksum %zu)\n", ratio(runtimeNs, directNs), sink);
  std::printf("TABLE\tlookup + LINETEXT(10)\tthe widget's line read directly\tnan\t%.3f\tnan\t0\n",
              ratio(runtimeNs, directNs));
  rt::detail::destroyAllForms();
  return 0;
}
