// A Target that records every call, as text lines and as a model of the windows it made.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "formdef/target.h"
#include "textconv/sjis.h"

namespace suchi::formdef::testing {

// State of one created window, filled in by the setters below as calls arrive. A field that starts
// at -1 keeps that value until its setter runs, so a test can tell an IME mode that was set to 0
// from one that was not set.
struct FakeWindow {
  int id = 0;
  int type = 0;
  FakeWindow* parent = nullptr;  // the owner of a form, the form of a control
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
  Text className, title, name;
  int mode = -1, x = 0, y = 0, width = 0, height = 0;
  std::uint32_t textColour = 0x02000000, backColour = 0x02FFFFFF;
  int fontSize = 0;
  bool italic = false, underline = false, bold = false;
  Text face;
  int charset = -1, pitchFamily = -1;
  std::vector<Text> items;
  int value = -1, limit = -1, imeMode = -1;
  // Event number and handler name, in binding order. The number is the one the player passes: the
  // script's 101 arrives as 1 and 105 as 5.
  std::vector<std::pair<int, Text>> events;
  // Counts openEventGroup calls, so a test can see that a list without a resolving handler opens
  // no group.
  int eventGroups = 0;
  bool disabled = false;
  // Non-owning; the windows belong to FakeTarget::windows.
  std::vector<FakeWindow*> children;
};

class FakeTarget : public Target {
 public:
  std::vector<std::string> log;
  std::vector<Text> messages;
  // Owns the windows in creation order. Each has its own allocation, so the raw pointers handed
  // out as Window, and those in parent and children, stay valid while the vector grows. Entry 0 is
  // the window the log calls W1.
  std::vector<std::unique_ptr<FakeWindow>> windows;
  // Names that resolve() knows, matched exactly as spelled, case included.
  std::set<Text> handlers;
  // Failures to simulate.
  bool failCreate = false;
  // The throw flags act before the call is logged, so a failed registration or title leaves no
  // line. failCreate acts after logging and does leave one.
  bool throwOnRegister = false;
  bool throwOnTitle = false;
  std::string throwOnEnd;  // the window (as id() names it) whose ending fails

  // The cast is unchecked, so the argument must be a window this target made, or null. Null stays
  // null, which make() relies on for a form without an owner.
  FakeWindow* at(Window w) { return static_cast<FakeWindow*>(w); }
  // Names a window by its creation number, so expected logs do not depend on addresses.
  std::string id(Window w) { return w == nullptr ? "null" : "W" + std::to_string(at(w)->id); }
  // Upper case without prefix or padding: 0x02CF0115 reads 2CF0115 in the log.
  static std::string hex(std::uint32_t v) {
    char b[16];
    std::snprintf(b, sizeof b, "%X", v);
    return b;
  }
  void add(std::string s) { log.push_back(std::move(s)); }

  // Its address is the token for a resolved handler: resolve() hands it out and bindEvent() checks
  // that the same pointer comes back.
  static void knownHandler() {}
  ResolvedHandler resolve(const Text& n) override {
    return handlers.count(n) != 0 ? &knownHandler : nullptr;
  }
  // The text goes to messages; the bare word in the log marks where among the calls the message
  // came.
  void playScriptMessage(const Text& text) override {
    messages.push_back(text);
    add("message");
  }
  void registerClass(const Text& c, const Text& icon) override {
    // The player appends the 0 to the text it shows and returns 27 as the error of the play.
    if (throwOnRegister) throw TargetFailure{toShiftJis("__CLASS:RegisterClass失敗"), 0, 27};
    add("registerClass " + c + " " + icon);
  }
  // The number is taken after the push, so it starts at 1. Type 0 is a form: its parent is the
  // owner, and it is not entered among the owner's children as a control is.
  Window make(int type, std::uint32_t style, std::uint32_t exStyle, Window parent) {
    windows.push_back(std::make_unique<FakeWindow>());
    FakeWindow* w = windows.back().get();
    w->id = static_cast<int>(windows.size());
    w->type = type;
    w->style = style;
    w->exStyle = exStyle;
    w->parent = at(parent);
    if (parent != nullptr && type != 0) at(parent)->children.push_back(w);
    return w;
  }
  Window createForm(const Text& c, std::uint32_t style, std::uint32_t ex, Window owner) override {
    add("createForm " + c + " " + hex(style) + " " + hex(ex) + " " + id(owner));
    // Logged first, then refused. No FakeWindow is made, so the attempt uses up no number.
    if (failCreate) return nullptr;
    Window w = make(0, style, ex, owner);
    at(w)->className = c;
    return w;
  }
  Window createControl(Window parent, int type, std::uint32_t style, std::uint32_t ex) override {
    add("createControl " + id(parent) + " " + std::to_string(type) + " " + hex(style) + " " +
        hex(ex));
    if (failCreate) return nullptr;
    return make(type, style, ex, parent);
  }
  void setTitle(Window w, int /*type*/, const Text& t) override {
    if (throwOnTitle) throw TargetFailure{"TITLE", 5, 27};
    add("setTitle " + id(w) + " " + t);
    at(w)->title = t;
  }
  void setName(Window f, Window w, const Text& n) override {
    add("setName " + id(f) + " " + id(w) + " " + n);
    at(w)->name = n;
  }
  void setGeometry(Window f, Window w, int mode, int x, int y, int wd, int h) override {
    add("setGeometry " + id(f) + " " + id(w) + " " + std::to_string(mode) + " " +
        std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(wd) + " " +
        std::to_string(h));
    FakeWindow* p = at(w);
    p->mode = mode, p->x = x, p->y = y, p->width = wd, p->height = h;
  }
  void setDisabled(Window w, bool d) override {
    add("setDisabled " + id(w) + " " + std::to_string(d));
    at(w)->disabled = d;
  }
  // This setter and others like it leave a log line and nothing in the model, so a test of menus,
  // cursors, scroll bars or button styles has to compare the log.
  void setMenu(Window f, const Text& n) override { add("setMenu " + id(f) + " " + n); }
  void setBitmap(Window w, const Text& n) override { add("setBitmap " + id(w) + " " + n); }
  void setCursorId(Window w, std::int32_t i) override {
    add("setCursorId " + id(w) + " " + std::to_string(i));
  }
  void setCursor(Window w, const Text& n) override { add("setCursor " + id(w) + " " + n); }
  void setTextColorIndex(Window w, int i) override {
    add("setTextColorIndex " + id(w) + " " + std::to_string(i));
  }
  void setForeColorIndex(Window w, int i) override {
    add("setForeColorIndex " + id(w) + " " + std::to_string(i));
  }
  void setBackColorIndex(Window w, int i) override {
    add("setBackColorIndex " + id(w) + " " + std::to_string(i));
  }
  void setAttribute(Window w, int a) override {
    add("setAttribute " + id(w) + " " + std::to_string(a));
  }
  void setTextBuffer(Window w, int c, int r) override {
    add("setTextBuffer " + id(w) + " " + std::to_string(c) + " " + std::to_string(r));
  }
  void setMapMode(Window w, int m) override {
    add("setMapMode " + id(w) + " " + std::to_string(m));
  }
  void setRedrawMode(Window w, int m) override {
    add("setRedrawMode " + id(w) + " " + std::to_string(m));
  }
  void setAxis(Window w, int a) override { add("setAxis " + id(w) + " " + std::to_string(a)); }
  void setControlTextColor(Window f, Window w, std::uint32_t c) override {
    add("setControlTextColor " + id(f) + " " + id(w) + " " + hex(c));
    at(w)->textColour = c;
  }
  void setControlBackColor(Window f, Window w, std::uint32_t c) override {
    add("setControlBackColor " + id(f) + " " + id(w) + " " + hex(c));
    at(w)->backColour = c;
  }
  void setScrollRange(Window f, Window w, int a, int b) override {
    add("setScrollRange " + id(f) + " " + id(w) + " " + std::to_string(a) + " " +
        std::to_string(b));
  }
  void setScrollStep(Window f, Window w, int a, int b) override {
    add("setScrollStep " + id(f) + " " + id(w) + " " + std::to_string(a) + " " + std::to_string(b));
  }
  void setTimer(Window w, int on, std::int32_t i) override {
    add("setTimer " + id(w) + " " + std::to_string(on) + " " + std::to_string(i));
  }
  void setButtonStyle(Window f, Window w, std::int32_t s) override {
    add("setButtonStyle " + id(f) + " " + id(w) + " " + std::to_string(s));
  }
  void setButtonFrame(Window f, Window w, int a, int b) override {
    add("setButtonFrame " + id(f) + " " + id(w) + " " + std::to_string(a) + " " +
        std::to_string(b));
  }
  void setFrameSize(Window f, Window w, int a, int b) override {
    add("setFrameSize " + id(f) + " " + id(w) + " " + std::to_string(a) + " " + std::to_string(b));
  }
  void setDrawInterval(Window f, Window w, int i) override {
    add("setDrawInterval " + id(f) + " " + id(w) + " " + std::to_string(i));
  }
  void setButtonState(Window f, Window w, int s) override {
    add("setButtonState " + id(f) + " " + id(w) + " " + std::to_string(s));
  }
  void setTooltip(Window w, const Text& t) override { add("setTooltip " + id(w) + " " + t); }
  void addCopyMenu(Window f) override { add("addCopyMenu " + id(f)); }
  void changeFont(Window w, int type, const FontChange& c) override {
    // Indexed by the numeric value of c.part, so the order must match the enumerators of FontPart.
    // A part added there needs its name at the same place here, or the lookup runs past the end.
    static const char* parts[] = {"size",      "bold", "italic",        "underline",
                                  "strikeout", "face", "faceAndCharset"};
    // The line carries the whole change whatever the part, so an empty face shows as two spaces in
    // a row: "size 18  1 0" is value 18, no face, charset 1 and pitch 0.
    add("changeFont " + id(w) + " " + std::to_string(type) + " " + parts[static_cast<int>(c.part)] +
        " " + std::to_string(c.value) + " " + Text(c.face) + " " + std::to_string(c.charset) + " " +
        std::to_string(c.pitchFamily));
    FakeWindow* p = at(w);
    switch (c.part) {
      case FontPart::kSize: p->fontSize = c.value; break;
      case FontPart::kBold: p->bold = c.value != 0; break;
      case FontPart::kItalic: p->italic = c.value != 0; break;
      case FontPart::kUnderline: p->underline = c.value != 0; break;
      // Seen in the log alone; FakeWindow has no field for it.
      case FontPart::kStrikeOut: break;
      case FontPart::kFace:
      case FontPart::kFaceAndCharset:
        // Both face parts overwrite charset and pitch too, not just the name.
        p->face = c.face, p->charset = c.charset, p->pitchFamily = c.pitchFamily;
        break;
    }
  }
  void setLimitText(Window w, std::int32_t l) override {
    add("setLimitText " + id(w) + " " + std::to_string(l));
    at(w)->limit = l;
  }
  void addListItem(Window w, const Text& item) override {
    // The brackets keep an empty item visible, as [].
    add("addListItem " + id(w) + " [" + item + "]");
    at(w)->items.push_back(item);
  }
  void setValue(Window w, int type, std::int32_t v) override {
    add("setValue " + id(w) + " " + std::to_string(type) + " " + std::to_string(v));
    at(w)->value = v;
  }
  void setImeMode(Window w, int type, int m) override {
    add("setImeMode " + id(w) + " " + std::to_string(type) + " " + std::to_string(m));
    at(w)->imeMode = m;
  }
  void openEventGroup(Window f, Window w) override {
    add("openEventGroup " + id(f) + " " + id(w));
    ++at(w)->eventGroups;
  }
  void bindEvent(Window f, Window w, int e, const Text& n, ResolvedHandler h) override {
    // The extra line makes a comparison with the expected log fail.
    if (h != &knownHandler) add("bindEvent without the resolved handler");
    add("bindEvent " + id(f) + " " + id(w) + " " + std::to_string(e) + " " + n);
    at(w)->events.emplace_back(e, n);
  }
  void raiseStart(Window f) override { add("raiseStart " + id(f)); }
  void applySizeRule(Window f) override { add("applySizeRule " + id(f)); }
  // The windows the player has ended, in order; kept out of the log, which says what was set.
  std::vector<std::string> ended;
  // The throw comes before the recording, so a window whose ending fails is missing from ended.
  // Windows are still ended after a refusal; a log line here would then follow "message", which
  // the refusal test expects to be last.
  void endObject(Window w) override {
    if (id(w) == throwOnEnd) throw TargetFailure{"END", 6, 28};
    ended.push_back(id(w));
  }
};

}  // namespace suchi::formdef::testing
