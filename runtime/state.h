// The runtime's own state: the references it has handed out, the forms, the queue of raised
// events, the handlers and the test seams.
#pragma once

#include <QPointer>
#include <QWidget>
#include <deque>
#include <memory>
#include <span>
#include <vector>

#include "base/names.h"
#include "formdef/player.h"
#include "runtime/form_window.h"
#include "runtime/forms.h"

namespace suchi::rt::detail {

class QtTarget;

struct Object {
  QPointer<QWidget> window;
  int type = 0;
};

struct QueuedEvent {
  Handler handler = nullptr;
  Ref form;  // empty for the main window
};

class State {
 public:
  // Inline, with find: every operation on a control begins with both.
  static State& get() {
    static State state;
    return state;
  }
  ~State();

  // A new reference to a window of that type.
  Ref enroll(QWidget* window, int type);
  // The entry of a reference; nullptr when it names no object. Valid until the next enroll.
  const Object* find(Ref ref) const {
    if (ref.id() < firstId_ || ref.id() - firstId_ >= objects_.size()) return nullptr;
    return &objects_[ref.id() - firstId_];
  }

  // The form of a reference, the main window for the empty one; error 1000 when it names no
  // form or the form is gone.
  FormWindow* formFor(Ref form) const;

  // Every form, in creation order.
  void addForm(FormWindow* form) { forms_.push_back(form); }
  const std::vector<QPointer<FormWindow>>& forms() const { return forms_; }

  // The main window; nullptr before it is built and once it is destroyed.
  FormWindow* main() const { return main_; }
  // Makes `form` the main window: from now on its loss ends the program.
  void setMain(FormWindow* form);
  // The user closed the main window through its frame.
  void noteMainClosed() { mainClosed_ = true; }
  // The program ends at the next wait: its main window was closed, or built and destroyed.
  bool mainIsGone() const { return mainClosed_ || (hadMain_ && !main_); }

  // The events raised by the user, run one at a time by the waits.
  void queue(Handler handler, FormWindow* form);
  const std::deque<QueuedEvent>& events() const { return events_; }
  void clearEvents() { events_.clear(); }
  // A handler runs: a wait inside it returns at once instead of running the next event.
  bool inHandler() const { return inHandler_; }
  // Takes the oldest event and runs its handler, as running; false when none is queued.
  bool runNextEvent();

  // Handlers by name, without regard to case; a name registered again takes the new handler.
  void registerHandler(std::string_view name, Handler handler);
  Handler findHandler(std::string_view name) const;

  // The stored definition `script`, decoded at its first play; later plays of the form run its
  // decoded commands. The runtime's one cache.
  const formdef::DecodedScript& decodedDefinition(std::span<const std::uint8_t> script);
  std::size_t decodedDefinitions() const { return decoded_.size(); }

  // Closes every form, the main window last, and forgets every reference and queued event.
  // The decoded definitions stay: the stored ones never change, and the tests and the play
  // benchmark destroy every form between plays of the same definitions.
  void destroyAllForms();
  // The program's end: every form destroyed as above, and the cache dropped with them.
  void reset();

  QtTarget& target();

  // The test seams: plain settings, which nothing else ties to.
  MessageBoxHook boxHook;
  IdleHook idleHook;
  PasteHook pasteHook;

 private:
  State();
  std::uint32_t nextId_ = 1;
  std::unique_ptr<QtTarget> target_;
  // The objects of the references handed out since the forms were last destroyed, in the
  // order of their ids, which are handed out in turn and never again: id firstId_ + i is
  // objects_[i].
  std::uint32_t firstId_ = 1;
  std::vector<Object> objects_;
  std::vector<QPointer<FormWindow>> forms_;
  QPointer<FormWindow> main_;
  bool hadMain_ = false;  // a main window was built: its loss ends the program
  bool mainClosed_ = false;
  std::deque<QueuedEvent> events_;
  bool inHandler_ = false;
  std::vector<std::pair<Text, Handler>> handlers_;
  auto handlerNameAt() const {
    return [this](std::uint32_t i) { return std::string_view(handlers_[i].first); };
  }
  // handlers_ indexed by name. A definition names a handler for each of hundreds of events,
  // most of them missing, and names alike in length and ending (RADIO10_ON, BUTTON1_ON) would
  // each be compared with every registered one.
  NameIndex handlerNames_;
  // One bit for each length and folded last byte that some registered name has: this turns
  // most missing names away before they are hashed.
  std::uint64_t handlerShapes_ = 0;
  std::vector<std::unique_ptr<formdef::DecodedScript>> decoded_;
};

// The handler registered under that name (without regard to case), or nullptr.
inline Handler findHandler(std::string_view name) {
  return State::get().findHandler(name);
}

// Every message box goes through here: the test seam when one is set, else a real box.
// `anyKey`: a key of any kind dismisses the real box (the interruption notice asks for one).
int showMessageBox(const MessageBoxRequest& request, bool anyKey = false);

// The program's file name, the title of the notices.
Text programFileName();

// Fonts, translations and the application's settings, once per application.
void ensureSetUp();

// State::get().destroyAllForms().
inline void destroyAllForms() {
  State::get().destroyAllForms();
}

// Keyboard: Tab, Shift+Tab, Ctrl+Tab, Enter and Space as the forms define them.
QObject* keyRouter();
void moveFocus(FormWindow* form, bool forward);

}  // namespace suchi::rt::detail
