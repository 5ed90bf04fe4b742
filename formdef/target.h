// What playing a form definition does to windows. The player decodes commands, keeps the
// current object of each block, checks window types and values and reports failures; a Target
// carries out each checked command on real windows (the Qt runtime) or records it (tests).
// Texts are Shift-JIS bytes, exactly as stored in the definition.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/text.h"
#include "formdef/window_types.h"

namespace suchi::formdef {

// An opaque window of the target; nullptr is "no window".
using Window = void*;

// A failure that only the target can detect (a class that cannot be registered, a window that
// cannot be created, a text screen that cannot be fetched). The player shows it like its own.
struct TargetFailure {
  Text message;        // such as "__CREATE3:CreateWindowEx失敗", in Shift-JIS
  std::int64_t value;  // the offending number, shown in hexadecimal
  int code;            // runtime error code of the failed play
};

// Which part of a window's font a font command changes (codes 70 to 76).
enum class FontPart { kSize, kBold, kItalic, kUnderline, kStrikeOut, kFace, kFaceAndCharset };

struct FontChange {
  FontPart part;
  int value = 0;  // size, or the on/off flag of bold, italic, underline, strike-out
  // kFace, kFaceAndCharset: at most 31 bytes, checked by the player; the bytes are the
  // command's own and live for the call.
  std::string_view face;
  int charset = 1;      // kFaceAndCharset: low byte of the operand; kFace: 1 (default)
  int pitchFamily = 0;  // kFaceAndCharset: low byte of the operand
};

// A handler as the target found it: opaque to the player, which only tells it from nullptr.
using ResolvedHandler = void (*)();

class Target {
 public:
  virtual ~Target() = default;

  // Handler lookup by name: the program's handler of that name, handed back to bindEvent as it
  // is; nullptr when there is none.
  virtual ResolvedHandler resolve(const Text& handlerName) = 0;
  // Shows a message box without owner titled "PlayScript" with an OK button and no icon.
  virtual void playScriptMessage(const Text& text) = 0;

  // __CLASS: registers the form class once (icon name may be empty). Throws TargetFailure.
  virtual void registerClass(const Text& className, const Text& iconName) = 0;
  // __CREATE3 / __CREATE of type 0. `owner` is the block's parent (nullptr for none).
  virtual Window createForm(const Text& className, std::uint32_t style, std::uint32_t exStyle,
                            Window owner) = 0;
  // __CREATE3 / __CREATE of a type of types::kControls (the player refuses any other) on the
  // form `parent`; allocates the control ID.
  virtual Window createControl(Window parent, int type, std::uint32_t style,
                               std::uint32_t exStyle) = 0;

  // 11, on a window of types::kTitled of that type.
  virtual void setTitle(Window w, int type, const Text& text) = 0;
  virtual void setName(Window form, Window w, const Text& name) = 0;  // 21
  // 159 (and 12 with mode 0): mode 0 position as given, 1 keep, 2 centre on screen, 3 centre
  // on parent. Units are converted by the target from the form's map mode.
  virtual void setGeometry(Window form, Window w, int mode, int x, int y, int width,
                           int height) = 0;
  virtual void setDisabled(Window w, bool disabled) = 0;    // 14
  virtual void setMenu(Window form, const Text& name) = 0;  // 22
  virtual void setBitmap(Window w, const Text& name) = 0;   // 23
  virtual void setCursorId(Window w, std::int32_t id) = 0;  // 24
  virtual void setCursor(Window w, const Text& name) = 0;   // 25

  // Text screen and drawing of a form or picture window (codes 30 to 33, 36, 37, 39, 124).
  virtual void setTextColorIndex(Window w, int index) = 0;
  virtual void setForeColorIndex(Window w, int index) = 0;
  virtual void setBackColorIndex(Window w, int index) = 0;
  virtual void setAttribute(Window w, int attribute) = 0;
  virtual void setTextBuffer(Window w, int columns, int rows) = 0;
  virtual void setMapMode(Window w, int mode) = 0;
  virtual void setRedrawMode(Window w, int mode) = 0;
  virtual void setAxis(Window w, int axis) = 0;

  // Control records (34, 35): Windows colour values 0x00BBGGRR.
  virtual void setControlTextColor(Window form, Window w, std::uint32_t colour) = 0;
  virtual void setControlBackColor(Window form, Window w, std::uint32_t colour) = 0;

  // Scroll bars, timers, bitmap buttons (50 to 58).
  virtual void setScrollRange(Window form, Window w, int lowest, int highest) = 0;
  virtual void setScrollStep(Window form, Window w, int small, int large) = 0;
  virtual void setTimer(Window w, int on, std::int32_t interval) = 0;
  virtual void setButtonStyle(Window form, Window w, std::int32_t style) = 0;
  virtual void setButtonFrame(Window form, Window w, int a, int b) = 0;
  virtual void setFrameSize(Window form, Window w, int a, int b) = 0;
  virtual void setDrawInterval(Window form, Window w, int interval) = 0;
  virtual void setButtonState(Window form, Window w, int state) = 0;
  virtual void setTooltip(Window w, const Text& text) = 0;

  virtual void addCopyMenu(Window form) = 0;                                  // 61, not 0
  virtual void changeFont(Window w, int type, const FontChange& change) = 0;  // 70..76
  virtual void setLimitText(Window w, std::int32_t limit) = 0;                // 156
  virtual void addListItem(Window w, const Text& item) = 0;                   // 172, per piece
  virtual void setValue(Window w, int type, std::int32_t value) = 0;          // 173
  virtual void setImeMode(Window w, int type, int mode) = 0;                  // 186

  // 80: binds one resolved handler to event `code - 100` of the current object.
  virtual void openEventGroup(Window form, Window w) = 0;
  virtual void bindEvent(Window form, Window w, int event, const Text& handlerName,
                         ResolvedHandler handler) = 0;
  // The form's start event, raised at once (no handler is bound at that point in practice).
  virtual void raiseStart(Window form) = 0;

  // The size rule at the end of a form's block.
  virtual void applySizeRule(Window form) = 0;

  // The player is done with `w` for now: it is no longer the current object of its block
  // (another window is about to be created, a nested block begins, its block ends) or the play
  // stops. A target that collects property changes applies them here. May come more than once
  // for one window.
  virtual void endObject(Window /*w*/) {}
};

}  // namespace suchi::formdef
