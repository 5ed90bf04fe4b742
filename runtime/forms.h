// The forms runtime as the program sees it: forms built from stored definitions, controls
// found by name, handlers run one at a time inside the wait, message boxes, the notices and the
// control text operations. Texts are Shift-JIS bytes; the runtime converts at the widget
// boundary. Every failure is a suchi::RuntimeError.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "base/errors.h"
#include "base/text.h"

namespace suchi::rt {

// A reference to a form or a control. The default value is the empty reference. A reference
// can outlive its window; operations on it then raise error 1000.
class Ref {
 public:
  Ref() = default;
  bool empty() const { return id_ == 0; }
  std::uint32_t id() const { return id_; }
  friend bool operator==(Ref, Ref) = default;
  static Ref fromId(std::uint32_t id) {
    Ref r;
    r.id_ = id;
    return r;
  }

 private:
  std::uint32_t id_ = 0;
};

// A handler receives the form on which its control raised the event (empty for the main window).
using Handler = void (*)(Ref form);

// --- Start-up and program end -----------------------------------------------------------

// Creates the application, builds the main window from the definition "MainForm", shows it and
// runs `mainRoutine` on the user-interface thread. Returns the exit code (0) once the program
// has ended through endProgram(), a closed main window, or a runtime error (after its notice).
// When a QApplication exists already (a test made it), run() uses it and leaves it alive; every
// form is closed and every reference forgotten before it returns, so it can run again.
// Without a "MainForm" definition the main window is an empty form of the default size.
int run(int& argc, char** argv, void (*mainRoutine)());

// Registers a handler under its name (such as "BUTTON1_ON"); play binds events by that name.
void registerHandler(std::string_view name, Handler handler);

// Closes every form, the main window last, and ends the program. Does not return to the caller:
// it throws an exception of the runtime's own (not a std::exception) that only run() catches,
// so it must be called under run() (from the main routine, a handler or the idle hook).
[[noreturn]] void endProgram();

Ref mainWindow();

// --- Forms and controls -------------------------------------------------------------------

// Builds the named form (1 to 21 characters). mode 0 keeps it hidden, -1 shows it.
// Error 1012 when there is no such definition; a failed play raises its error code.
Ref loadForm(const Text& name, int mode);

// flag -1 (any value but 0) shows and activates, 0 hides. Works on forms and controls; the
// empty reference is the main window. Error 1000 when the object or its window is gone.
// A form that the user closes through its window frame is only hidden: its references stay
// good and it comes back with its contents when it is shown again. Closing the main window
// ends the program at the next wait.
void setVisible(Ref object, int flag);

// The control of that name on the form, compared without regard to case. Error 1013 if none.
// Here and in setCheckMark, selectedOption and wait, the empty form reference stands for the
// main window (handlers receive it for the main window); a reference that is not a form is
// error 1002.
Ref controlByName(Ref form, std::string_view name);

// Sets the check mark (0 or 1) of the named option alone.
void setCheckMark(Ref form, const Text& optionName, int value);

// Scans the options of the named option's group forward from it, then backward; the name of the
// first marked one, or the empty text.
Text selectedOption(Ref form, const Text& optionName);

// Processes window messages until one queued handler has run or the form's window is gone.
// Ends the program when the main window is gone. Blocks while idle, using no processor time.
// Inside a handler (handlers never nest) it only processes the pending messages and returns.
// Errors and the end of the program raised by the handler leave through wait().
void wait(Ref form);

// --- Message boxes and notices ------------------------------------------------------------

namespace mb {
// Button sets.
inline constexpr int kOk = 0, kOkCancel = 1, kAbortRetryIgnore = 2, kYesNoCancel = 3, kYesNo = 4,
                     kRetryCancel = 5;
// Icons.
inline constexpr int kStop = 0, kQuestion = 1, kExclamation = 2, kInformation = 3, kNoIcon = 4;
// Answers.
inline constexpr int kAnswerOk = 0, kAnswerCancel = 1, kAnswerAbort = 2, kAnswerRetry = 3,
                     kAnswerIgnore = 4, kAnswerYes = 5, kAnswerNo = 6;
}  // namespace mb

// Modal to the owner (the main window when empty). Returns the answer code. A button or icon
// code outside the tables above is error 5.
int messageBox(Ref owner, const Text& title, const Text& text, int buttons, int icon);

// Everything a message box shows, as handed to the seam below.
struct MessageBoxRequest {
  Ref owner;      // empty for a box without owner, and for one owned by the main window
  bool hasOwner;  // false for the boxes of the runtime itself ("PlayScript"); the notices
                  // are owned by the main window while it exists
  Text title;
  Text text;
  int buttons;
  int icon;
};

// Replaces the real message box, for tests: every box (the handlers', the notices',
// "PlayScript") goes through the hook, which returns the answer. An empty hook restores the
// real boxes.
using MessageBoxHook = std::function<int(const MessageBoxRequest&)>;
void setMessageBoxHook(MessageBoxHook hook);

// Called by wait() each time it is about to block with nothing to do, so that a test can
// inject the next click or key (or call endProgram(), or throw). Return true when something
// was done, so that the wait looks again at once; false lets it block until an event arrives.
// An empty hook removes it.
using IdleHook = std::function<bool()>;
void setIdleHook(IdleHook hook);

// The interruption notice: a warning box titled with the program's file name; returns once the
// user has dismissed it. (SourceLocation is std::source_location wherever the library has it.)
void interruptionNotice(SourceLocation where = SourceLocation::current());

// The notice of an untrapped runtime error ("\r\n%s [%u行]:エラー[%d]").
void fatalErrorNotice(const RuntimeError& error);

// --- Pasting ------------------------------------------------------------------------------

// Offered every text pasted or dropped into a multi-line edit field before the field takes it:
// the field's form (empty for the main window), the field, and the text in Shift-JIS with CR LF
// between its lines. Returns true when it has dealt with the text itself, and the field then
// takes nothing. It runs inside the paste's event, outside the wait and its handlers, and must
// not raise errors. An empty hook removes it.
using PasteHook = std::function<bool(Ref form, Ref field, const Text& text)>;
void setPasteHook(PasteHook hook);

// --- Control text, lines and list items ---------------------------------------------------

void SETTEXT(Ref control, const Text& text);
Text CONTROLTEXT(Ref form, const Text& controlName);
Text LINETEXT(Ref control, std::int32_t line);  // lines count from 1
void ADDITEM(Ref control, std::string_view text);
void CLEARITEMS(Ref control);

}  // namespace suchi::rt
