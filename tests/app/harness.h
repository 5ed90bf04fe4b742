// Drives the real program inside the test's QApplication: its start-up, main routine and screen
// loop run as they do for a user, and the test acts through the played widgets.
//
// A test queues steps; each step runs when the program next waits idle, so a click on a button
// queues its handler, which the program's own wait then runs. Every message box goes through
// the runtime's seam: it is recorded byte for byte and answered from the test's answers.
#pragma once

#include <QString>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "runtime/forms.h"

class QWidget;

namespace suchi::apptest {

struct Box {
  rt::Ref owner;
  bool hasOwner = false;
  std::string title;  // Shift-JIS
  std::string text;   // Shift-JIS
  int buttons = 0;
  int icon = 0;
  int answer = 0;
};

class Session {
 public:
  Session();
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  // Queues a step, run at the program's next idle wait.
  Session& step(std::function<void()> action);
  // The answer to the next message box; boxes without a queued answer fail the test.
  Session& answer(int code);
  // Answers every box that finds no queued answer (the monkey test).
  void answerWith(std::function<int(const Box&)> answerer);
  // Sees every box as it opens, before it is answered, while the program still runs.
  void watchBoxes(std::function<void(const Box&)> watcher) { watcher_ = std::move(watcher); }

  // Starts the program and runs it until it ends. When the steps run out while the program
  // still runs, the main window is closed through its frame, which ends it.
  void run();
  // run(), then expects that every step ran and no fatal-error notice appeared; a failure
  // names the caller's line.
  void runToEnd(SourceLocation where = SourceLocation::current());

  const std::vector<Box>& boxes() const { return boxes_; }
  // Boxes of the runtime's fatal-error notice and interruption notice among them.
  int fatalNotices() const;
  int interruptionNotices() const;
  // True when the program ended by itself, before the steps ran out.
  bool endedBeforeLastStep() const { return !steps_.empty() || endedEarly_; }
  std::size_t stepsLeft() const { return steps_.size(); }

 private:
  int onBox(const rt::MessageBoxRequest& request);
  bool onIdle();

  std::deque<std::function<void()>> steps_;
  std::deque<int> answers_;
  std::function<int(const Box&)> answerer_;
  std::function<void(const Box&)> watcher_;
  std::vector<Box> boxes_;
  bool closing_ = false;
  bool endedEarly_ = false;
};

// --- The played widgets, by form reference (empty for the main window) and control name -----

QWidget* widget(rt::Ref form, const char* name);
QWidget* formWidget(rt::Ref form);
bool isShown(rt::Ref form);
// A left click at the control's place on its form, as a user gives it; fails the test when
// another control lies over that place.
void click(rt::Ref form, const char* name);
// Focuses the field and types `text` key by key; '\n' is the Enter key.
void typeInto(rt::Ref form, const char* name, const QString& text);
// Replaces a field's whole text by typing: select all, then the keys.
void retype(rt::Ref form, const char* name, const QString& text);
// A field's text in Shift-JIS (lines joined by CR LF) and a list's items in Shift-JIS.
std::string fieldText(rt::Ref form, const char* name);
std::vector<std::string> items(rt::Ref form, const char* list);
bool isChecked(const char* option);

}  // namespace suchi::apptest
