// bench_app: the program's start-up, memory, idle CPU and INPUT OK latency, each against a
// peer measured in the same run.
//
//   start-up   whole process, spawn to the first frame of MAINFORM drawn, and peak memory
//              (ru_maxrss), against bare_qt_peer, a bare Qt program of its own that builds the
//              same widgets directly;
//   idle       CPU time over 10 s on MAINFORM, against the same bare program;
//   INPUT OK   confirmed INPUT OK of an order-10 system to EDIT38 and the workspace updated,
//              against the solver alone on the same workspace.
//
// The program's children are this binary run with --child <role>, the peer's bare_qt_peer
// beside it; the platform is the caller's
// (QT_QPA_PLATFORM, DISPLAY), offscreen when neither is set.
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "app/handlers.h"
#include "app/screen_loop.h"
#include "app/state.h"
#include "bench/app/child.h"
#include "numeric/methods.h"
#include "numeric/workspace.h"
#include "runtime/forms.h"
#include "runtime/widgets.h"
#include "textconv/parse.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// --- Children ----------------------------------------------------------------------------

int runProgramChild(int argc, char** argv, bool exitAfterPaint) {
  QApplication application(argc, argv);
  benchchild::FirstFrame watcher(benchchild::notifyFd(), exitAfterPaint);
  application.installEventFilter(&watcher);
  benchchild::reportCpuTimeOnSignal(benchchild::notifyFd());
  suchi::app::registerHandlers();
  return suchi::rt::run(argc, argv, suchi::app::mainRoutine);
}

// An order-10 system: diagonally dominant (every method converges) or with the diagonal too
// weak for Jacobi, which then runs its 150 sweeps and writes its abort text to EDIT38.
struct System {
  std::vector<QString> rows;
  QString rightHandSides;
};

System orderTen(bool converging) {
  System s;
  for (int i = 1; i <= 10; ++i) {
    QString row;
    for (int j = 1; j <= 10; ++j) {
      const int v = i == j ? (converging ? 20 : 1) : (i + j) % 3 + 1;
      row += QString::number(v) + (j < 10 ? "\n" : "");
    }
    s.rows.push_back(row);
    s.rightHandSides += QString::number(i * 3 + 1) + (i < 10 ? "\n" : "");
  }
  return s;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

double microsecondsSince(Clock::time_point t) {
  return std::chrono::duration<double, std::micro>(Clock::now() - t).count();
}

// The system as the handler reads it, without the widgets: the solver's own input.
suchi::num::Workspace readDirectly(const System& system) {
  using namespace suchi;
  num::Workspace ws;
  ws.n = 10;
  ws.nc = 11;
  for (int i = 1; i <= 10; ++i) {
    const QStringList lines = system.rows[i - 1].split('\n');
    for (int j = 1; j <= 10; ++j) ws.A(i, j) = NUMVALUE(lines[j - 1].toStdString());
    ws.A(i, 11) = NUMVALUE(system.rightHandSides.split('\n')[i - 1].toStdString());
  }
  return ws;
}

// Runs the program, chooses the method, fills FORM6 with the system and presses INPUT OK
// `repeats` times. Each time is taken from the return of the confirmation to the program's
// next idle wait, by which the handler has read every entry, solved and written EDIT38.
int runInputChild(int argc, char** argv, const char* option, double methodCode, bool converging) {
  using namespace suchi;
  QApplication application(argc, argv);
  app::registerHandlers();
  const System system = orderTen(converging);
  const int repeats = 300;

  auto widget = [](rt::Ref form, const char* name) {
    return rt::widgetOf(rt::controlByName(form, name));
  };
  auto type = [&](const char* name, const QString& text) {
    QWidget* w = widget(app::FORM6, name);
    w->setFocus();
    const QStringList lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
      if (i > 0) QTest::keyClick(w, Qt::Key_Return);
      QTest::keyClicks(w, lines[i]);
    }
  };
  std::vector<std::function<void()>> steps = {
      [&] { QTest::mouseClick(widget(rt::mainWindow(), option), Qt::LeftButton); },
      [&] { QTest::mouseClick(widget(rt::mainWindow(), "BUTTON1"), Qt::LeftButton); },
      [&] {
        type("EDIT26", "10");
        for (int i = 0; i < 10; ++i)
          type(("EDIT" + std::to_string(27 + i)).c_str(), system.rows[i]);
        type("EDIT37", system.rightHandSides);
      },
  };
  bool timing = false;
  Clock::time_point confirmed;
  std::vector<double> program;
  bool updated = true;
  for (int k = 0; k < repeats; ++k) {
    steps.push_back([&] {
      num::workspace().n = 0;  // so that each press is seen to update the workspace
      timing = true;
      QTest::mouseClick(widget(app::FORM6, "BUTTON3"), Qt::LeftButton);
    });
  }
  std::size_t next = 0;
  rt::setMessageBoxHook([&](const rt::MessageBoxRequest& r) {
    if (timing) confirmed = Clock::now();
    return r.buttons == rt::mb::kYesNo ? rt::mb::kAnswerYes : rt::mb::kAnswerOk;
  });
  rt::setIdleHook([&] {
    if (timing) {
      timing = false;
      program.push_back(microsecondsSince(confirmed));
      updated = updated && num::workspace().n == 10;
    }
    if (next < steps.size()) {
      steps[next++]();
      return true;
    }
    if (next++ == steps.size()) {
      if (!converging && rt::CONTROLTEXT(app::FORM6, "EDIT38").empty()) updated = false;
      rt::widgetOf(rt::mainWindow())->close();
      return true;
    }
    return false;
  });
  rt::run(argc, argv, app::mainRoutine);
  rt::setMessageBoxHook({});
  rt::setIdleHook({});

  // The peer: the solver alone on the same system, read without the widgets.
  const num::Workspace asRead = readDirectly(system);
  std::vector<double> solver;
  for (int k = 0; k < repeats; ++k) {
    num::Workspace copy = asRead;
    const Clock::time_point t = Clock::now();
    num::solve(copy, methodCode);
    solver.push_back(microsecondsSince(t));
  }
  const double pm = median(program), sm = median(solver);
  std::printf("INPUT OK, order 10, method %g%s (median of %d)\n", methodCode,
              converging ? "" : ", 150 sweeps and the abort text", repeats);
  std::printf(
      "  program %8.1f us   solver alone %8.1f us   ratio %.2f (target < 1000 us)%s\n", pm, sm,
      pm / sm,
      updated && program.size() == static_cast<std::size_t>(repeats) ? "" : "  NOT UPDATED");
  return 0;
}

// --- Parent ------------------------------------------------------------------------------

struct Child {
  pid_t pid = -1;
  int readFd = -1;
  Clock::time_point started;
};

Child spawnChild(const char* self, const char* role) {
  int fds[2];
  if (pipe(fds) != 0) std::perror("pipe");
  std::vector<std::string> env;
  for (char** e = environ; *e; ++e)
    if (std::strncmp(*e, "SUCHI_BENCH_FD=", 15) != 0) env.push_back(*e);
  env.push_back("SUCHI_BENCH_FD=" + std::to_string(fds[1]));
  if (!std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY"))
    env.push_back("QT_QPA_PLATFORM=offscreen");
  std::vector<char*> envp;
  for (std::string& s : env) envp.push_back(s.data());
  envp.push_back(nullptr);
  // The peer's roles run the separate bare Qt program beside this binary.
  std::string program = self, childRole = role;
  if (childRole == "paint-peer" || childRole == "idle-peer") {
    program = program.substr(0, program.rfind('/') + 1) + "bare_qt_peer";
    childRole = childRole.substr(0, childRole.find('-'));
  }
  char* argv[] = {program.data(), const_cast<char*>("--child"), childRole.data(), nullptr};
  Child c;
  c.readFd = fds[0];
  c.started = Clock::now();
  if (posix_spawn(&c.pid, program.c_str(), nullptr, nullptr, argv, envp.data()) != 0)
    std::perror("posix_spawn");
  close(fds[1]);
  return c;
}

// Waits for the first frame; milliseconds since the spawn, or a negative value on failure.
double awaitPaint(const Child& c) {
  char byte;
  const ssize_t n = read(c.readFd, &byte, 1);
  const double ms = std::chrono::duration<double, std::milli>(Clock::now() - c.started).count();
  return n == 1 ? ms : -1;
}

long reapMaxRssKb(const Child& c) {
  int status = 0;
  rusage usage{};
  wait4(c.pid, &status, 0, &usage);
  close(c.readFd);
  return usage.ru_maxrss;
}

// The child's CPU time in nanoseconds, asked for by SIGUSR1.
double cpuNanoseconds(const Child& c) {
  kill(c.pid, SIGUSR1);
  std::int64_t ns = -1;
  if (read(c.readFd, &ns, sizeof ns) != sizeof ns) return -1;
  return static_cast<double>(ns);
}

struct StartUp {
  double ms;
  long rssKb;
};

StartUp startUp(const char* self, const char* role) {
  Child c = spawnChild(self, role);
  const double ms = awaitPaint(c);
  return {ms, reapMaxRssKb(c)};
}

double idlePercent(const char* self, const char* role, int seconds) {
  Child c = spawnChild(self, role);
  awaitPaint(c);
  std::this_thread::sleep_for(std::chrono::seconds(1));
  const double before = cpuNanoseconds(c);
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  const double after = cpuNanoseconds(c);
  kill(c.pid, SIGKILL);
  reapMaxRssKb(c);
  return (after - before) / (seconds * 1e9) * 100;
}

int runParent(const char* self, int startUps, int idleSeconds) {
  std::vector<double> programMs, peerMs, programRss, peerRss;
  for (int k = 0; k < startUps; ++k) {
    // Alternated, so that a slower moment of the machine falls on both.
    const StartUp p = startUp(self, "paint-program");
    const StartUp q = startUp(self, "paint-peer");
    if (p.ms < 0 || q.ms < 0) {
      std::fprintf(stderr, "a child never painted\n");
      return 1;
    }
    programMs.push_back(p.ms);
    peerMs.push_back(q.ms);
    programRss.push_back(p.rssKb);
    peerRss.push_back(q.rssKb);
  }
  const double pm = median(programMs), qm = median(peerMs);
  const double pr = median(programRss), qr = median(peerRss);
  std::printf("start-up to the first frame of MAINFORM (median of %d)\n", startUps);
  std::printf("  program %8.1f ms   bare Qt %8.1f ms   ratio %.3f (target <= 1.25)\n", pm, qm,
              pm / qm);
  std::printf("peak memory (ru_maxrss)\n");
  std::printf("  program %8.0f KiB  bare Qt %8.0f KiB  ratio %.3f (target <= 1.20)\n", pr, qr,
              pr / qr);
  // For the table of make bench: only the medians are kept here.
  std::printf("TABLE\tstart-up to first frame\tbare Qt\tnan\t%.3f\tnan\t1.25\n", pm / qm);
  std::printf("TABLE\tpeak memory\tbare Qt\tnan\t%.3f\tnan\t1.20\n", pr / qr);

  const double pi = idlePercent(self, "idle-program", idleSeconds);
  const double qi = idlePercent(self, "idle-peer", idleSeconds);
  std::printf("CPU over %d s idle on MAINFORM\n", idleSeconds);
  std::printf("  program %8.4f %%   bare Qt %8.4f %%   (target < 0.1 %%)\n", pi, qi);
  std::fflush(stdout);

  for (const char* role : {"input-7", "input-10"}) {
    Child c = spawnChild(self, role);
    reapMaxRssKb(c);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::strcmp(argv[1], "--child") == 0) {
    const std::string role = argv[2];
    int qtArgc = 1;
    if (role == "paint-program") return runProgramChild(qtArgc, argv, true);
    if (role == "idle-program") return runProgramChild(qtArgc, argv, false);
    if (role == "input-7") return runInputChild(qtArgc, argv, "RADIO7", 7, true);
    if (role == "input-10") return runInputChild(qtArgc, argv, "RADIO10", 10, false);
    std::fprintf(stderr, "unknown role %s\n", role.c_str());
    return 2;
  }
  const int startUps = argc > 1 ? std::atoi(argv[1]) : 15;
  const int idleSeconds = argc > 2 ? std::atoi(argv[2]) : 10;
  // The children are this very binary, wherever it was started from.
  char self[4096] = {};
  if (readlink("/proc/self/exe", self, sizeof self - 1) <= 0)
    std::strncpy(self, argv[0], sizeof self - 1);
  return runParent(self, startUps, idleSeconds);
}
