// The runtime's own state: the references it has handed out, the forms, the queue of raised
// events, the handlers and the test seams.
#pragma once

#include <QPointer>
#include <QWidget>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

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
  static State& get();

  // A new reference to a window of that type.
  Ref enroll(QWidget* window, int type);
  // The entry of a reference; nullptr when it names no object.
  const Object* find(Ref ref) const;

  // The form of a reference, the main window for the empty one; error 1000 when it names no
  // form or the form is gone.
  FormWindow* formFor(Ref form) const;

  void queue(Handler handler, FormWindow* form);

  QtTarget& target();

  std::unordered_map<std::uint32_t, Object> objects;
  std::vector<QPointer<FormWindow>> forms;  // in creation order
  QPointer<FormWindow> main;
  bool hadMain = false;     // a main window was built: its loss ends the program
  bool mainClosed = false;
  std::deque<QueuedEvent> events;
  bool inHandler = false;
  std::vector<std::pair<Text, Handler>> handlers;
  MessageBoxHook boxHook;
  IdleHook idleHook;
  PasteHook pasteHook;

 private:
  State();
  std::uint32_t nextId_ = 1;
  std::unique_ptr<QtTarget> target_;
};

// The handler registered under that name (without regard to case), or nullptr.
Handler findHandler(std::string_view name);

// Every message box goes through here: the test seam when one is set, else a real box.
// `anyKey`: a key of any kind dismisses the real box (the interruption notice asks for one).
int showMessageBox(const MessageBoxRequest& request, bool anyKey = false);

// The program's file name, the title of the notices.
Text programFileName();

// Fonts, translations and the application's settings, once per application.
void ensureSetUp();

// Closes every form, the main window last, and forgets every reference and queued event.
void destroyAllForms();

// Keyboard: Tab, Shift+Tab, Ctrl+Tab, Enter and Space as the forms define them.
QObject* keyRouter();
void moveFocus(FormWindow* form, bool forward);

}  // namespace suchi::rt::detail
