#include "runtime/window_types.h"

#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>
#include <array>
#include <cmath>

#include "runtime/field_bytes.h"
#include "runtime/list_items.h"
#include "runtime/picture_window.h"
#include "runtime/qtext.h"
#include "runtime/state.h"

namespace suchi::rt::detail {

namespace {

// By type code, one slot per code a type set can hold; an empty slot has no factory.
using Registry = std::array<WindowFactory, 32>;
Registry& registry() {
  static Registry types;
  return types;
}

struct Registration {
  Registration(formdef::WindowType code, const char* kind, Factory make) {
    registry()[code] = {code, kind, make};
  }
};

// What every control takes from its style: visibility, enabled state, tab stop, dropped files.
// A window made with `untabbed` Qt::NoFocus never takes the focus, tab stop or not.
template <typename W>
W* common(W* w, const CreateArgs& a, Qt::FocusPolicy untabbed = Qt::ClickFocus) {
  const bool tabStop = (a.style & ws::kTabStop) && untabbed != Qt::NoFocus;
  w->setFocusPolicy(tabStop ? Qt::StrongFocus : untabbed);
  if (a.style & ws::kDisabled) w->setEnabled(false);  // a new widget is enabled
  w->setAcceptDrops((a.exStyle & ws::kExAcceptFiles) != 0);
  // A control of a window not shown yet shows with it, polished by the style then, once its
  // font and colours are set; only one added to a shown window is shown here.
  if (!(a.style & ws::kVisible))
    w->setVisible(false);
  else if (a.parent && a.parent->isVisible())
    w->setVisible(true);
  w->installEventFilter(keyRouter());
  // A new child window goes beneath its earlier siblings: where controls overlap, the one
  // defined first lies on top (the options over the group frame defined after them).
  w->lower();
  return w;
}

void setThinBorder(QFrame* f, bool border) {
  // Shape and shadow in one call: each frame change lays the contents out again.
  f->setFrameStyle((border ? QFrame::Box : QFrame::NoFrame) | QFrame::Plain);
  f->setLineWidth(1);
}

Qt::ScrollBarPolicy scrollPolicy(std::uint32_t style, std::uint32_t bit, bool always) {
  if (!(style & bit)) return Qt::ScrollBarAlwaysOff;
  return always ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAsNeeded;
}

// A press of a push button queues its handler; the wait runs it.
void raisePressed(QWidget* button) {
  FormWindow* form = formOf(button);
  if (!form) return;
  const ControlRecord* record = form->recordOf(button);
  if (!record) return;
  if (Handler h = form->handlerFor(*record, kEventPressed)) State::get().queue(h, form);
}

// --- 3: push button ---
QWidget* makePushButton(const CreateArgs& a) {
  auto* b = new QPushButton(a.parent);
  b->setAutoDefault(false);
  b->setDefault((a.style & 0x0F) == 1);  // BS_DEFPUSHBUTTON
  b->setFlat(!(a.style & ws::kBorder));
  QObject::connect(b, &QPushButton::clicked, b, [b] { raisePressed(b); });
  return common(b, a);
}
const Registration kPushButtonType(formdef::kPushButton, "push button", makePushButton);

// --- 4: option button ---
QWidget* makeOptionButton(const CreateArgs& a) {
  const int kind = a.style & 0x0F;
  return common(new OptionButton(a.parent, kind == 9), a);  // 9: BS_AUTORADIOBUTTON
}
const Registration kOptionButtonType(formdef::kOptionButton, "option button", makeOptionButton);

// --- 5: check box ---
QWidget* makeCheckBox(const CreateArgs& a) {
  const int kind = a.style & 0x0F;  // 2 check box, 3 automatic, 5 three states, 6 automatic
  auto* c = new CheckBox(a.parent, kind == 3 || kind == 6);
  c->setTristate(kind == 5 || kind == 6);
  return common(c, a);
}
const Registration kCheckBoxType(formdef::kCheckBox, "check box", makeCheckBox);

// --- 6: group frame ---
QWidget* makeGroupFrame(const CreateArgs& a) {
  auto* g = new GroupFrame(a.parent);
  // A frame draws only its line and caption: what lies beneath it shows through.
  g->setAutoFillBackground(false);
  return common(g, a, Qt::NoFocus);
}
const Registration kGroupFrameType(formdef::kGroupFrame, "group frame", makeGroupFrame);

// --- 7: edit field ---
Qt::Alignment editAlignment(std::uint32_t style) {
  switch (style & 0x3) {
    case 1: return Qt::AlignHCenter;
    case 2: return Qt::AlignRight;
    default: return Qt::AlignLeft;
  }
}

QWidget* makeEditField(const CreateArgs& a) {
  const bool readOnly = (a.style & 0x0800) != 0;  // ES_READONLY
  if (!(a.style & kMultiLine)) {
    auto* e = new LineField(a.parent);
    e->setFrame((a.style & ws::kBorder) != 0);
    e->setAlignment(editAlignment(a.style) | Qt::AlignVCenter);
    if (a.style & 0x0020) e->setEchoMode(QLineEdit::Password);  // ES_PASSWORD
    e->setReadOnly(readOnly);
    return common(e, a);
  }
  auto* e = new TextField(a.parent);
  setThinBorder(e, (a.style & ws::kBorder) != 0);
  // A field with the vertical scroll bar style shows that bar; with the horizontal one, a bar
  // comes up when a line is wider than the field.
  e->setVerticalScrollBarPolicy(scrollPolicy(a.style, ws::kVScroll, true));
  e->setHorizontalScrollBarPolicy(scrollPolicy(a.style, ws::kHScroll, false));
  e->setReadOnly(readOnly);
  e->setFixedLines(!(a.style & (kAutoVScroll | ws::kVScroll)));
  if ((a.style & 0x3) != 0) {
    QTextOption option = e->document()->defaultTextOption();
    option.setAlignment(editAlignment(a.style));
    e->document()->setDefaultTextOption(option);
  }
  return common(e, a);
}
const Registration kEditFieldType(formdef::kEditField, "edit field", makeEditField);

// --- 8: static text ---
QWidget* makeStaticText(const CreateArgs& a) {
  const bool sunken = (a.style & 0x1000) != 0;  // SS_SUNKEN
  auto* l = new StaticText(a.parent, !sunken && (a.style & ws::kBorder) != 0);
  l->setTextFormat(Qt::PlainText);
  l->setAutoFillBackground(true);
  const int kind = a.style & 0x1F;
  Qt::Alignment h = kind == 1 ? Qt::AlignHCenter : kind == 2 ? Qt::AlignRight : Qt::AlignLeft;
  l->setAlignment(h | Qt::AlignTop);
  // Left, centred and right texts wrap; "simple" (0xB) and "left, no word wrap" (0xC) do not.
  l->setWordWrap(kind <= 2);
  if (sunken) l->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  l->setMargin(0);
  return common(l, a, Qt::NoFocus);
}
const Registration kStaticTextType(formdef::kStaticText, "static text", makeStaticText);

// --- 9: list box ---
QWidget* makeListBox(const CreateArgs& a) {
  auto* l = new ListBox(a.parent);
  l->setSorted((a.style & 0x0002) != 0);  // LBS_SORT
  setThinBorder(l, (a.style & ws::kBorder) != 0);
  l->setVerticalScrollBarPolicy(
      scrollPolicy(a.style, ws::kVScroll, (a.style & 0x1000) != 0));  // LBS_DISABLENOSCROLL
  l->setHorizontalScrollBarPolicy(scrollPolicy(a.style, ws::kHScroll, false));
  if (a.style & 0x4000)  // LBS_NOSEL
    l->setSelectionMode(QAbstractItemView::NoSelection);
  else if (a.style & 0x0800)  // LBS_EXTENDEDSEL
    l->setSelectionMode(QAbstractItemView::ExtendedSelection);
  else if (a.style & 0x0008)  // LBS_MULTIPLESEL
    l->setSelectionMode(QAbstractItemView::MultiSelection);
  else
    l->setSelectionMode(QAbstractItemView::SingleSelection);
  return common(l, a);
}
const Registration kListBoxType(formdef::kListBox, "list box", makeListBox);

// --- 10, 11: scroll bars ---
QWidget* makeHorizontalScrollBar(const CreateArgs& a) {
  return common(new QScrollBar(Qt::Horizontal, a.parent), a);
}
const Registration kHorizontalScrollBarType(formdef::kHorizontalScrollBar, "horizontal scroll bar",
                                            makeHorizontalScrollBar);

QWidget* makeVerticalScrollBar(const CreateArgs& a) {
  return common(new QScrollBar(Qt::Vertical, a.parent), a);
}
const Registration kVerticalScrollBarType(formdef::kVerticalScrollBar, "vertical scroll bar",
                                          makeVerticalScrollBar);

// --- 12: combo box ---
QWidget* makeComboBox(const CreateArgs& a) {
  const int kind = a.style & 0x3;  // 1 simple, 2 drop-down, 3 drop-down list
  auto* c = new ComboBox(a.parent, kind != 3);
  return common(c, a);
}
const Registration kComboBoxType(formdef::kComboBox, "combo box", makeComboBox);

// --- 13: picture window ---
QWidget* makePictureWindow(const CreateArgs& a) {
  auto* p = new PictureWindow(a.parent);
  setThinBorder(p, (a.style & ws::kBorder) != 0);
  return common(p, a);
}
const Registration kPictureWindowType(formdef::kPictureWindow, "picture window", makePictureWindow);

// --- 14: item window ---
QWidget* makeItemWindow(const CreateArgs& a) {
  auto* f = new QFrame(a.parent);
  f->setAutoFillBackground(true);
  setThinBorder(f, (a.style & ws::kBorder) != 0);
  return common(f, a);
}
const Registration kItemWindowType(formdef::kItemWindow, "item window", makeItemWindow);

// --- 15: bitmap button ---
QWidget* makeBitmapButton(const CreateArgs& a) {
  auto* b = new QPushButton(a.parent);
  b->setAutoDefault(false);
  b->setCheckable(true);
  QObject::connect(b, &QPushButton::clicked, b, [b] { raisePressed(b); });
  return common(b, a);
}
const Registration kBitmapButtonType(formdef::kBitmapButton, "bitmap button", makeBitmapButton);

// --- 16, 17, 18: timer, media window, printer ---
QWidget* makeHiddenWindow(const CreateArgs& a) {
  CreateArgs hidden = a;
  hidden.style &= ~ws::kVisible;
  return common(new HiddenWindow(a.parent), hidden, Qt::NoFocus);
}
const Registration kTimerType(formdef::kTimer, "timer", makeHiddenWindow);
const Registration kMediaWindowType(formdef::kMediaWindow, "media window", makeHiddenWindow);
const Registration kPrinterType(formdef::kPrinter, "printer", makeHiddenWindow);

}  // namespace

const WindowFactory* windowFactory(int code) {
  if (code < 0 || static_cast<std::size_t>(code) >= registry().size()) return nullptr;
  const WindowFactory& f = registry()[static_cast<std::size_t>(code)];
  return f.make != nullptr ? &f : nullptr;
}

LimitedField* asLimitedField(QObject* o) {
  // Along Qt's class chains: a cross cast to the second base searches every base of the
  // class, at each edit field a play gives a limit.
  if (auto* f = qobject_cast<LineField*>(o)) return f;
  if (auto* f = qobject_cast<TextField*>(o)) return f;
  if (auto* f = qobject_cast<ComboBox*>(o)) return f;
  return nullptr;
}

// --- LineField ---

LineField::LineField(QWidget* parent) : QLineEdit(parent) {
  connect(this, &QLineEdit::textEdited, this, [this] { enforce(); });
}

void LineField::setProgramText(const QString& text) {
  // An empty field given no text stays as it is; setText would still tell the accessibility
  // layer of an edit.
  if (text.isEmpty() && this->text().isEmpty() && accepted_.isEmpty() && !isModified() &&
      !isUndoAvailable() && !isRedoAvailable())
    return;
  setText(text);
  accepted_ = text;
  acceptedBytes_ = fieldBytes(text, false);
}

void LineField::enforce() {
  // Only the part that the edit changed is counted: keep the accepted text's prefix and suffix,
  // and of the inserted part as much as fits.
  const QString now = text();
  const qsizetype shorter = std::min(now.size(), accepted_.size());
  const qsizetype prefix =
      std::mismatch(now.begin(), now.begin() + shorter, accepted_.begin()).first - now.begin();
  const qsizetype suffix =
      std::mismatch(now.rbegin(), now.rbegin() + (shorter - prefix), accepted_.rbegin()).first -
      now.rbegin();
  const QStringView removed =
      QStringView(accepted_).mid(prefix, accepted_.size() - prefix - suffix);
  const QString inserted = now.mid(prefix, now.size() - prefix - suffix);
  const std::int64_t kept = acceptedBytes_ - fieldBytes(removed, false);
  const std::int64_t added = fieldBytes(inserted, false);
  if (kept + added <= byteLimit()) {
    accepted_ = now;
    acceptedBytes_ = kept + added;
    return;
  }
  const QString fitted = fitBytes(inserted, std::max<std::int64_t>(0, byteLimit() - kept), false);
  const QString fixed = now.left(prefix) + fitted + now.right(suffix);
  accepted_ = fixed;
  acceptedBytes_ = kept + fieldBytes(fitted, false);
  setText(fixed);
  setCursorPosition(static_cast<int>(prefix + fitted.size()));
}

// --- ComboBox ---

ComboBox::ComboBox(QWidget* parent, bool editable) : QComboBox(parent) {
  setInsertPolicy(QComboBox::NoInsert);
  if (editable) {
    field_ = new LineField(this);
    setLineEdit(field_);
    field_->installEventFilter(keyRouter());
  }
}

void ComboBox::setByteLimit(std::int64_t limit) {
  LimitedField::setByteLimit(limit);
  if (field_) field_->setByteLimit(limit);
}

void ComboBox::insertLimited(const QString& text) {
  if (field_) field_->insertLimited(text);
}

void drawThinBorder(QWidget* w) {
  QPainter p(w);
  p.setPen(Qt::black);
  p.drawRect(w->rect().adjusted(0, 0, -1, -1));
}

ListBox::ListBox(QWidget* parent) : QListView(parent), items_(new ListItems(this)) {
  setModel(items_);
  setItemDelegate(new ListItemDelegate(this));
  setUniformItemSizes(true);
}

FittedItem ListBox::shownItem(int row) {
  const QModelIndex index = model()->index(row, 0);
  QStyleOptionViewItem option;
  initViewItemOption(&option);
  option.rect = visualRect(index);
  auto* delegate = qobject_cast<ListItemDelegate*>(itemDelegateForIndex(index));
  return delegate ? delegate->shownItem(option, index) : FittedItem{index.data().toString()};
}

void ListBox::fitScrollBar() {
  // A list too narrow to show a number with an exponent beside its scroll bar gets a narrower
  // bar, down to kNarrowestScrollBar: the bar stays, as the list can hold more than it shows.
  const int full = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const int text = width() - 2 * frameWidth() - full - kItemTextMargin;
  const int least = static_cast<int>(std::ceil(leastNumberWidth(font())));
  QString sheet;
  if (verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && text < least) {
    const int extent = std::max(kNarrowestScrollBar, full - (least - text));
    sheet = QStringLiteral("QScrollBar:vertical { width: %1px; }").arg(extent);
  }
  // A new sheet re-polishes the bar: set only a changed one.
  if (verticalScrollBar()->styleSheet() != sheet) verticalScrollBar()->setStyleSheet(sheet);
}

void ListBox::resizeEvent(QResizeEvent* event) {
  fitScrollBar();
  QListView::resizeEvent(event);
}

void ListBox::changeEvent(QEvent* event) {
  if (event->type() == QEvent::FontChange) fitScrollBar();
  QListView::changeEvent(event);
}

bool ListBox::event(QEvent* event) {
  const bool done = QListView::event(event);
  if (event->type() == QEvent::Paint && frameShape() == QFrame::Box) drawThinBorder(this);
  return done;
}

QString ListBox::itemsText(QChar separator) const {
  return items_->texts().join(separator);
}

void ListBox::keyPressEvent(QKeyEvent* event) {
  // A result list is read as a whole: a column of numbers goes out one item per line.
  if (event->matches(QKeySequence::Copy)) {
    if (count() > 0) QGuiApplication::clipboard()->setText(itemsText(QChar('\n')));
    event->accept();
    return;
  }
  QListView::keyPressEvent(event);
}

// --- TextField ---

bool TextField::event(QEvent* event) {
  const bool done = QPlainTextEdit::event(event);
  if (event->type() == QEvent::Paint && frameShape() == QFrame::Box) drawThinBorder(this);
  return done;
}

TextField::TextField(QWidget* parent) : QPlainTextEdit(parent) {
  // Hard lines only: a line of the field is the text between two line breaks.
  setLineWrapMode(QPlainTextEdit::NoWrap);
  setWordWrapMode(QTextOption::NoWrap);
  // Tab leaves the field; Ctrl+Tab types a tab (the key router does both).
  setTabChangesFocus(true);
  // The cursor's line stays in view while the user types beyond the visible lines.
  setCenterOnScroll(false);
  bytes_ = new DocumentBytes(document());
  // The first line starts at the top of the field, a pixel from its left edge, so that line k
  // stands beside the k-th line of a label at the same pitch.
  document()->setDocumentMargin(0);
  setViewportMargins(1, 0, 1, 0);
}

void TextField::setFixedLines(bool fixed) {
  if (fixed == fixedLines_) return;
  fixedLines_ = fixed;
  if (!fixed) return;
  // The last line shown may stand a pixel or two below the field's edge; showing it whole
  // would move the first line out of sight. Qt scrolls to the cursor also with the scroll
  // bar's signals blocked: the top is held again once the edit is done.
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { holdTop(); });
  connect(this, &QPlainTextEdit::cursorPositionChanged, this,
          [this] { QTimer::singleShot(0, this, [this] { holdTop(); }); });
}

void TextField::holdTop() {
  if (fixedLines_ && verticalScrollBar()->value() != 0) verticalScrollBar()->setValue(0);
}

int TextField::visibleLines() const {
  const QFontMetricsF fm(font());
  const qreal pitch = fm.height() > 0 ? fm.height() : 1;
  // The viewport's own size is laid out only once the field is shown.
  const QMargins bars = viewportMargins();
  int height = contentsRect().height() - bars.top() - bars.bottom();
  if (horizontalScrollBar()->isVisible()) height -= horizontalScrollBar()->height();
  const qreal room = height - fm.ascent();
  return room < 0 ? 0 : static_cast<int>(room / pitch) + 1;
}

qsizetype TextField::lineRoom() const {
  const qsizetype selected = textCursor().selectedText().count(QChar::ParagraphSeparator);
  return visibleLines() - (document()->blockCount() - selected);
}

QString TextField::withinLines(const QString& text) const {
  if (!fixedLines_) return text;
  qsizetype breaks = lineRoom();
  for (qsizetype i = 0; i < text.size(); ++i)
    if (text[i] == QChar('\n') && --breaks < 0) return text.left(i);
  return text;
}

std::int64_t TextField::room() const {
  return byteLimit() -
         (bytes_->bytes() - fieldBytes(asFieldLines(textCursor().selectedText()), true));
}

void TextField::insertLimited(const QString& text) {
  // Counted as the field will hold it: a lone CR becomes a line break that reads as CR LF.
  const QString t = asFieldLines(text);
  // Nothing of the paste fits: the selection it would replace stays.
  const QString fitted = fitBytes(withinLines(t), std::max<std::int64_t>(0, room()), true);
  if (fitted.isEmpty() && !t.isEmpty()) return;
  textCursor().insertText(fitted);
  ensureCursorVisible();
  holdTop();
}

void TextField::keyPressEvent(QKeyEvent* event) {
  if (!isReadOnly()) {
    QString typed;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
      typed = QStringLiteral("\n");
    else if (!event->text().isEmpty() && event->text()[0].isPrint() &&
             !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
      typed = event->text();
    typed = asFieldLines(typed);
    if (!typed.isEmpty() && (fieldBytes(typed, true) > room() || withinLines(typed) != typed)) {
      event->accept();  // the field is full: the key is refused
      return;
    }
  }
  QPlainTextEdit::keyPressEvent(event);
  ensureCursorVisible();
  holdTop();
}

void TextField::inputMethodEvent(QInputMethodEvent* event) {
  const QString commit = asFieldLines(event->commitString());
  const QString within = withinLines(commit);
  if (commit.isEmpty() || (within == commit && fieldBytes(commit, true) <= room()))
    return QPlainTextEdit::inputMethodEvent(event);
  QInputMethodEvent cut(event->preeditString(), event->attributes());
  cut.setCommitString(fitBytes(within, std::max<std::int64_t>(0, room()), true),
                      event->replacementStart(), event->replacementLength());
  QPlainTextEdit::inputMethodEvent(&cut);
  holdTop();
}

void TextField::focusOutEvent(QFocusEvent* event) {
  QPlainTextEdit::focusOutEvent(event);
  // A field scrolled sideways to the end of a long line shows the tails of its lines, which
  // read as other numbers ("111111" of 0.111111111111111): once left, it shows their starts.
  if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason)
    horizontalScrollBar()->setValue(0);
}

namespace {

// The program may take a pasted text itself (a matrix spread over several fields).
bool offeredToProgram(TextField* field, const QString& text) {
  const PasteHook& hook = State::get().pasteHook;
  FormWindow* form = formOf(field);
  const ControlRecord* record = form ? form->recordOf(field) : nullptr;
  if (!hook || !record) return false;
  try {
    return hook(form->isMain ? Ref() : form->self().ref, record->ref,
                fromQtLines(asFieldLines(text)));
  } catch (const RuntimeError&) {
    return false;  // a hook that failed leaves the paste to the field
  }
}

}  // namespace

void TextField::insertFromMimeData(const QMimeData* source) {
  if (!source || !source->hasText()) return;
  if (offeredToProgram(this, source->text())) return;
  insertLimited(source->text());
}

// --- OptionButton, CheckBox ---

OptionButton::OptionButton(QWidget* parent, bool automatic)
    : QRadioButton(parent), automatic_(automatic) {
  // Groups follow the control table, not the parent widget.
  setAutoExclusive(false);
  // However an option is marked (click, key, assistive tool, the program), it alone of its
  // group carries the mark.
  connect(this, &QAbstractButton::toggled, this, [this](bool on) {
    if (on) clearGroup();
  });
}

void OptionButton::nextCheckState() {
  if (automatic_) setChecked(true);
}

std::vector<OptionButton*> OptionButton::group() {
  std::vector<OptionButton*> options;
  FormWindow* form = formOf(this);
  if (!form) return options;
  auto& controls = form->controls();
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (controls[i].window != this) continue;
    for (std::size_t j : optionGroup(*form, i))
      if (auto* o = qobject_cast<OptionButton*>(controls[j].window.data())) options.push_back(o);
    break;
  }
  return options;
}

void OptionButton::clearGroup() {
  for (OptionButton* other : group())
    if (other != this) other->setChecked(false);
}

void OptionButton::keyPressEvent(QKeyEvent* event) {
  // The arrow keys move to the next or previous option of the group, which marks itself.
  const int key = event->key();
  const bool next = key == Qt::Key_Down || key == Qt::Key_Right;
  const bool previous = key == Qt::Key_Up || key == Qt::Key_Left;
  if (!next && !previous) return QRadioButton::keyPressEvent(event);
  const std::vector<OptionButton*> options = group();
  const auto at = std::find(options.begin(), options.end(), this);
  if (at == options.end() || options.size() < 2) return event->accept();
  const auto n = static_cast<std::ptrdiff_t>(options.size());
  std::ptrdiff_t i = at - options.begin();
  for (std::ptrdiff_t step = 1; step < n; ++step) {
    OptionButton* o = options[static_cast<std::size_t>(((i + (next ? step : -step)) % n + n) % n)];
    if (!o->isEnabled() || o->isHidden()) continue;
    o->setFocus(Qt::TabFocusReason);
    o->click();
    break;
  }
  event->accept();
}

CheckBox::CheckBox(QWidget* parent, bool automatic) : QCheckBox(parent), automatic_(automatic) {}

void CheckBox::nextCheckState() {
  if (automatic_) QCheckBox::nextCheckState();
}

StaticText::StaticText(QWidget* parent, bool border) : QLabel(parent), border_(border) {
  if (border) setContentsMargins(1, 1, 1, 1);
}

int StaticText::drawFlags() const {
  return static_cast<int>(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0);
}

QFont StaticText::shownFont() const {
  const QSize room = contentsRect().size();
  if (fitted_ && fittedText_ == text() && fittedRoom_ == room && fittedBase_ == font())
    return *fitted_;
  // The stand-in face is wider than the one the texts were laid out for: a text that does not
  // fit its control is condensed just enough to fit. A text that does not fit even condensed
  // by a fifth is meant to run past its control, as the number columns do.
  const QString t = text();
  const auto fits = [&](const QFont& f) {
    const QRectF laid =
        QFontMetricsF(f).boundingRect(QRectF(0, 0, room.width(), 1e6), drawFlags(), t);
    return laid.width() <= room.width() + 0.01 && laid.height() <= room.height() + 0.01;
  };
  QFont shown = font();
  // The texts of the screens are short; a long one is not measured twenty times over.
  constexpr qsizetype kLongestCondensed = 1000;
  if (t.size() <= kLongestCondensed && !fits(shown)) {
    for (int stretch = 99; stretch >= 80; --stretch) {
      const QFont condensed = stretchedFont(font(), stretch);
      if (fits(condensed)) {
        shown = condensed;
        break;
      }
    }
  }
  fitted_ = shown;
  fittedText_ = t;
  fittedRoom_ = room;
  fittedBase_ = font();
  return shown;
}

void StaticText::paintEvent(QPaintEvent* /*event*/) {
  {
    QPainter p(this);
    drawFrame(&p);
    p.setFont(shownFont());
    style()->drawItemText(&p, contentsRect(), drawFlags(), palette(), isEnabled(), text(),
                          foregroundRole());
  }
  if (border_) drawThinBorder(this);
}

GroupFrame::GroupFrame(QWidget* parent) : QGroupBox(parent) {}

QRect GroupFrame::captionRect() const {
  const QFontMetrics fm(font());
  const QString caption = title();
  if (caption.isEmpty()) return {};
  // A blank's width of room on each side of the caption, a letter's width from the left edge.
  const int pad = fm.horizontalAdvance(QChar(' '));
  return {fm.averageCharWidth(), 0, fm.horizontalAdvance(caption) + 2 * pad, fm.height()};
}

void GroupFrame::paintEvent(QPaintEvent* /*event*/) {
  QPainter p(this);
  const QFontMetrics fm(font());
  // The line runs through the middle of the caption's height; the caption covers it.
  const QRect line = rect().adjusted(0, fm.height() / 2, -2, -2);
  p.setPen(palette().color(QPalette::Dark));
  p.drawRect(line);
  p.setPen(palette().color(QPalette::Light));
  p.drawRect(line.translated(1, 1));
  const QRect caption = captionRect();
  if (caption.isEmpty()) return;
  p.fillRect(caption, palette().color(QPalette::Window));
  p.setPen(
      palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  p.drawText(caption, Qt::AlignCenter | Qt::TextShowMnemonic, title());
}

HiddenWindow::HiddenWindow(QWidget* parent) : QWidget(parent) {
  QWidget::setVisible(false);
}

std::vector<std::size_t> optionGroup(const FormWindow& form, std::size_t option) {
  const auto& c = form.controls();
  std::vector<std::size_t> group;
  std::size_t first = option;
  while (first > 0 && !(c[first].style & ws::kGroup) && c[first - 1].type == formdef::kOptionButton)
    --first;
  for (std::size_t i = first; i < c.size() && c[i].type == formdef::kOptionButton; ++i) {
    if (i > first && (c[i].style & ws::kGroup)) break;
    group.push_back(i);
  }
  return group;
}

}  // namespace suchi::rt::detail
