#include "runtime/qt_target.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "runtime/fonts.h"
#include "runtime/picture_window.h"
#include "runtime/qtext.h"
#include "runtime/state.h"
#include "runtime/widget_text.h"
#include "runtime/window_types.h"
#include "textconv/sjis.h"

namespace suchi::rt::detail {

ControlRecord* recordOf(formdef::Window w) {
  QWidget* widget = widgetOf(w);
  FormWindow* form = widget ? formOf(widget) : nullptr;
  return form ? form->recordOf(widget) : nullptr;
}

TextScreen* screenOf(QWidget* w) {
  if (auto* f = asFormWindow(w)) return &f->screen();
  if (auto* p = qobject_cast<PictureWindow*>(w)) return &p->screen();
  return nullptr;
}

void applyColours(const ControlRecord& r) {
  QWidget* w = r.window;
  if (!w) return;
  QPalette p = w->palette();
  const QColor text = toColor(r.textColor);
  const QColor back = toColor(r.backColor);
  p.setColor(QPalette::WindowText, text);
  p.setColor(QPalette::Text, text);
  p.setColor(QPalette::ButtonText, text);
  // A push button keeps its face; the other controls are drawn on the record's background.
  if (r.type != formdef::kPushButton && r.type != formdef::kBitmapButton) {
    p.setColor(QPalette::Window, back);
    p.setColor(QPalette::Base, back);
  }
  w->setPalette(p);
}

namespace {

// The forms' window class names: a fixed prefix, then the definition's name.
constexpr char kClassPrefix[] = "SuchiF";

FormWindow* asForm(formdef::Window w) {
  return asFormWindow(widgetOf(w));
}

// A control's font fitted to the pitch of the height its definition asked for.
QFont atPitch(const ControlRecord* r, const QFont& font) {
  return r && r->fontPitch > 0 ? fittedToPitch(font, r->fontPitch) : font;
}

// Text, foreground and background colours of a text screen, from the palettes.
void chooseTextColour(TextScreen& s) {
  const int n = s.textColorIndex;
  const bool bright = s.attribute == 4 || s.attribute == 5;
  const int entry = bright ? (n < 8 ? n + 8 : n) : n;
  s.textColor = kPaletteFlag | kTextPalette[entry & 15];
}

void repaintBackground(QWidget* w, const TextScreen& s) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, toColor(s.backColor));
  w->setPalette(p);
  w->update();
}

// The logical units of the form's map mode as pixels, in 64 bits: a definition's int32 values
// scaled up can pass the range of int.
std::int64_t toPixels(std::int64_t value, int mapMode) {
  double perInch = 0;
  switch (mapMode) {
    case 2: perInch = 254; break;   // 0.1 mm
    case 3: perInch = 2540; break;  // 0.01 mm
    case 4: perInch = 100; break;   // 0.01 inch
    case 5: perInch = 1000; break;  // 0.001 inch
    case 6: perInch = 1440; break;  // twips
    default: return value;
  }
  const QScreen* screen = QGuiApplication::primaryScreen();
  const double dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
  return std::llround(static_cast<double>(value) * dpi / perInch);
}

// What a widget's geometry can hold. Qt bounds a widget's size by QWIDGETSIZE_MAX; keeping
// positions within the same bound leaves x + width, and a control's place on the screen,
// inside int, where QRect and Qt's own arithmetic overflow otherwise.
constexpr std::int64_t kMaxExtent = QWIDGETSIZE_MAX;
int clampedExtent(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, 0, kMaxExtent));
}
int clampedPosition(std::int64_t v) {
  return static_cast<int>(std::clamp<std::int64_t>(v, -kMaxExtent, kMaxExtent));
}

Qt::CursorShape cursorShape(std::int32_t id) {
  switch (id) {
    case 32513: return Qt::IBeamCursor;
    case 32514: return Qt::WaitCursor;
    case 32515: return Qt::CrossCursor;
    case 32516: return Qt::UpArrowCursor;
    case 32642: return Qt::SizeFDiagCursor;
    case 32643: return Qt::SizeBDiagCursor;
    case 32644: return Qt::SizeHorCursor;
    case 32645: return Qt::SizeVerCursor;
    case 32646: return Qt::SizeAllCursor;
    case 32648: return Qt::ForbiddenCursor;
    case 32649: return Qt::PointingHandCursor;
    case 32650: return Qt::BusyCursor;
    case 32651: return Qt::WhatsThisCursor;
    default: return Qt::ArrowCursor;
  }
}

}  // namespace

formdef::ResolvedHandler QtTarget::resolve(const Text& handlerName) {
  // Back to a Handler in bindEvent: a function pointer survives the round trip.
  return reinterpret_cast<formdef::ResolvedHandler>(findHandler(handlerName));
}

void QtTarget::playScriptMessage(const Text& text) {
  showMessageBox({Ref(), false, toShiftJis("PlayScript"), text, mb::kOk, mb::kNoIcon});
}

void QtTarget::registerClass(const Text& className, const Text& /*iconName*/) {
  // No icon resources are stored: every form shows the application's icon.
  classes_.insert(kClassPrefix + className);
}

formdef::Window QtTarget::createForm(const Text& /*className*/, std::uint32_t style,
                                     std::uint32_t exStyle, formdef::Window owner) {
  ensureSetUp();
  State& s = State::get();
  auto* form = new FormWindow(widgetOf(owner), style & ~ws::kVisible, exStyle);
  form->installEventFilter(keyRouter());
  form->self().ref = s.enroll(form, formdef::kForm);
  s.addForm(form);
  return form;
}

formdef::Window QtTarget::createControl(formdef::Window parent, int type, std::uint32_t style,
                                        std::uint32_t exStyle) {
  // The player passes only the control types, and each has its factory.
  const WindowFactory& kind = *windowFactory(type);
  QWidget* parentWidget = widgetOf(parent);
  FormWindow* form = parentWidget ? formOf(parentWidget) : nullptr;
  if (!form)
    throw formdef::TargetFailure{toShiftJis("__CREATE3:CreateWindowEx失敗"), 0,
                                 err::kInvalidCommand};
  QWidget* widget = kind.make({parentWidget, style, exStyle});
  ControlRecord& r = form->addControl(type, style, widget);
  if (formdef::types::kScrollBars.has(type)) {
    const QColor c = QApplication::palette().color(QPalette::Button);
    r.textColor = r.backColor = static_cast<std::uint32_t>(c.red()) |
                                static_cast<std::uint32_t>(c.green()) << 8 |
                                static_cast<std::uint32_t>(c.blue()) << 16;
  } else {
    coloursChanged(r);
  }
  r.ref = State::get().enroll(widget, type);
  return widget;
}

void QtTarget::setTitle(formdef::Window w, int type, const Text& text) {
  QWidget* widget = widgetOf(w);
  // An empty text leaves an empty multi-line field as it is; Qt would lay out its document anew.
  // Only an edit field can be one: a cast that fails walks every class of the widget.
  if (auto* e = type == formdef::kEditField ? qobject_cast<TextField*>(widget) : nullptr;
      e && uptoZero(text).empty() && e->document()->isEmpty())
    return;
  setWindowText(widget, type, text);
}

void QtTarget::setName(formdef::Window /*form*/, formdef::Window w, const Text& name) {
  QWidget* widget = widgetOf(w);
  FormWindow* form = widget ? formOf(widget) : nullptr;
  if (ControlRecord* r = form ? form->recordOf(widget) : nullptr) {
    form->setName(*r, name);
    widget->setObjectName(toQt(name));
  }
}

void QtTarget::setGeometry(formdef::Window form, formdef::Window w, int mode, int x, int y,
                           int width, int height) {
  QWidget* widget = widgetOf(w);
  FormWindow* f = asForm(form);
  const int mapMode = f ? f->screen().mapMode : 0;
  const bool yUp = mapMode >= 2;
  const std::int64_t cx = toPixels(width, mapMode);
  const std::int64_t cy = std::abs(toPixels(height, mapMode));
  std::int64_t atX = 0, atY = 0;
  switch (mode) {
    case 1: {
      const QPoint now = widget->isWindow() ? widget->frameGeometry().topLeft() : widget->pos();
      atX = now.x();
      atY = now.y();
      break;
    }
    case 2:
    case 3: {
      QRect around;
      if (mode == 3 && widget->parentWidget()) {
        QWidget* p = widget->parentWidget();
        around = widget->isWindow() ? p->frameGeometry() : p->rect();
      } else {
        const QScreen* screen = QGuiApplication::primaryScreen();
        around = screen ? screen->geometry() : QRect(0, 0, 1024, 768);
      }
      const std::int64_t left = around.left(), top = around.top();
      const std::int64_t right = left + around.width(), bottom = top + around.height();
      atX = (left + right) / 2 - cx / 2;
      atY = (top + bottom) / 2 - cy / 2;
      break;
    }
    default: atX = toPixels(x, mapMode); atY = yUp ? -toPixels(y, mapMode) : toPixels(y, mapMode);
  }
  // A negative width or height is an empty window, as Qt's minimum size of 0 makes it.
  const QPoint at(clampedPosition(atX), clampedPosition(atY));
  const QSize size(clampedExtent(cx), clampedExtent(cy));
  if (auto* asWindow = asFormWindow(widget)) {
    asWindow->move(at);
    asWindow->setClientSize(asWindow->clientFor(size));
  } else {
    widget->setGeometry(QRect(at, size));
  }
}

void QtTarget::setDisabled(formdef::Window w, bool disabled) {
  widgetOf(w)->setEnabled(!disabled);
}

void QtTarget::setMenu(formdef::Window /*form*/, const Text& /*name*/) {
  // The program stores no menu definitions: there is no menu bar to attach.
}

void QtTarget::setBitmap(formdef::Window w, const Text& name) {
  if (name.empty()) {
    if (auto* b = qobject_cast<QAbstractButton*>(widgetOf(w))) b->setIcon(QIcon());
    return;
  }
  // The program stores no bitmap resources.
  throw formdef::TargetFailure{toShiftJis("__BITMAP:LoadBitmap失敗"), 0, err::kBitmapNotLoaded};
}

void QtTarget::setCursorId(formdef::Window w, std::int32_t id) {
  widgetOf(w)->setCursor(cursorShape(id));
}

void QtTarget::setCursor(formdef::Window /*w*/, const Text& /*name*/) {
  // No pointer resources are stored; the window keeps its pointer.
}

void QtTarget::setTextColorIndex(formdef::Window w, int index) {
  TextScreen* s = screenOf(widgetOf(w));
  if (!s) return;
  if (index < 8) {
    s->textColorIndex = index;
    chooseTextColour(*s);
    return;
  }
  // A bright index is stored as its dark one with the attribute's brightness set.
  const bool dim = s->attribute == 0 || s->attribute == 1;
  s->textColor = kPaletteFlag | kTextPalette[dim ? index - 8 : index];
  s->textColorIndex = index - 8;
  if (dim) s->attribute = 1;
  if (s->attribute == 4 || s->attribute == 5) s->attribute = 5;
}

void QtTarget::setForeColorIndex(formdef::Window w, int index) {
  if (TextScreen* s = screenOf(widgetOf(w))) {
    s->foreColorIndex = index;
    s->drawColor = kPaletteFlag | kDrawPalette[index & 15];
  }
}

void QtTarget::setBackColorIndex(formdef::Window w, int index) {
  if (TextScreen* s = screenOf(widgetOf(w))) {
    s->backColorIndex = index;
    s->backColor = kPaletteFlag | kDrawPalette[index & 15];
    repaintBackground(widgetOf(w), *s);
  }
}

void QtTarget::setAttribute(formdef::Window w, int attribute) {
  if (TextScreen* s = screenOf(widgetOf(w))) {
    s->attribute = attribute & 0x7FFF;
    chooseTextColour(*s);
  }
}

void QtTarget::setTextBuffer(formdef::Window w, int columns, int rows) {
  if (TextScreen* s = screenOf(widgetOf(w))) {
    s->columns = columns;
    s->rows = rows;
    if (auto* f = asForm(w)) f->setTextScreenFont(s->font);  // recomputes the window around it
  }
}

void QtTarget::setMapMode(formdef::Window w, int mode) {
  if (TextScreen* s = screenOf(widgetOf(w))) s->mapMode = mode;
}

void QtTarget::setRedrawMode(formdef::Window w, int mode) {
  if (TextScreen* s = screenOf(widgetOf(w))) s->redrawMode = mode;
}

void QtTarget::setAxis(formdef::Window w, int axis) {
  if (auto* f = asForm(w)) f->axis = axis;
  if (auto* p = qobject_cast<PictureWindow*>(widgetOf(w))) p->axis = axis;
}

void QtTarget::setControlTextColor(formdef::Window /*form*/, formdef::Window w,
                                   std::uint32_t colour) {
  if (ControlRecord* r = recordOf(w)) {
    r->textColor = colour;
    coloursChanged(*r);
  }
}

void QtTarget::setControlBackColor(formdef::Window /*form*/, formdef::Window w,
                                   std::uint32_t colour) {
  if (ControlRecord* r = recordOf(w)) {
    r->backColor = colour;
    coloursChanged(*r);
  }
}

void QtTarget::setScrollRange(formdef::Window /*form*/, formdef::Window w, int lowest,
                              int highest) {
  if (auto* b = qobject_cast<QScrollBar*>(widgetOf(w))) {
    const int at = b->value();
    b->setRange(lowest, highest);
    b->setValue(at);
  }
}

void QtTarget::setScrollStep(formdef::Window /*form*/, formdef::Window w, int small, int large) {
  if (auto* b = qobject_cast<QScrollBar*>(widgetOf(w))) {
    b->setSingleStep(small);
    b->setPageStep(large);
  }
}

void QtTarget::setTimer(formdef::Window w, int on, std::int32_t interval) {
  if (auto* t = qobject_cast<HiddenWindow*>(widgetOf(w))) {
    if (on && interval)
      t->timer().start(interval);
    else
      t->timer().stop();
  }
}

// A bitmap button is a push button here: the style, frames and drawing interval of its
// pictures have nothing to show, and nothing keeps them.
void QtTarget::setButtonStyle(formdef::Window, formdef::Window, std::int32_t) {}

void QtTarget::setButtonFrame(formdef::Window, formdef::Window, int, int) {}

void QtTarget::setFrameSize(formdef::Window, formdef::Window, int, int) {}

void QtTarget::setDrawInterval(formdef::Window, formdef::Window, int) {}

void QtTarget::setButtonState(formdef::Window, formdef::Window w, int state) {
  if (auto* b = qobject_cast<QAbstractButton*>(widgetOf(w)); b && b->isCheckable())
    b->setChecked(state != 0);
}

void QtTarget::setTooltip(formdef::Window w, const Text& text) {
  widgetOf(w)->setToolTip(toQt(uptoZero(text)));
}

void QtTarget::addCopyMenu(formdef::Window form) {
  if (auto* f = asForm(form)) f->setCopyMenu(true);
}

void QtTarget::changeFont(formdef::Window w, int type, const formdef::FontChange& change) {
  QWidget* widget = widgetOf(w);
  // Only forms and picture windows have a text screen; a control needs no search for one.
  if (TextScreen* s = formdef::types::kTextScreen.has(type) ? screenOf(widget) : nullptr) {
    // The form's font is its text screen's: the controls keep the system font they start from.
    QFont font = s->font;
    applyFontChange(font, type, s->mapMode, change);
    if (auto* f = asFormWindow(widget)) {
      if (collecting_ == 0) return f->setTextScreenFont(font);
      // The cell is measured once, when the form is ended.
      s->font = font;
      collectedFor(f).font = font;
    } else {
      s->font = font;
      const QFontMetrics fm(font);
      s->cell = QSize(fm.horizontalAdvance(QChar('.')), fm.height());
      widget->setFont(font);
    }
    return;
  }
  // A size change sets the pixel height asked for: the pitch the font is then fitted to.
  const bool sized = change.part == formdef::FontPart::kSize;
  if (collecting_ == 0) {
    ControlRecord* r = recordOf(w);
    QFont font = widget->font();
    applyFontChange(font, type, 0, change);
    if (r && sized) r->fontPitch = font.pixelSize();
    widget->setFont(atPitch(r, font));
    return;
  }
  Collected& c = collectedFor(widget);
  if (!c.font) c.font = widget->font();
  applyFontChange(*c.font, type, 0, change);
  if (sized) c.pitch = c.font->pixelSize();
}

void QtTarget::setLimitText(formdef::Window w, std::int32_t limit) {
  // 0 lifts the limit to the most a field can hold.
  const std::int64_t bytes = limit <= 0 ? 0x7FFFFFFE : limit;
  if (LimitedField* f = asLimitedField(widgetOf(w))) f->setByteLimit(bytes);
}

void QtTarget::addListItem(formdef::Window w, const Text& item) {
  addItem(widgetOf(w), item);
}

void QtTarget::setValue(formdef::Window w, int type, std::int32_t value) {
  QWidget* widget = widgetOf(w);
  // The type names the widget's kind: the casts that would fail are not tried.
  if (formdef::types::kScrollBars.has(type)) {
    if (auto* s = qobject_cast<QScrollBar*>(widget)) s->setValue(value);
  } else if (auto* c = type == formdef::kCheckBox ? qobject_cast<QCheckBox*>(widget) : nullptr) {
    c->setCheckState(value == 2 && c->isTristate() ? Qt::PartiallyChecked
                     : value                       ? Qt::Checked
                                                   : Qt::Unchecked);
  } else if (auto* b = qobject_cast<QAbstractButton*>(widget)) {
    if (b->isCheckable())
      b->setChecked(value == 1 || (value != 0 && !qobject_cast<QRadioButton*>(b)));
  }
}

void QtTarget::setImeMode(formdef::Window w, int /*type*/, int mode) {
  QWidget* widget = widgetOf(w);
  // Mode 0 gives the window back the input method it had; 3 takes it away; the others leave
  // it on with the nearest conversion hint Qt knows.
  widget->setAttribute(Qt::WA_InputMethodEnabled, mode != 3);
  Qt::InputMethodHints hints = Qt::ImhNone;
  switch (mode) {
    case 2: hints = Qt::ImhPreferLatin; break;
    // 4 to 6 (hiragana, katakana, half-width katakana) have no hint of their own.
    case 7: hints = Qt::ImhPreferLatin; break;
    case 8: hints = Qt::ImhLatinOnly; break;
    default: break;
  }
  widget->setInputMethodHints(hints);
}

void QtTarget::openEventGroup(formdef::Window form, formdef::Window w) {
  FormWindow* f = asForm(form);
  ControlRecord* r = recordOf(w);
  if (f && r) f->openEventGroup(r->type, r->id);
}

void QtTarget::bindEvent(formdef::Window form, formdef::Window w, int event,
                         const Text& handlerName, formdef::ResolvedHandler handler) {
  FormWindow* f = asForm(form);
  ControlRecord* r = recordOf(w);
  if (!f || !r) return;
  for (auto g = f->events().rbegin(); g != f->events().rend(); ++g) {
    if (g->type != r->type || g->controlId != r->id) continue;
    g->entries.push_back({event, reinterpret_cast<Handler>(handler), handlerName});
    return;
  }
}

void QtTarget::raiseStart(formdef::Window form) {
  if (FormWindow* f = asForm(form))
    if (Handler h = f->handlerFor(f->self(), kEventStart)) State::get().queue(h, f);
}

void QtTarget::applySizeRule(formdef::Window form) {
  if (FormWindow* f = asForm(form)) f->applySizeRule();
}

QtTarget::Collected& QtTarget::earlierCollectedFor(QWidget* w) {
  for (auto c = collected_.rbegin(); c != collected_.rend(); ++c)
    if (c->window == w) return *c;
  collected_.push_back({w, std::nullopt, false});
  return collected_.back();
}

void QtTarget::apply(const Collected& c) {
  QWidget* w = c.window;
  if (!w) return;
  auto* form = asFormWindow(w);
  ControlRecord* r = c.colours || (c.font && !form) ? recordOf(w) : nullptr;
  if (c.colours && r) applyColours(*r);
  if (!c.font) return;
  if (form) return form->setTextScreenFont(*c.font);
  if (r && c.pitch > 0) r->fontPitch = c.pitch;
  w->setFont(atPitch(r, *c.font));
}

void QtTarget::coloursChanged(ControlRecord& r) {
  if (collecting_ == 0) return applyColours(r);
  collectedFor(r.window).colours = true;
}

void QtTarget::endObject(formdef::Window w) {
  for (auto c = collected_.rbegin(); c != collected_.rend(); ++c) {
    if (c->window != widgetOf(w)) continue;
    const Collected done = std::move(*c);
    collected_.erase(std::next(c).base());
    apply(done);
    return;
  }
}

void QtTarget::endCollecting() {
  if (--collecting_ > 0) return;
  std::vector<Collected> left;
  left.swap(collected_);
  for (const Collected& c : left) apply(c);
  // Its room serves the next collection.
  left.clear();
  if (collected_.empty()) collected_.swap(left);
}

}  // namespace suchi::rt::detail
