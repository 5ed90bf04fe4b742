/*
 * Runs the program under test and plays its user. Session::run hands the runtime two hooks and
 * starts the main routine; from then on control returns here only through them, onIdle taking one
 * queued step per call and onBox recording and answering each message box. Steps act through the
 * free functions below, which find widgets by form and control name and send them Qt events.
 * Program state is global, so the constructor resets it, and answers and steps must be queued
 * before the program asks for them.
 */
#include "tests/app/harness.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTest>
#include <QTextEdit>
#include <QWidget>

#include "app/handlers.h"
#include "app/screen_loop.h"
#include "app/state.h"
#include "numeric/workspace.h"
#include "runtime/widgets.h"
#include "runtime/window_types.h"
#include "textconv/sjis.h"

namespace suchi::apptest {
namespace {

bool contains(const std::string& haystack, const std::string& needle) {
  return haystack.find(needle) != std::string::npos;
}

// The notices of the runtime, told apart by their texts.
const std::string& fatalMark() {
  // Converted once to Shift-JIS, because box texts are searched as raw Shift-JIS bytes.
  static const std::string mark = toShiftJis("]:エラー[");
  return mark;
}
const std::string& interruptionMark() {
  static const std::string mark = toShiftJis("中断しました");
  return mark;
}

// A button set's "negative" answer, given to a box the test did not expect.
int refusal(int buttons) {
  switch (buttons) {
    case rt::mb::kYesNo:
    case rt::mb::kYesNoCancel: return rt::mb::kAnswerNo;
    case rt::mb::kOkCancel:
    case rt::mb::kRetryCancel: return rt::mb::kAnswerCancel;
    default: return rt::mb::kAnswerOk;
  }
}

}  // namespace

// The program's state lives in globals that outlast a Session, and one test process may create
// many, as the monkey test does in its loop.
Session::Session() {
  // Every run starts from the state of a fresh program.
  num::workspace() = num::Workspace{};
  app::SCREENCODE = 0;
  app::METHODCODE = 0;
  app::FORM6METHOD = 0;
  app::SCREENASKED = false;
  app::FORM7REFUSED = false;
  app::FORM6 = app::FORM7 = app::FORM11 = rt::Ref{};
  app::registerHandlers();
}

Session::~Session() {
  // The hooks capture this, so none may outlive the Session, even when run() is left by an
  // exception.
  rt::setMessageBoxHook({});
  rt::setIdleHook({});
}

Session& Session::step(std::function<void()> action) {
  steps_.push_back(std::move(action));
  return *this;
}

Session& Session::answer(int code) {
  answers_.push_back(code);
  return *this;
}

void Session::answerWith(std::function<int(const Box&)> answerer) {
  answerer_ = std::move(answerer);
}

int Session::onBox(const rt::MessageBoxRequest& request) {
  Box box{request.owner,
          request.hasOwner,
          request.title,
          request.text,
          request.buttons,
          request.icon,
          0};
  // The watcher sees answer still 0, and the box is not yet in boxes_.
  if (watcher_) watcher_(box);
  // The runtime's own notices are matched first, so they never use up an answer queued for one of
  // the program's boxes.
  if (contains(box.text, fatalMark())) {
    ADD_FAILURE() << "fatal-error notice: " << fromShiftJis(box.text);
    box.answer = rt::mb::kAnswerOk;
  } else if (contains(box.text, interruptionMark())) {
    box.answer = rt::mb::kAnswerOk;
  } else if (!answers_.empty()) {
    box.answer = answers_.front();
    answers_.pop_front();
  } else if (answerer_) {
    box.answer = answerer_(box);
  } else {
    ADD_FAILURE() << "unexpected box: " << fromShiftJis(box.title) << " / "
                  << fromShiftJis(box.text);
    box.answer = refusal(box.buttons);
  }
  // Stored only after the answer is set, so boxes() holds what was really returned.
  boxes_.push_back(box);
  return box.answer;
}

bool Session::onIdle() {
  if (steps_.empty()) {
    // closing_ is never reset, so a Session serves one run. With two steps queued, calls one and
    // two run them, call three closes the main window, and a further call returns false.
    if (closing_) return false;
    closing_ = true;
    formWidget(rt::Ref{})->close();
    return true;
  }
  auto action = std::move(steps_.front());
  // Removed before it runs, so a step that ends the program does not count as left over, and a
  // step may safely queue more.
  steps_.pop_front();
  action();
  return true;
}

void Session::runToEnd(SourceLocation where) {
  const ::testing::ScopedTrace trace(where.file_name(), static_cast<int>(where.line()), "runToEnd");
  run();
  EXPECT_EQ(stepsLeft(), 0u) << "steps left";
  EXPECT_EQ(fatalNotices(), 0);
}

void Session::run() {
  rt::setMessageBoxHook([this](const rt::MessageBoxRequest& r) { return onBox(r); });
  rt::setIdleHook([this] { return onIdle(); });
  int argc = 1;
  char name[] = "suchi";
  char* argv[] = {name, nullptr};
  rt::run(argc, argv, app::mainRoutine);
  // closing_ is set only once the steps have run out. A last step that confirms END therefore
  // still counts as an early end, with stepsLeft() at 0.
  endedEarly_ = !closing_;
  rt::setMessageBoxHook({});
  rt::setIdleHook({});
  EXPECT_TRUE(answers_.empty()) << answers_.size() << " answers were not asked for";
  // Ending closes every form.
  for (QWidget* w : QApplication::topLevelWidgets())
    EXPECT_FALSE(w->isVisible()) << "left on screen: " << w->windowTitle().toStdString();
}

int Session::fatalNotices() const {
  int count = 0;
  for (const Box& b : boxes_) count += contains(b.text, fatalMark());
  return count;
}

int Session::interruptionNotices() const {
  int count = 0;
  for (const Box& b : boxes_) count += contains(b.text, interruptionMark());
  return count;
}

// --- Widgets --------------------------------------------------------------------------------

QWidget* formWidget(rt::Ref form) {
  // An empty reference stands for the main window, also in the functions below.
  return rt::widgetOf(form.empty() ? rt::mainWindow() : form);
}

QWidget* widget(rt::Ref form, const char* name) {
  return rt::widgetOf(rt::controlByName(form.empty() ? rt::mainWindow() : form, name));
}

bool isShown(rt::Ref form) {
  return formWidget(form)->isVisible();
}

void click(rt::Ref form, const char* name) {
  // As a user does: at the control's place on its form, to whatever lies there.
  QWidget* w = widget(form, name);
  QWidget* f = formWidget(form);
  const QPoint centre = w->mapTo(f, w->rect().center());
  QWidget* hit = f->childAt(centre);
  // childAt gives the innermost child, so a hit inside the control's own parts is accepted too.
  // With no child at that point hit is null, which also ends here.
  if (hit != w && !w->isAncestorOf(hit)) {
    ADD_FAILURE() << name << " cannot be clicked: another control lies over it";
    return;
  }
  // The point is in form coordinates and must be converted to those of the widget hit.
  QTest::mouseClick(hit, Qt::LeftButton, Qt::NoModifier, hit->mapFrom(f, centre));
}

void typeInto(rt::Ref form, const char* name, const QString& text) {
  QWidget* w = widget(form, name);
  w->setFocus(Qt::OtherFocusReason);
  // Existing text stays. For "1\n２" this sends the key 1, then Return, then one input method
  // commit; a character outside the BMP would go as two commits, one per surrogate.
  for (const QChar c : text) {
    if (c == u'\n') {
      QTest::keyClick(w, Qt::Key_Return);
    } else if (c.unicode() >= 0x20 && c.unicode() < 0x7F) {
      QTest::keyClick(w, c.toLatin1());
    } else {
      // Japanese text arrives through the input method, committed a character at a time.
      QInputMethodEvent commit;
      commit.setCommitString(QString(c));
      QApplication::sendEvent(w, &commit);
    }
  }
}

void retype(rt::Ref form, const char* name, const QString& text) {
  QWidget* w = widget(form, name);
  w->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
  // A separate deletion, so that retyping an empty text still clears the field.
  QTest::keyClick(w, Qt::Key_Delete);
  typeInto(form, name, text);
}

std::string fieldText(rt::Ref form, const char* name) {
  return rt::CONTROLTEXT(form.empty() ? rt::mainWindow() : form, name);
}

std::vector<std::string> items(rt::Ref form, const char* list) {
  std::vector<std::string> out;
  auto* w = qobject_cast<rt::detail::ListBox*>(widget(form, list));
  // The cast also gives null for a widget of another class; the test then fails and the caller
  // gets an empty vector.
  if (!w) {
    ADD_FAILURE() << list << " is not a list";
    return out;
  }
  for (int i = 0; i < w->count(); ++i) out.push_back(toShiftJis(w->itemText(i).toStdString()));
  return out;
}

bool isChecked(const char* option) {
  // Looks on the main window only; a control that is not a button reads as unchecked without
  // failing the test.
  auto* button = qobject_cast<QAbstractButton*>(widget(rt::Ref{}, option));
  return button && button->isChecked();
}

}  // namespace suchi::apptest
