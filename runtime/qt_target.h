// The form-definition player's commands carried out on Qt widgets.
#pragma once

#include <QFont>
#include <QPointer>
#include <QWidget>
#include <optional>
#include <set>
#include <vector>

#include "formdef/target.h"

namespace suchi::rt::detail {

class FormWindow;
struct ControlRecord;
struct TextScreen;

class QtTarget : public formdef::Target {
 public:
  formdef::ResolvedHandler resolve(const Text& handlerName) override;
  void playScriptMessage(const Text& text) override;

  void registerClass(const Text& className, const Text& iconName) override;
  formdef::Window createForm(const Text& className, std::uint32_t style, std::uint32_t exStyle,
                             formdef::Window owner) override;
  formdef::Window createControl(formdef::Window parent, int type, std::uint32_t style,
                                std::uint32_t exStyle) override;

  void setTitle(formdef::Window w, int type, const Text& text) override;
  void setName(formdef::Window form, formdef::Window w, const Text& name) override;
  void setGeometry(formdef::Window form, formdef::Window w, int mode, int x, int y, int width,
                   int height) override;
  void setDisabled(formdef::Window w, bool disabled) override;
  void setMenu(formdef::Window form, const Text& name) override;
  void setBitmap(formdef::Window w, const Text& name) override;
  void setCursorId(formdef::Window w, std::int32_t id) override;
  void setCursor(formdef::Window w, const Text& name) override;

  void setTextColorIndex(formdef::Window w, int index) override;
  void setForeColorIndex(formdef::Window w, int index) override;
  void setBackColorIndex(formdef::Window w, int index) override;
  void setAttribute(formdef::Window w, int attribute) override;
  void setTextBuffer(formdef::Window w, int columns, int rows) override;
  void setMapMode(formdef::Window w, int mode) override;
  void setRedrawMode(formdef::Window w, int mode) override;
  void setAxis(formdef::Window w, int axis) override;

  void setControlTextColor(formdef::Window form, formdef::Window w, std::uint32_t colour) override;
  void setControlBackColor(formdef::Window form, formdef::Window w, std::uint32_t colour) override;

  void setScrollRange(formdef::Window form, formdef::Window w, int lowest, int highest) override;
  void setScrollStep(formdef::Window form, formdef::Window w, int small, int large) override;
  void setTimer(formdef::Window w, int on, std::int32_t interval) override;
  void setButtonStyle(formdef::Window form, formdef::Window w, std::int32_t style) override;
  void setButtonFrame(formdef::Window form, formdef::Window w, int a, int b) override;
  void setFrameSize(formdef::Window form, formdef::Window w, int a, int b) override;
  void setDrawInterval(formdef::Window form, formdef::Window w, int interval) override;
  void setButtonState(formdef::Window form, formdef::Window w, int state) override;
  void setTooltip(formdef::Window w, const Text& text) override;

  void addCopyMenu(formdef::Window form) override;
  void changeFont(formdef::Window w, int type, const formdef::FontChange& change) override;
  void setLimitText(formdef::Window w, std::int32_t limit) override;
  void addListItem(formdef::Window w, const Text& item) override;
  void setValue(formdef::Window w, int type, std::int32_t value) override;
  void setImeMode(formdef::Window w, int type, int mode) override;

  void openEventGroup(formdef::Window form, formdef::Window w) override;
  void bindEvent(formdef::Window form, formdef::Window w, int event, const Text& handlerName,
                 formdef::ResolvedHandler handler) override;
  void raiseStart(formdef::Window form) override;
  void applySizeRule(formdef::Window form) override;
  void endObject(formdef::Window w) override;

  // While collecting (the loader collects around each play), a control's font and colour
  // changes are kept on its record and applied once, when the player ends the object: each
  // setFont and setPalette resolves the widget and all its inner widgets again. The end of the
  // collection applies whatever is left. Outside a collection each change applies at once.
  void beginCollecting() { ++collecting_; }
  void endCollecting();

  bool classRegistered(const Text& className) const { return classes_.count(className) != 0; }

 private:
  // What is kept back of one window while collecting.
  struct Collected {
    QPointer<QWidget> window;
    std::optional<QFont> font;  // the font its changes have made so far
    bool colours = false;       // its record's colours are still to be applied
    int pitch = 0;              // the character height a size change asked for, if any
  };
  // The entry of `w`, made when there is none. The current object's is the last: a control's
  // font and colour commands all find it in one look.
  Collected& collectedFor(QWidget* w) {
    if (!collected_.empty() && collected_.back().window.data() == w) return collected_.back();
    return earlierCollectedFor(w);
  }
  Collected& earlierCollectedFor(QWidget* w);
  static void apply(const Collected& c);
  // The record's colours, now or when its control is ended.
  void coloursChanged(ControlRecord& record);

  std::set<Text> classes_;
  int collecting_ = 0;
  std::vector<Collected> collected_;
};

// Collects the Qt target's font and colour changes for as long as it lives.
class Collecting {
 public:
  explicit Collecting(QtTarget& target) : target_(target) { target_.beginCollecting(); }
  ~Collecting() { target_.endCollecting(); }
  Collecting(const Collecting&) = delete;
  Collecting& operator=(const Collecting&) = delete;

 private:
  QtTarget& target_;
};

// The widget of a target window, and the record the form keeps of it.
inline QWidget* widgetOf(formdef::Window w) {
  return static_cast<QWidget*>(w);
}
ControlRecord* recordOf(formdef::Window w);
// The text screen of a form or picture window; nullptr for other windows.
TextScreen* screenOf(QWidget* w);
// The record's colours on its widget.
void applyColours(const ControlRecord& record);

}  // namespace suchi::rt::detail
