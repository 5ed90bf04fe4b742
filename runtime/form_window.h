// A form window and what the runtime keeps with it: the control table, the text screen, the
// event table and the y axis of drawing.
#pragma once

#include <QFont>
#include <QPointer>
#include <QSize>
#include <QWidget>
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "base/names.h"
#include "formdef/window_types.h"
#include "runtime/forms.h"

namespace suchi::rt::detail {

// Windows colour values 0x00BBGGRR; 0x02 in the top byte marks a palette colour.
inline constexpr std::uint32_t kPaletteFlag = 0x02000000;
inline constexpr std::uint32_t kPaletteBlack = 0x02000000;
inline constexpr std::uint32_t kPaletteWhite = 0x02FFFFFF;

// Window styles as the definitions store them.
namespace ws {
inline constexpr std::uint32_t kTabStop = 0x00010000;
inline constexpr std::uint32_t kGroup = 0x00020000;
inline constexpr std::uint32_t kThickFrame = 0x00040000;
inline constexpr std::uint32_t kSysMenu = 0x00080000;
inline constexpr std::uint32_t kHScroll = 0x00100000;
inline constexpr std::uint32_t kVScroll = 0x00200000;
inline constexpr std::uint32_t kBorder = 0x00800000;
inline constexpr std::uint32_t kCaption = 0x00C00000;
inline constexpr std::uint32_t kMinimizeBox = 0x00020000;
inline constexpr std::uint32_t kMaximizeBox = 0x00010000;
inline constexpr std::uint32_t kDisabled = 0x08000000;
inline constexpr std::uint32_t kVisible = 0x10000000;
inline constexpr std::uint32_t kExAcceptFiles = 0x00000010;
}  // namespace ws

class FormWindow;

struct ControlRecord {
  int type = 0;
  QPointer<QWidget> window;
  int id = 0;  // the child-window identifier
  std::uint32_t style = 0;
  std::uint32_t textColor = kPaletteBlack;
  std::uint32_t backColor = kPaletteWhite;
  Ref ref;
  // The character height its font was asked for, in pixels: the pitch its text lays out at.
  // 0 until a font size is given.
  int fontPitch = 0;

  // At most 21 bytes. Set through FormWindow::setName, which keeps the form's index of names.
  const Text& name() const { return name_; }

 private:
  friend class FormWindow;
  Text name_;
};

struct TextScreen {
  int columns = 80, rows = 24;
  QFont font;  // at first the system's fixed-pitch font
  QSize cell;  // the extent of "." in that font
  int textColorIndex = 7, backColorIndex = 0, foreColorIndex = 15;
  int attribute = 4;
  int mapMode = 0;  // 0: text mode
  int redrawMode = 1;
  std::uint32_t textColor = 0, drawColor = 0, backColor = 0;  // palette colours
};

struct EventEntry {
  int event = 0;  // the event code less 100
  Handler handler = nullptr;
  Text name;
};

struct EventGroup {
  int type = 0;
  int controlId = 0;
  std::vector<EventEntry> entries;
};

// Event numbers (codes less 100) that the runtime raises.
inline constexpr int kEventPressed = 1;
inline constexpr int kEventStart = 3;

// The 16-colour palettes: text colours of the text screen, and drawing and background colours.
extern const std::uint32_t kTextPalette[16];
extern const std::uint32_t kDrawPalette[16];

class FormWindow final : public QWidget {
  Q_OBJECT

 public:
  FormWindow(QWidget* owner, std::uint32_t style, std::uint32_t exStyle);
  ~FormWindow() override;

  std::vector<ControlRecord>& controls() { return controls_; }
  const std::vector<ControlRecord>& controls() const { return controls_; }
  ControlRecord& self() { return controls_.front(); }
  // Appends the record of a new control of a control type, with the lowest ID its type may
  // take, and returns it.
  ControlRecord& addControl(int type, std::uint32_t style, QWidget* window);
  // The record of `w`, nullptr when it has none. While a form is played, the control asked
  // for is nearly always the one just created: the newest is tried before any call.
  ControlRecord* recordOf(const QWidget* w) {
    if (!controls_.empty() && controls_.back().window == w) return &controls_.back();
    return olderRecordOf(w);
  }
  // The first record of that name in definition order, compared without regard to case;
  // nullptr when there is none. Destroyed controls keep their records and their names.
  ControlRecord* recordNamed(std::string_view name);
  // Names (or renames) one of this form's records.
  void setName(ControlRecord& record, const Text& name);

  TextScreen& screen() { return screen_; }
  std::vector<EventGroup>& events() { return events_; }
  // A new group for the events of a control, last of events().
  EventGroup& openEventGroup(int type, int controlId);
  Handler handlerFor(const ControlRecord& record, int event) const;
  int axis = 0;
  bool isMain = false;

  // Outer size, frame and caption included, against the client size that Qt sizes.
  QSize outerSize() const;
  QSize clientFor(QSize outer) const;
  // The outer size of a window whose client area holds the text screen.
  QSize textScreenOuterSize() const;
  void setTextScreenFont(const QFont& font);
  // The size rule at the end of the form's block.
  void applySizeRule();
  // Resizes the client area, to at most what the screens can show.
  void setClientSize(QSize client);
  void setCopyMenu(bool on) { copyMenu_ = on; }
  bool hasCopyMenu() const { return copyMenu_; }
  // The text screen as text, one line per row.
  QString textScreenText() const;
  // What the form's result lists hold, for the clipboard: the items of a form's one list one
  // per line; with several lists, list i as line i, its items separated by tabs (the layout a
  // spreadsheet pastes as a matrix), empty lists at the end left out. Empty when no list holds
  // an item.
  QString resultsText() const;
  // A form about to be shown is moved just enough to lie wholly on its screen (a form laid
  // out in pixels can reach past a screen that scaling makes smaller); one larger than the
  // screen is put at its top left.
  void setVisible(bool visible) override;
  void keepOnScreen();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  ControlRecord* olderRecordOf(const QWidget* w);
  // The lowest control ID not yet used by a record of this form, from (type - 1) * 256, for
  // a control type: the ID addControl gives.
  int allocateControlId(int type) const;
  QMargins nominalFrame() const;
  // Whether the text screen's cell has two positive sides.
  bool hasCell() const;

  // Brings the index of names up to the records: it covers the first namesIndexed_ of them.
  void indexNames();
  std::string_view nameOf(std::uint32_t record) const { return controls_[record].name_; }

  // The event groups of a screen, room made for at once: the small screens fit.
  static constexpr std::size_t kTypicalEventGroups = 8;

  std::vector<ControlRecord> controls_;
  // recordNamed's index: the first record of each name. Records are only appended, so the
  // index grows with them; renaming a record it covers has it rebuilt at the next lookup.
  NameIndex names_;
  std::size_t namesIndexed_ = 0;
  // Per control type, the end of its run of IDs, 0 while it has none: each type's IDs are
  // taken lowest first from its start, skipping only IDs already taken, so every ID from the
  // start up to the end is used, and every used ID lies in some type's run. The set of used
  // IDs is a few numbers, with no search or allocation per control.
  std::array<int, formdef::kPrinter + 1> idEnds_{};
  std::uint32_t typesWithIds_ = 0;  // the types whose end is set, one bit each
  TextScreen screen_;
  std::vector<EventGroup> events_;
  std::uint32_t style_;
  bool sizeRuleApplied_ = false;
  bool copyMenu_ = false;
};

// The widget itself as a form; nullptr for any other widget. Inline: nearly every command of
// a play asks it, once or twice.
inline FormWindow* asFormWindow(QWidget* w) {
  // A form is always a window and no class derives from it: the window flag and the class
  // itself tell it apart, without a walk along the class chain.
  return w && w->isWindow() && w->metaObject() == &FormWindow::staticMetaObject
             ? static_cast<FormWindow*>(w)
             : nullptr;
}

// The form that holds `w` (itself when it is a form), or nullptr.
inline FormWindow* formOf(QWidget* w) {
  for (QWidget* p = w; p; p = p->parentWidget())
    if (auto* f = asFormWindow(p)) return f;
  return nullptr;
}

// A Windows colour value as a Qt colour; the palette mark is dropped.
QColor toColor(std::uint32_t colour);

}  // namespace suchi::rt::detail
