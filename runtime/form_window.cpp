#include "runtime/form_window.h"

#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <algorithm>
#include <bit>

#include "base/names.h"
#include "runtime/fonts.h"
#include "runtime/state.h"
#include "runtime/window_types.h"

namespace suchi::rt::detail {

const std::uint32_t kTextPalette[16] = {0x808080, 0x800000, 0x000080, 0x800080, 0x008000, 0x808000,
                                        0x008080, 0xC0C0C0, 0x000000, 0xFF0000, 0x0000FF, 0xFF00FF,
                                        0x00FF00, 0xFFFF00, 0x00FFFF, 0xFFFFFF};
const std::uint32_t kDrawPalette[16] = {0x000000, 0x808080, 0x800000, 0xFF0000, 0x000080, 0x0000FF,
                                        0x800080, 0xFF00FF, 0x008000, 0x00FF00, 0x808000, 0xFFFF00,
                                        0x008080, 0x00FFFF, 0xC0C0C0, 0xFFFFFF};

QColor toColor(std::uint32_t colour) {
  return QColor(static_cast<int>(colour & 0xFF), static_cast<int>((colour >> 8) & 0xFF),
                static_cast<int>((colour >> 16) & 0xFF));
}

namespace {

// The largest block glibc's malloc serves from its small bins on a 64-bit system.
constexpr std::size_t kLargestSmallRequest = 1008;

Qt::WindowFlags flagsFor(std::uint32_t style) {
  Qt::WindowFlags flags = Qt::Window;
  if ((style & ws::kCaption) == ws::kCaption) {
    flags |= Qt::WindowTitleHint | Qt::CustomizeWindowHint;
    if (style & ws::kSysMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (style & ws::kMinimizeBox) flags |= Qt::WindowMinimizeButtonHint;
    if (style & ws::kMaximizeBox) flags |= Qt::WindowMaximizeButtonHint;
  } else {
    flags |= Qt::FramelessWindowHint;
  }
  return flags;
}

}  // namespace

FormWindow::FormWindow(QWidget* owner, std::uint32_t style, std::uint32_t /*exStyle*/)
    : QWidget(owner, flagsFor(style)), style_(style) {
  setAttribute(Qt::WA_DeleteOnClose, false);
  ControlRecord self;
  self.type = 0;
  self.window = this;
  self.id = 0;
  self.style = style;
  controls_.push_back(self);
  screen_.textColor = kPaletteFlag | kTextPalette[15];
  screen_.drawColor = kPaletteFlag | kDrawPalette[15];
  screen_.backColor = kPaletteFlag | kDrawPalette[0];
  setTextScreenFont(initialFont(0));
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, toColor(screen_.backColor));
  setPalette(p);
  // The form itself takes the focus after the last control of the tab order.
  setFocusPolicy(Qt::ClickFocus);
  if (style & ws::kDisabled) setEnabled(false);
}

FormWindow::~FormWindow() = default;

ControlRecord& FormWindow::addControl(int type, std::uint32_t style, QWidget* window) {
  // The first control makes room for as many records as a small request to the heap holds:
  // growing from one allocates at every doubling, and a larger block has glibc's malloc first
  // merge every small chunk freed since (the last play's forms).
  constexpr std::size_t kFirstRecords = kLargestSmallRequest / sizeof(ControlRecord);
  if (controls_.size() == 1) controls_.reserve(kFirstRecords);
  // Made in place: a record moved in would cost its pointer's and name's moves and teardown.
  ControlRecord& r = controls_.emplace_back();
  r.type = type;
  r.id = allocateControlId(type);
  r.style = style;
  r.window = window;
  idEnds_[type] = r.id + 1;
  typesWithIds_ |= std::uint32_t{1} << type;
  return r;
}

ControlRecord* FormWindow::olderRecordOf(const QWidget* w) {
  // From the newest on, the newest itself already tried.
  if (controls_.size() < 2) return nullptr;
  for (auto r = std::next(controls_.rbegin()); r != controls_.rend(); ++r)
    if (r->window == w) return &*r;
  return nullptr;
}

ControlRecord* FormWindow::recordNamed(std::string_view name) {
  // Handlers look their controls up by name at every use, a hundred times to list an inverse:
  // a scan of the form's records would cost more than adding the items.
  indexNames();
  const std::uint32_t at = names_.find(name, [this](std::uint32_t i) { return nameOf(i); });
  return at != 0 ? &controls_[at - 1] : nullptr;
}

void FormWindow::setName(ControlRecord& record, const Text& name) {
  record.name_ = name;
  // A record the table has not reached yet enters it at the next lookup anyway.
  if (static_cast<std::size_t>(&record - controls_.data()) < namesIndexed_) namesIndexed_ = 0;
}

void FormWindow::indexNames() {
  if (namesIndexed_ == controls_.size() && !names_.empty()) return;
  if (!names_.hasRoomFor(controls_.size()) || namesIndexed_ == 0) {
    names_.reset(controls_.size());
    namesIndexed_ = 0;
  }
  for (; namesIndexed_ < controls_.size(); ++namesIndexed_) {
    // An earlier record of the same name keeps its place: the first in definition order wins.
    std::uint32_t& s =
        names_.slot(controls_[namesIndexed_].name_, [this](std::uint32_t i) { return nameOf(i); });
    if (s == 0) s = static_cast<std::uint32_t>(namesIndexed_ + 1);
  }
}

Handler FormWindow::handlerFor(const ControlRecord& record, int event) const {
  for (const auto& g : events_) {
    if (g.type != record.type || g.controlId != record.id) continue;
    for (const auto& e : g.entries)
      if (e.event == event) return e.handler;
  }
  return nullptr;
}

EventGroup& FormWindow::openEventGroup(int type, int controlId) {
  if (events_.empty()) events_.reserve(kTypicalEventGroups);
  return events_.emplace_back(EventGroup{type, controlId, {}});
}

int FormWindow::allocateControlId(int type) const {
  const auto startOf = [](int t) { return (t - 1) * 256; };
  int id = idEnds_[type] != 0 ? idEnds_[type] : startOf(type);
  // Past every run the candidate falls in, in the order of their starts: one pass is enough.
  // A run already passed ends at or below the candidate; one not entered started above it, and
  // so above every later move, which needs the candidate at or past a later start.
  for (std::uint32_t m = typesWithIds_; m != 0; m &= m - 1) {
    const int t = std::countr_zero(m);
    if (id >= startOf(t) && id < idEnds_[t]) id = idEnds_[t];
  }
  return id;
}

QMargins FormWindow::nominalFrame() const {
  // The frame and caption of the window system the definitions were laid out for: a
  // sizing border of 4 pixels, a thin border of 1, a caption of 19.
  int border = (style_ & ws::kThickFrame) ? 4 : (style_ & ws::kBorder) ? 1 : 0;
  int caption = (style_ & ws::kCaption) == ws::kCaption ? 19 : 0;
  return QMargins(border, border + caption, border, border);
}

QSize FormWindow::outerSize() const {
  const QMargins m = nominalFrame();
  return size().grownBy(m);
}

QSize FormWindow::clientFor(QSize outer) const {
  const QMargins m = nominalFrame();
  return QSize(std::max(0, outer.width() - m.left() - m.right()),
               std::max(0, outer.height() - m.top() - m.bottom()));
}

QSize FormWindow::textScreenOuterSize() const {
  const QSize client(screen_.columns * screen_.cell.width(), screen_.rows * screen_.cell.height());
  return client.grownBy(nominalFrame());
}

void FormWindow::setTextScreenFont(const QFont& font) {
  screen_.font = font;
  const QFontMetrics fm(font);
  screen_.cell = QSize(fm.horizontalAdvance(QChar('.')), fm.height());
  // The user cannot drag the form beyond the window around its text screen, once the
  // definition's block has ended; until then the commands place it freely.
  if (sizeRuleApplied_ && screen_.mapMode == 0 && hasCell())
    setMaximumSize(clientFor(textScreenOuterSize()));
}

bool FormWindow::hasCell() const {
  // A huge font can give a cell with a side that is not positive: it bounds nothing.
  return screen_.cell.width() > 0 && screen_.cell.height() > 0;
}

void FormWindow::applySizeRule() {
  sizeRuleApplied_ = true;
  if (screen_.mapMode != 0 || isMinimized() || isMaximized() || !hasCell()) return;
  const QSize limit = textScreenOuterSize();
  const QSize outer = outerSize();
  if (limit.width() < outer.width() || limit.height() < outer.height())
    setClientSize(clientFor(limit));
  setMaximumSize(clientFor(limit));
}

void FormWindow::setClientSize(QSize client) {
  // No screen shows more, and the window's backing store grows with its size.
  const QScreen* s = QWidget::screen();
  if (!s) s = QGuiApplication::primaryScreen();
  const QSize largest = s ? s->virtualSize() : QSize(4096, 4096);
  resize(client.boundedTo(largest));
}

void FormWindow::setVisible(bool visible) {
  if (visible && !isVisible()) keepOnScreen();
  QWidget::setVisible(visible);
}

void FormWindow::keepOnScreen() {
  if (isMaximized() || isMinimized() || isFullScreen()) return;
  const QScreen* screen = QGuiApplication::screenAt(pos());
  if (!screen) screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  const QRect room = screen->availableGeometry();
  const QSize outer = outerSize();
  const auto within = [](int at, int low, int length, int extent) {
    return std::max(low, std::min(at, low + extent - length));
  };
  const QPoint at(within(x(), room.left(), outer.width(), room.width()),
                  within(y(), room.top(), outer.height(), room.height()));
  if (at != pos()) move(at);
}

QString FormWindow::textScreenText() const {
  // The runtime writes nothing on the text screen: every row is blank.
  QStringList rows;
  for (int r = 0; r < screen_.rows; ++r) rows << QString();
  return rows.join(QChar('\n'));
}

void FormWindow::closeEvent(QCloseEvent* event) {
  // Closing a form through its frame only hides it, so the program's references stay good
  // and the form comes back with its contents; closing the main window ends the program at
  // the next wait.
  if (isMain) State::get().noteMainClosed();
  event->accept();
}

void FormWindow::contextMenuEvent(QContextMenuEvent* event) {
  if (!copyMenu_) return QWidget::contextMenuEvent(event);
  QMenu menu(this);
  QMenu* copy = menu.addMenu(QStringLiteral("コピー(&Y)"));
  QAction* asText = copy->addAction(QStringLiteral("テキスト(&T)"));
  QAction* asBoth = copy->addAction(QStringLiteral("テキスト/グラフィック(&M)"));
  // The text screen stays empty in this program; what the user wants out are the results.
  const QString results = resultsText();
  QAction* asResults = copy->addAction(QStringLiteral("計算結果(&R)"));
  asResults->setEnabled(!results.isEmpty());
  QAction* chosen = menu.exec(event->globalPos());
  if (chosen == asResults) {
    QGuiApplication::clipboard()->setText(results);
  } else if (chosen == asText) {
    QGuiApplication::clipboard()->setText(textScreenText());
  } else if (chosen == asBoth) {
    auto* data = new QMimeData;
    data->setText(textScreenText());
    data->setImageData(grab().toImage());
    QGuiApplication::clipboard()->setMimeData(data);
  }
}

QString FormWindow::resultsText() const {
  std::vector<const ListBox*> lists;
  for (const auto& r : controls_)
    if (auto* list = qobject_cast<const ListBox*>(r.window.data())) lists.push_back(list);
  if (lists.size() == 1) return lists.front()->itemsText(QChar('\n'));
  QStringList rows;
  for (const ListBox* list : lists) rows << list->itemsText(QChar('\t'));
  while (!rows.isEmpty() && rows.back().isEmpty()) rows.removeLast();
  return rows.join(QChar('\n'));
}

}  // namespace suchi::rt::detail
