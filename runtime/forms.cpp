// Start-up, the wait and its handlers, forms and options, message boxes and the notices.
#include "runtime/forms.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <memory>

#include "base/names.h"
#include "runtime/loader.h"
#include "runtime/qtext.h"
#include "runtime/state.h"
#include "runtime/widgets.h"
#include "runtime/window_types.h"
#include "textconv/sjis.h"

namespace suchi::rt {

using detail::FormWindow;
using detail::State;

namespace {

// Thrown by endProgram and caught by run(): not a std::exception, so that no handler's
// catch-all for errors takes it.
struct ProgramEnd {};

// The record of a named option (or check box) on a form.
detail::ControlRecord& markable(FormWindow* form, const Text& name, std::size_t* index = nullptr) {
  // Takes the name to a record in the order the errors need: an unknown name is kNoSuchControl, a
  // control that carries no mark is kWrongKind, and a destroyed window is kNoObject. Callers can
  // therefore use r->window without testing it again.
  detail::ControlRecord* r = form->recordNamed(name);
  if (!r) throw RuntimeError(err::kNoSuchControl);
  if (!formdef::types::kMarked.has(r->type)) throw RuntimeError(err::kWrongKind);
  if (!r->window) throw RuntimeError(err::kNoObject);
  // The index is found by pointer subtraction, so recordNamed must return a pointer into the same
  // contiguous array that controls() exposes.
  if (index) *index = static_cast<std::size_t>(r - form->controls().data());
  return *r;
}

bool isMarked(const detail::ControlRecord& r) {
  // qobject_cast gives null for a null pointer too, so a control whose window is gone counts as
  // unmarked.
  auto* b = qobject_cast<QAbstractButton*>(r.window.data());
  return b && b->isChecked();
}

// Cuts after the last separator of either kind: "src/a.cpp" and "src\a.cpp" both give "a.cpp", and
// a path without a separator comes back whole.
std::string_view baseName(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

MessageBoxRequest noticeRequest(Text text) {
  State& s = State::get();
  // An empty owner with hasOwner true means the main window. Before that window exists hasOwner is
  // false, and the notice appears without an owner.
  return {Ref(),   s.main() != nullptr, detail::programFileName(), std::move(text),
          mb::kOk, mb::kExclamation};
}

}  // namespace

// --- Start-up and program end ---

int run(int& argc, char** argv, void (*mainRoutine)()) {
  // Declared outside the try blocks so that it is destroyed on return, after State::reset():
  // widgets must not outlive the QApplication. It stays null when the caller already has an
  // application.
  std::unique_ptr<QApplication> own;
  if (!QApplication::instance()) own = std::make_unique<QApplication>(argc, argv);
  detail::ensureSetUp();
  try {
    // The inner try reports runtime errors while still inside the outer one, so a ProgramEnd
    // thrown during the notice, for instance by a message box hook, is caught as well. A main
    // routine that simply returns takes the same way out through reset().
    try {
      detail::buildMainWindow();
      mainRoutine();
    } catch (const RuntimeError& e) {
      fatalErrorNotice(e);
    }
  } catch (const ProgramEnd&) {
  }
  State::get().reset();
  return 0;
}

void registerHandler(std::string_view name, Handler handler) {
  State::get().registerHandler(name, handler);
}

void endProgram() {
  throw ProgramEnd{};
}

Ref mainWindow() {
  State& s = State::get();
  return s.main() ? s.main()->self().ref : Ref();
}

// --- Forms and controls ---

void setVisible(Ref object, int flag) {
  QWidget* w = widgetOf(object);
  // A form is shown through showForm, while a control only has its visibility switched.
  if (auto* form = qobject_cast<FormWindow*>(w)) {
    if (flag == 0) return form->hide();
    detail::showForm(form, 5);
    return;
  }
  w->setVisible(flag != 0);
}

Ref controlByName(Ref form, std::string_view name) {
  detail::ControlRecord* r = State::get().formFor(form)->recordNamed(name);
  if (!r) throw RuntimeError(err::kNoSuchControl);
  return r->ref;
}

void setCheckMark(Ref form, const Text& optionName, int value) {
  detail::ControlRecord& r = markable(State::get().formFor(form), optionName);
  // Only a tristate check box can show value 2 as partly checked; on a two-state box 2 means
  // checked, like any other value but 0. The cast in the other branch relies on markable having
  // refused unmarked kinds and missing windows.
  if (auto* c = qobject_cast<QCheckBox*>(r.window.data()))
    c->setCheckState(value == 2 && c->isTristate() ? Qt::PartiallyChecked
                     : value                       ? Qt::Checked
                                                   : Qt::Unchecked);
  else
    static_cast<QAbstractButton*>(r.window.data())->setChecked(value != 0);
}

Text selectedOption(Ref form, const Text& optionName) {
  FormWindow* f = State::get().formFor(form);
  std::size_t at = 0;
  markable(f, optionName, &at);
  const std::vector<std::size_t> group = detail::optionGroup(*f, at);
  const auto& c = f->controls();
  // Finds the option's position within its group. The loop has no bound of its own, so optionGroup
  // must return a group that contains `at`.
  std::size_t self = 0;
  while (group[self] != at) ++self;
  // With the group {3, 4, 5, 6} and the named option 5, self is 2: the records are tried in the
  // order 5, 6, then 4, 3. The named option itself is tried first.
  for (std::size_t i = self; i < group.size(); ++i)
    if (isMarked(c[group[i]])) return c[group[i]].name();
  for (std::size_t i = self; i-- > 0;)
    if (isMarked(c[group[i]])) return c[group[i]].name();
  return Text();
}

void wait(Ref form) {
  State& s = State::get();
  // A QPointer turns null when the window is destroyed while events are processed, which is how
  // the loop learns that the form has gone.
  QPointer<FormWindow> f;
  if (form.empty()) {
    f = s.main();
  } else {
    const detail::Object* o = s.find(form);
    if (!o) throw RuntimeError(err::kNoObject);
    if (o->type != formdef::kForm) throw RuntimeError(err::kWrongKind);
    f = qobject_cast<FormWindow*>(o->window.data());
  }
  bool hookAsked = false;
  for (;;) {
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    // processEvents does not by itself deliver deferred deletions in a hand-written loop like this
    // one. Without this call a window released by deleteLater would linger, and the tests below
    // would miss that it is gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Tested before the queue, so that no queued handler starts once the main window is gone.
    if (s.mainIsGone()) endProgram();
    // Inside a handler one pass over the messages is enough. Otherwise one queued handler is run,
    // if there is one, and the wait ends; this comes before the test of `f`, so an event already
    // queued is still handled when the form has gone.
    if (s.inHandler() || s.runNextEvent()) return;
    if (!f) return;
    if (s.idleHook && !hookAsked) {
      // A hook that did nothing gets one more look at the queue before the wait blocks.
      hookAsked = !s.idleHook();
      continue;
    }
    // Blocks until something arrives. What it delivers may queue a handler, which the next pass
    // runs; clearing hookAsked lets the hook be asked again before the next block.
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    hookAsked = false;
  }
}

// --- Message boxes and notices ---

namespace {

QMessageBox::StandardButtons buttonsFor(int code) {
  switch (code) {
    case mb::kOk: return QMessageBox::Ok;
    case mb::kOkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
    case mb::kAbortRetryIgnore:
      return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    case mb::kYesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case mb::kYesNo: return QMessageBox::Yes | QMessageBox::No;
    // Stands for kRetryCancel, the one code left of those that messageBox admits.
    default: return QMessageBox::Retry | QMessageBox::Cancel;
  }
}

// Gives both the default button and the answer used when a box ends without a clicked button. It
// must name a button that buttonsFor puts in the same set.
QMessageBox::StandardButton firstButton(int code) {
  switch (code) {
    case mb::kOk:
    case mb::kOkCancel: return QMessageBox::Ok;
    case mb::kAbortRetryIgnore: return QMessageBox::Abort;
    case mb::kYesNoCancel:
    case mb::kYesNo: return QMessageBox::Yes;
    default: return QMessageBox::Retry;
  }
}

QMessageBox::Icon iconFor(int code) {
  switch (code) {
    case mb::kStop: return QMessageBox::Critical;
    case mb::kQuestion: return QMessageBox::Question;
    case mb::kExclamation: return QMessageBox::Warning;
    case mb::kInformation: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
  }
}

int answerFor(QMessageBox::StandardButton b) {
  switch (b) {
    case QMessageBox::Cancel: return mb::kAnswerCancel;
    case QMessageBox::Abort: return mb::kAnswerAbort;
    case QMessageBox::Retry: return mb::kAnswerRetry;
    case QMessageBox::Ignore: return mb::kAnswerIgnore;
    case QMessageBox::Yes: return mb::kAnswerYes;
    case QMessageBox::No: return mb::kAnswerNo;
    default: return mb::kAnswerOk;
  }
}

// Dismisses a box with OK at the first key that is not a modifier.
class AnyKey : public QObject {
 public:
  // The box is the parent, so the filter is deleted with it and box_ stays valid for the filter's
  // life.
  explicit AnyKey(QMessageBox* box) : QObject(box), box_(box) {}
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta)
      return false;
    // Clicking OK ends the box as a mouse click would. The key is then swallowed, so that it does
    // not also act on the focused button.
    if (QAbstractButton* ok = box_->button(QMessageBox::Ok)) ok->click();
    return true;
  }

 private:
  QMessageBox* box_;
};

// A box of several buttons without Cancel (Yes/No, Abort/Retry/Ignore) is answered with one of
// its buttons: Escape and closing the window do nothing.
class NoEscape : public QObject {
 public:
  using QObject::QObject;
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Close) {
      // Ignoring the event tells QWidget::close() that closing was refused, and returning true
      // keeps the box's own close handling from running.
      event->ignore();
      return true;
    }
    return event->type() == QEvent::KeyPress &&
           static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
  }
};

int realMessageBox(const MessageBoxRequest& r, bool anyKey) {
  State& s = State::get();
  QWidget* owner = nullptr;
  if (r.hasOwner) {
    if (r.owner.empty()) {
      owner = s.main();
    } else if (const detail::Object* o = s.find(r.owner); o && o->window) {
      // The owner may be a control; the box needs the top-level window that holds it. An owner
      // that has gone leaves `owner` null, and the box becomes application-modal.
      owner = o->window->window();
    }
  }
  QMessageBox box(iconFor(r.icon), detail::toQt(detail::uptoZero(r.title)),
                  detail::toQtLines(detail::uptoZero(r.text)), buttonsFor(r.buttons), owner);
  box.setWindowModality(owner ? Qt::WindowModal : Qt::ApplicationModal);
  box.setDefaultButton(firstButton(r.buttons));
  // Escape and the close box answer Cancel where there is one, OK in a box of OK alone.
  if (r.buttons == mb::kOk) box.setEscapeButton(QMessageBox::Ok);
  if (r.buttons == mb::kYesNo || r.buttons == mb::kAbortRetryIgnore) {
    box.setWindowFlag(Qt::WindowCloseButtonHint, false);
    box.installEventFilter(new NoEscape(&box));
  }
  if (anyKey) {
    auto* filter = new AnyKey(&box);
    box.installEventFilter(filter);
    // Key presses go first to the button that has the focus, so a filter on the box alone would
    // miss keys that the button consumes.
    for (QAbstractButton* b : box.buttons()) b->installEventFilter(filter);
  }
  box.exec();
  QAbstractButton* clicked = box.clickedButton();
  const auto answer = clicked ? box.standardButton(clicked) : firstButton(r.buttons);
  return answerFor(answer);
}

}  // namespace

int messageBox(Ref owner, const Text& title, const Text& text, int buttons, int icon) {
  // The codes of each table are consecutive, so comparing with the first and last is enough:
  // buttons 0 to 5, icons 0 to 4. A hook is called from here only after these checks.
  if (buttons < mb::kOk || buttons > mb::kRetryCancel || icon < mb::kStop || icon > mb::kNoIcon)
    throw RuntimeError(err::kBadArgument);
  State& s = State::get();
  if (!owner.empty()) {
    const detail::Object* o = s.find(owner);
    // Checked here because realMessageBox would quietly show the box without an owner.
    if (!o || !o->window) throw RuntimeError(err::kNoObject);
  }
  return detail::showMessageBox({owner, true, title, text, buttons, icon});
}

void setMessageBoxHook(MessageBoxHook hook) {
  State::get().boxHook = std::move(hook);
}

void setIdleHook(IdleHook hook) {
  State::get().idleHook = std::move(hook);
}

void setPasteHook(PasteHook hook) {
  State::get().pasteHook = std::move(hook);
}

void interruptionNotice(SourceLocation where) {
  const Text text = toShiftJis("\r\n中断しました") + " " + Text(baseName(where.file_name())) + "[" +
                    std::to_string(where.line()) + toShiftJis("行] ") +
                    toShiftJis("\r\n任意のキーを押してください");
  detail::showMessageBox(noticeRequest(text), true);
}

void fatalErrorNotice(const RuntimeError& error) {
  const Text text = "\r\n" + Text(baseName(error.where().file_name())) + " [" +
                    std::to_string(error.where().line()) + toShiftJis("行]:エラー[") +
                    std::to_string(error.code()) + "]" +
                    (error.subject().empty() ? Text() : " " + error.subject());
  detail::showMessageBox(noticeRequest(text));
}

namespace detail {

int showMessageBox(const MessageBoxRequest& request, bool anyKey) {
  ensureSetUp();
  State& s = State::get();
  // The hook receives the request alone; anyKey concerns only the real box.
  if (s.boxHook) return s.boxHook(request);
  return realMessageBox(request, anyKey);
}

Text programFileName() {
  // The application's file path can be asked for only once an application object exists.
  if (!QCoreApplication::instance()) return "suchi";
  return fromQt(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

}  // namespace detail

}  // namespace suchi::rt
