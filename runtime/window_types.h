// The window types of the definitions, each made by a factory registered beside its code, and
// the widgets whose behaviour differs from Qt's own.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>
#include <cstdint>
#include <optional>

#include "runtime/form_window.h"
#include "runtime/list_items.h"

namespace suchi::rt::detail {

class DocumentBytes;

struct CreateArgs {
  QWidget* parent = nullptr;
  std::uint32_t style = 0;
  std::uint32_t exStyle = 0;
};

using Factory = QWidget* (*)(const CreateArgs&);

struct WindowFactory {
  int code = 0;
  const char* kind = "";
  Factory make = nullptr;
};

// The factory registered for that window type code; nullptr for an unknown one.
const WindowFactory* windowFactory(int code);

// Edit-field styles.
inline constexpr std::uint32_t kMultiLine = 0x0004;
inline constexpr std::uint32_t kAutoVScroll = 0x0040;
inline constexpr std::uint32_t kAutoHScroll = 0x0080;
inline constexpr std::int32_t kDefaultEditLimit = 32767;

// The window frame's thin black line over a control's edge (Qt draws a plain frame in the
// text colour).
void drawThinBorder(QWidget* w);

// What the edit fields (and the edit part of a combo box) have in common: a limit counted in
// Shift-JIS bytes that typed, pasted and dropped input cannot pass.
class LimitedField {
 public:
  virtual ~LimitedField() = default;
  virtual void setByteLimit(std::int64_t limit) { limit_ = limit; }
  std::int64_t byteLimit() const { return limit_; }
  // Inserts at the cursor as much of `text` as the limit leaves room for.
  virtual void insertLimited(const QString& text) = 0;

 private:
  std::int64_t limit_ = kDefaultEditLimit;
};

// A single-line field. Qt's own editing runs first; an edit that passes the limit is cut back
// to the part of the inserted text that fits.
class LineField : public QLineEdit, public LimitedField {
  Q_OBJECT

 public:
  explicit LineField(QWidget* parent);
  void insertLimited(const QString& text) override { insert(text); }
  // Text set by the program; the limit does not apply to it.
  void setProgramText(const QString& text);

 private:
  void enforce();
  QString accepted_;
  std::int64_t acceptedBytes_ = 0;
};

// Keeps a combo box's edit part within the byte limit.
class ComboBox : public QComboBox, public LimitedField {
  Q_OBJECT

 public:
  ComboBox(QWidget* parent, bool editable);
  // The edit part's limit too.
  void setByteLimit(std::int64_t limit) override;
  void insertLimited(const QString& text) override;
  LineField* field() const { return field_; }

 private:
  LineField* field_ = nullptr;
};

// A multi-line field: hard lines, no wrapping, input checked against the limit before it goes in.
// Its lines lie at the font's pitch from the top of the field, as the lines of a label beside it.
class TextField : public QPlainTextEdit, public LimitedField {
  Q_OBJECT

 public:
  explicit TextField(QWidget* parent);
  void insertLimited(const QString& text) override;
  // A field without a vertical scroll bar or automatic vertical scrolling holds only the lines
  // it shows: it never scrolls, and typed or pasted input that would add a line below the last
  // one shown is refused.
  void setFixedLines(bool fixed);
  bool hasFixedLines() const { return fixedLines_; }
  // The lines the field shows: those whose baseline lies inside it.
  int visibleLines() const;

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  void insertFromMimeData(const QMimeData* source) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // Bytes left for an insertion that replaces the selection.
  std::int64_t room() const;
  // Back to the first line, for a field with fixed lines.
  void holdTop();
  // Line breaks that an insertion replacing the selection may add.
  qsizetype lineRoom() const;
  // `text` up to the line break that would pass the last line shown.
  QString withinLines(const QString& text) const;
  DocumentBytes* bytes_ = nullptr;
  bool fixedLines_ = false;
};

// The field of an edit field or combo box window, nullptr for any other.
LimitedField* asLimitedField(QObject* o);

// A list box: its items one a line at the font's pitch, each shown whole, condensed or cut in
// the middle of its digits (runtime/list_items.h), its scroll bar narrowed when the list is too
// narrow for a number beside it; Ctrl+C copies every item, not only the current one.
class ListBox : public QListView {
  Q_OBJECT

 public:
  explicit ListBox(QWidget* parent);
  int count() const { return static_cast<int>(items_->count()); }
  const QString& itemText(int row) const { return items_->text(row); }
  void addItem(const QString& text) { items_->add(text); }  // a sorted list sorts it in
  void clear() { items_->clear(); }
  bool isSorted() const { return items_->sorted(); }
  void setSorted(bool sorted) { items_->setSorted(sorted); }
  // What the list shows of item `row` where it stands now.
  FittedItem shownItem(int row);
  // The narrowest vertical scroll bar a narrow list gets.
  static constexpr int kNarrowestScrollBar = 6;
  // The full texts of the items in their order, `separator` between two of them.
  QString itemsText(QChar separator) const;

 protected:
  bool event(QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void fitScrollBar();
  ListItems* items_;
};

// Option buttons and check boxes: an automatic one changes its mark when clicked, the others
// leave the mark to the program.
class OptionButton : public QRadioButton {
  Q_OBJECT

 public:
  OptionButton(QWidget* parent, bool automatic);
  // The options of its group, itself included, in definition order.
  std::vector<OptionButton*> group();

 protected:
  void nextCheckState() override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void clearGroup();
  bool automatic_;
};

class CheckBox : public QCheckBox {
  Q_OBJECT

 public:
  CheckBox(QWidget* parent, bool automatic);

 protected:
  void nextCheckState() override;

 private:
  bool automatic_;
};

// A static text; its thin border is the window frame's black line, whatever its text colour.
class StaticText : public QLabel {
  Q_OBJECT

 public:
  StaticText(QWidget* parent, bool border);
  bool hasBorder() const { return border_; }
  // The font the text is drawn in: the control's, condensed where the text would not fit.
  QFont shownFont() const;
  // The flags of drawing the text in the contents rectangle.
  int drawFlags() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool border_;
  // The last fitting, and what it was made for.
  mutable std::optional<QFont> fitted_;
  mutable QString fittedText_;
  mutable QSize fittedRoom_;
  mutable QFont fittedBase_;
};

// A group frame: a thin line round the control, its caption standing on the top edge.
class GroupFrame : public QGroupBox {
  Q_OBJECT

 public:
  explicit GroupFrame(QWidget* parent);
  // The caption's place, in the frame's coordinates.
  QRect captionRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// Timers, media windows and printers: windows that are never shown.
class HiddenWindow : public QWidget {
  Q_OBJECT

 public:
  explicit HiddenWindow(QWidget* parent);
  void setVisible(bool) override { QWidget::setVisible(false); }
  QTimer& timer() { return timer_; }

 private:
  QTimer timer_;
};

// The options of the option's group: consecutive option records, a record with the group
// style starting a new group. Indexes into the form's control table.
std::vector<std::size_t> optionGroup(const FormWindow& form, std::size_t option);

}  // namespace suchi::rt::detail
