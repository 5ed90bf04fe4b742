// The player's commands on Qt widgets: control IDs, colours, text screens, fonts, the size
// rule, window types, edit fields and their byte limit.
#include <QCheckBox>
#include <QClipboard>
#include <QFontInfo>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <cmath>
#include <limits>

#include "formdef/player.h"
#include "runtime/fonts.h"
#include "runtime/qtext.h"
#include "runtime/window_types.h"
#include "tests/formdef/script_builder.h"
#include "tests/runtime/support.h"

namespace suchi::rt::test {
namespace {

using formdef::FontChange;
using formdef::FontPart;

// Adds nothing to the shared fixture but the name its tests are grouped under. The tests send
// commands through target() to forms from makeForm and then look at the records and the live
// widgets.
class Target : public RuntimeTest {};

// Japanese text as an input method commits it.
void commit(QWidget* w, const QString& text) {
  // The whole string arrives in one event, unlike the single keys of type() below, so a field with
  // a byte limit has to cut inside the string instead of refusing a key.
  QInputMethodEvent e;
  e.setCommitString(text);
  QCoreApplication::sendEvent(w, &e);
}

// Typed characters, one key event each.
void type(QWidget* w, const QString& text) {
  for (QChar c : text) {
    // The key code is 0 because the widgets take the character from the event's text. That lets
    // Japanese characters be typed as if each had a key.
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
    QCoreApplication::sendEvent(w, &release);
  }
}

// Each command changes one part of a font. Callers that change a face fill in face and charset
// themselves, and keep the converted name in a local variable until changeFont has returned.
FontChange change(FontPart part, int value = 0) {
  FontChange c;
  c.part = part;
  c.value = value;
  return c;
}

TEST_F(Target, ControlIdsAreTheLowestUnusedFromTheTypesBase) {
  detail::FormWindow* f = makeForm();
  QWidget* b1 = addControl(f, formdef::kPushButton, 0x50810000, "B1");
  QWidget* b2 = addControl(f, formdef::kPushButton, 0x50810000, "B2");
  QWidget* r1 = addControl(f, formdef::kOptionButton, 0x50010009, "R1");
  QWidget* e1 = addControl(f, formdef::kEditField, 0x50810180, "E1");
  QWidget* t1 = addControl(f, formdef::kPrinter, 0x50000000, "P1");
  EXPECT_EQ(f->self().id, 0);
  EXPECT_EQ(f->self().type, formdef::kForm);
  // The first push button takes the base 512 and the second the next free number, 513. Each type
  // counts from its own base, so the option button starts at 768 although two controls came before
  // it.
  EXPECT_EQ(detail::recordOf(b1)->id, 512);
  EXPECT_EQ(detail::recordOf(b2)->id, 513);
  EXPECT_EQ(detail::recordOf(r1)->id, 768);
  EXPECT_EQ(detail::recordOf(e1)->id, 1536);
  EXPECT_EQ(detail::recordOf(t1)->id, 4352);
  // Records stay in creation order, the form first.
  const auto& c = f->controls();
  // The form's own record and five controls.
  ASSERT_EQ(c.size(), 6u);
  EXPECT_EQ(c[1].name(), "B1");
  EXPECT_EQ(c[5].name(), "P1");
}

TEST_F(Target, ControlsDefinedEarlierLieOnTop) {
  detail::FormWindow* f = makeForm();
  QWidget* first = addControl(f, formdef::kPushButton, 0x50810000, "B1", "first");
  QWidget* second = addControl(f, formdef::kStaticText, 0x50000000, "T1", "second");
  QWidget* third = addControl(f, formdef::kGroupFrame, 0x50000007, "G1", "third");
  target().setGeometry(f, first, 0, 10, 10, 50, 20);
  target().setGeometry(f, second, 0, 20, 15, 50, 20);
  target().setGeometry(f, third, 0, 0, 0, 200, 200);
  f->show();
  // The point (30, 20) lies in all three controls and must give the first. Qt puts later children
  // on top by default, so without the runtime's own stacking the group frame would be found here.
  EXPECT_EQ(f->childAt(30, 20), first);
  // The first control ends at x = 59, so (65, 30) lies in the second and third only, and the
  // earlier of these wins.
  EXPECT_EQ(f->childAt(65, 30), second);
  EXPECT_EQ(f->childAt(150, 150), third);
}

// The player refuses an unknown type before the runtime sees it; every type it lets through
// has its factory.
TEST_F(Target, UnknownWindowTypesAreReported) {
  // The message prints the type as an unsigned 32-bit number in lower case hexadecimal: 19 becomes
  // 13 and -1 becomes ffffffff.
  for (const auto& [type, hex] : {std::pair{1, "1"}, {2, "2"}, {19, "13"}, {-1, "ffffffff"}}) {
    const auto bytes = formdef::testing::Bytes().control(type).close().b;
    // The recorder keeps its boxes through all the cases, so each case checks that exactly one was
    // added.
    const std::size_t before = boxes.boxes.size();
    EXPECT_EQ(formdef::play(bytes, target(), nullptr, 1).error, 1014) << type;
    ASSERT_EQ(boxes.boxes.size(), before + 1) << type;
    EXPECT_EQ(boxes.boxes.back().text, sj("__CREATE3:無効なウィンドウタイプ ") + hex) << type;
    detail::destroyAllForms();
  }
  // Compared in both directions: a type the player lets through must have a factory, and a type it
  // refuses must have none. A new control type therefore has to be added in both places.
  for (int type = 0; type < 32; ++type)
    EXPECT_EQ(detail::windowFactory(type) != nullptr, formdef::types::kControls.has(type)) << type;
}

TEST_F(Target, ControlsStartBlackOnWhiteAndDrawTheirColours) {
  detail::FormWindow* f = makeForm();
  QWidget* l = addControl(f, formdef::kStaticText, 0x50000000, "T1", "■■■■");
  const detail::ControlRecord* r = detail::recordOf(l);
  // The record pointer is taken once and read again after the commands, which change the record in
  // place. A colour set by a command is stored as given, without the 0x02 in the high byte.
  EXPECT_EQ(r->textColor, 0x02000000u);
  EXPECT_EQ(r->backColor, 0x02FFFFFFu);
  // The lowest byte is red, so 0x0000FF must come out as QColor(255, 0, 0).
  target().setControlTextColor(f, l, 0x0000FF);
  target().setControlBackColor(f, l, 0xFFFFFF);
  EXPECT_EQ(r->textColor, 0x0000FFu);
  EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(255, 0, 0));
  l->setGeometry(0, 0, 80, 30);
  f->show();
  const QImage image = l->grab().toImage();
  // The bottom right corner lies beyond the text and shows the bare background.
  EXPECT_EQ(image.pixelColor(image.width() - 1, image.height() - 1), QColor(255, 255, 255));
  // The text is made of filled squares, so some pixels have the pure text colour even where the
  // edges of the glyphs are smoothed. The search stops at the first one.
  bool red = false;
  for (int y = 0; y < image.height() && !red; ++y)
    for (int x = 0; x < image.width() && !red; ++x)
      red = image.pixelColor(x, y) == QColor(255, 0, 0);
  EXPECT_TRUE(red) << "red on white";
  // Blue, as the definitions give it: 0xFF0000 is blue.
  target().setControlTextColor(f, l, 0xFF0000);
  EXPECT_EQ(l->palette().color(QPalette::WindowText), QColor(0, 0, 255));
  // A thin border is black whatever the text colour.
  for (auto [type, style] :
       {std::pair{formdef::kStaticText, 0x50800002u}, std::pair{formdef::kEditField, 0x50810184u},
        std::pair{formdef::kListBox, 0x50A10101u}}) {
    QWidget* w = addControl(f, type, style, "BORDERED");
    target().setControlTextColor(f, w, 0xFF0000);
    w->setGeometry(100, 100, 40, 40);
    const QImage framed = w->grab().toImage();
    // The middle of the left edge, and below it the middle of the top edge. Had the border
    // followed the text colour, both pixels would be blue.
    EXPECT_EQ(framed.pixelColor(0, 20), QColor(0, 0, 0)) << type;
    EXPECT_EQ(framed.pixelColor(20, 0), QColor(0, 0, 0)) << type;
  }
}

TEST_F(Target, TheTextScreenStartsAsTheRuntimeSetsItUp) {
  detail::FormWindow* f = makeForm();
  // A reference, so the checks further down see what each command has changed.
  detail::TextScreen& s = f->screen();
  EXPECT_EQ(s.columns, 80);
  EXPECT_EQ(s.rows, 24);
  EXPECT_EQ(s.textColorIndex, 7);
  EXPECT_EQ(s.backColorIndex, 0);
  EXPECT_EQ(s.foreColorIndex, 15);
  EXPECT_EQ(s.attribute, 4);
  EXPECT_EQ(s.mapMode, 0);
  EXPECT_EQ(s.redrawMode, 1);
  EXPECT_EQ(s.textColor, 0x02FFFFFFu) << "white text";
  EXPECT_EQ(s.backColor, 0x02000000u) << "on black";
  EXPECT_EQ(f->axis, 0);
  // The four definitions' colour commands: black text and drawing on white.
  target().setTextColorIndex(f, 0);
  target().setForeColorIndex(f, 0);
  target().setBackColorIndex(f, 15);
  EXPECT_EQ(s.textColor, 0x02000000u);
  EXPECT_EQ(s.drawColor, 0x02000000u);
  EXPECT_EQ(s.backColor, 0x02FFFFFFu);
  EXPECT_EQ(f->palette().color(QPalette::Window), QColor(255, 255, 255));
  // A bright index is stored as the dark one, with the attribute made bright.
  target().setTextColorIndex(f, 12);
  EXPECT_EQ(s.textColorIndex, 4);
  EXPECT_EQ(s.attribute, 5);
  EXPECT_EQ(s.textColor, 0x0200FF00u) << "green";
  // Starting from attribute 0, index 10 (8 + 2) must give 1, as 4 became 5 above: only the lowest
  // bit is set and the rest of the attribute is kept.
  target().setAttribute(f, 0);
  target().setTextColorIndex(f, 10);
  EXPECT_EQ(s.textColor, 0x02000080u) << "entry 2 of the text palette, dark red";
  EXPECT_EQ(s.attribute, 1);
}

TEST_F(Target, FontsByFaceAndHeight) {
  const double dpi = QGuiApplication::primaryScreen()->logicalDotsPerInchY();
  // 768 lines over 240 mm at 96 dpi: 3.2 pixels per millimetre.
  for (int points : {12, 19, 23})
    EXPECT_EQ(detail::pointsToPixels(points), std::lround(points * 254.0 * (dpi / 30.0) / 720.0));
  // The fixed numbers hold at 96 dpi alone. On a screen of another density the formula above is
  // the only check.
  if (dpi == 96.0) {
    EXPECT_EQ(detail::pointsToPixels(12), 14);
    EXPECT_EQ(detail::pointsToPixels(19), 21);
    EXPECT_EQ(detail::pointsToPixels(23), 26);
  }
  detail::FormWindow* f = makeForm();
  QWidget* l = addControl(f, formdef::kStaticText, 0x50000000, "T1", "数値計算");
  // Size, slant and face come as separate commands, and each must keep what the earlier ones set.
  // The size comes before the face here, so the height has to be fitted again once the face is
  // known.
  target().changeFont(l, 8, change(FontPart::kSize, 23));
  target().changeFont(l, 8, change(FontPart::kItalic, 1));
  FontChange face = change(FontPart::kFaceAndCharset);
  const Text faceName = sj("ＭＳ Ｐゴシック");
  face.face = faceName;
  face.charset = 1;
  target().changeFont(l, 8, face);
  // The face's lines fit the pitch of the height asked for.
  EXPECT_LE(QFontMetricsF(l->font()).height(), detail::pointsToPixels(23) + 0.02);
  // Font sizes are whole pixels, so the lines may fall short of the pitch, but by less than 1.5
  // pixels.
  EXPECT_GT(QFontMetricsF(l->font()).height(), detail::pointsToPixels(23) - 1.5);
  EXPECT_TRUE(l->font().italic());
  EXPECT_FALSE(l->font().underline());
  // Heights no screen shows are given as asked, without measuring; the least is a pixel.
  EXPECT_EQ(detail::fittedToPitch(l->font(), 30000).pixelSize(), 30000);
  EXPECT_EQ(detail::fittedToPitch(l->font(), 0).pixelSize(), 1);
  EXPECT_EQ(QFontInfo(l->font()).family(), QStringLiteral("IPAPGothic"));
  target().changeFont(l, 8, change(FontPart::kBold, 1));
  target().changeFont(l, 8, change(FontPart::kUnderline, 1));
  target().changeFont(l, 8, change(FontPart::kStrikeOut, 1));
  EXPECT_EQ(l->font().weight(), QFont::Bold);
  EXPECT_TRUE(l->font().underline());
  EXPECT_TRUE(l->font().strikeOut());

  // The form's size is in pixels in text mode, and its font is its text screen's alone.
  target().changeFont(f, 0, change(FontPart::kSize, 18));
  FontChange fixed = change(FontPart::kFaceAndCharset);
  const Text fixedName = sj("FixedSys");
  fixed.face = fixedName;
  fixed.charset = 128;
  target().changeFont(f, 0, fixed);
  EXPECT_EQ(f->screen().font.pixelSize(), 18);
  const QFontMetrics fm(f->screen().font);
  // A full stop and a W of equal width can only be expected of a fixed-pitch face. The text screen
  // needs one, because its cell is the width of a single character.
  EXPECT_EQ(fm.horizontalAdvance('.'), fm.horizontalAdvance('W'))
      << "a fixed-pitch face: " << QFontInfo(f->screen().font).family().toStdString();
  EXPECT_EQ(f->screen().cell, QSize(fm.horizontalAdvance('.'), fm.height()));
  // Created after the form's font was set, because a Qt child would normally inherit the font of
  // its parent at this point.
  QWidget* other = addControl(f, formdef::kPushButton, 0x50810000, "B1", "x");
  EXPECT_NE(other->font().pixelSize(), 18) << "a control does not take the form's font";
}

// Each control names its face again; a different face, or the first one again, is the one
// taken.
TEST_F(Target, FaceCommandsOneAfterAnotherGiveEachItsFace) {
  detail::FormWindow* f = makeForm();
  // The order matters: a repeat, a change, a return to the first face and then a near relative of
  // it. A remembered face that was reused without comparing names would fail at one of these
  // steps.
  const char* faces[] = {"ＭＳ Ｐゴシック", "ＭＳ Ｐゴシック", "FixedSys",
                         "ＭＳ Ｐゴシック", "ＭＳ ゴシック",   "",
                         "FixedSys"};
  for (const char* name : faces) {
    QWidget* l = addControl(f, formdef::kStaticText, 0x50000000, "T", "x");
    FontChange face = change(FontPart::kFace);
    const Text faceName = sj(name);
    face.face = faceName;
    target().changeFont(l, 8, face);
    EXPECT_EQ(l->font().families(), QStringList{QString::fromUtf8(name)}) << name;
  }
}

// The faces the screens name come as shared literals; any other text, a near one included,
// is converted as every text is.
TEST(Fonts, FaceNamesConvertAsAnyText) {
  for (const char* name : {"ＭＳ Ｐゴシック", "ＭＳ ゴシック", "FixedSys"}) {
    QString family = detail::faceName(sj(name));
    EXPECT_EQ(family, QString::fromUtf8(name)) << name;
    // A QString over a literal has no header of its own, so a null pointer here proves that
    // nothing was allocated for the name.
    EXPECT_EQ(family.data_ptr().d_ptr(), nullptr) << name << " has no string of its own";
  }
  // A trailing blank, a missing last character and a different case must not be taken for one of
  // the known names, so the comparison has to be exact.
  for (const char* name :
       {"ＭＳ Ｐゴシック ", "ＭＳ Ｐゴシッ", "ＭＳ 明朝", "fixedsys", "FixedSy", ""})
    EXPECT_EQ(detail::faceName(sj(name)), detail::toQt(sj(name))) << name;
}

TEST_F(Target, TheSizeRuleAtTheEndOfAFormsBlock) {
  struct Case {
    int width, height;
    bool shrinks;
  };
  // The last case is too large in width alone, yet its height of 100 is replaced by the limit's as
  // well.
  for (const Case& c : {Case{648, 459, false}, Case{4000, 4000, true}, Case{4000, 100, true}}) {
    detail::FormWindow* f = makeForm();
    target().setGeometry(f, f, 0, 10, 10, c.width, c.height);
    const QSize limit = f->textScreenOuterSize();
    target().applySizeRule(f);
    const QSize outer = f->outerSize();
    if (c.shrinks)
      EXPECT_EQ(outer, limit) << "a form too large in either way takes the text screen's window";
    else
      EXPECT_EQ(outer, QSize(c.width, c.height));
    // The user cannot drag the form larger than that window.
    EXPECT_EQ(f->maximumSize(), f->clientFor(limit));
    // Each case builds a form of the same name, so the last one is removed first.
    detail::destroyAllForms();
  }
}

TEST_F(Target, PositionModes) {
  detail::FormWindow* f = makeForm();
  const QRect screen = QGuiApplication::primaryScreen()->geometry();
  // Mode 2 centres the window on the screen and does not use the 0, 0 as a position. The 324 and
  // 229 below are 648 / 2 and 459 / 2, halved as integers.
  target().setGeometry(f, f, 2, 0, 0, 648, 459);
  EXPECT_EQ(f->pos(), QPoint((screen.left() + screen.left() + screen.width()) / 2 - 324,
                             (screen.top() + screen.top() + screen.height()) / 2 - 229));
  QWidget* b = addControl(f, formdef::kPushButton, 0x50810000, "B1");
  target().setGeometry(f, b, 0, 399, 357, 84, 28);
  EXPECT_EQ(b->geometry(), QRect(399, 357, 84, 28));
  // Mode 1 changes the size only: the control stays at 399, 357 although 0, 0 is passed.
  target().setGeometry(f, b, 1, 0, 0, 10, 10);
  EXPECT_EQ(b->geometry(), QRect(399, 357, 10, 10));
}

// int32 positions and sizes whose sums pass the range of int: the window takes the nearest
// geometry that Qt can hold (sizes 0 to QWIDGETSIZE_MAX, positions within the same bound).
TEST_F(Target, GeometryBeyondTheRangeOfIntIsClamped) {
  constexpr int kMax = QWIDGETSIZE_MAX;
  constexpr int kLow = std::numeric_limits<std::int32_t>::min();
  constexpr int kHigh = std::numeric_limits<std::int32_t>::max();
  struct Case {
    int mode, x, y, width, height;
    QRect control;
  };
  // A negative width becomes 0, but a negative height counts by its magnitude: -7 by -8 gives 0 by
  // 8. The magnitude of the lowest int32 does not fit an int, so it has to be worked out in a
  // wider type before it is clamped.
  const Case cases[] = {
      {0, 2000000000, 0, 2000000000, 10, QRect(kMax, 0, kMax, 10)},
      {0, kLow, kLow, kLow, kLow, QRect(-kMax, -kMax, 0, kMax)},
      {0, kHigh, kHigh, kHigh, kHigh, QRect(kMax, kMax, kMax, kMax)},
      {0, 5, 6, -7, -8, QRect(5, 6, 0, 8)},
      // Centred in the form's client area: x = client width / 2 - width / 2, clamped.
      {3, 0, 0, kHigh, 10, QRect(-kMax, 0, kMax, 10)},
      {3, 0, 0, kLow, 10, QRect(kMax, 0, 0, 10)},
  };
  for (const Case& c : cases) {
    detail::FormWindow* f = makeForm();
    QWidget* b = addControl(f, formdef::kPushButton, 0x50810000, "B1");
    // Read from the live form, as the client area depends on the window's frame.
    const QSize client = f->size();
    target().setGeometry(f, b, c.mode, c.x, c.y, c.width, c.height);
    QRect expected = c.control;
    // The table cannot know the client height, so the top edge of a centred control is filled in
    // here. Its left edge in the table comes from the width asked for, not the clamped one, which
    // would still leave it in range.
    if (c.mode == 3) expected.moveTop(client.height() / 2 - c.height / 2);
    EXPECT_EQ(b->geometry(), expected) << c.mode << " " << c.x << " " << c.width;
    // A form is centred with mode 2 where a control uses 3. Only the bounds are checked, since the
    // exact place depends on the screen.
    target().setGeometry(f, f, c.mode == 3 ? 2 : 0, c.x, c.y, c.width, c.height);
    EXPECT_LE(std::abs(f->pos().x()), kMax);
    EXPECT_LE(std::abs(f->pos().y()), kMax);
    EXPECT_LE(f->width(), kMax);
    EXPECT_LE(f->height(), kMax);
    detail::destroyAllForms();
  }
}

TEST_F(Target, RuntimeWindowsAndNeverVisibleOnes) {
  detail::FormWindow* f = makeForm();
  QWidget* picture = addControl(f, formdef::kPictureWindow, 0x50000000, "P1");
  QWidget* items = addControl(f, formdef::kItemWindow, 0x50000000, "I1");
  QWidget* bitmap = addControl(f, formdef::kBitmapButton, 0x50010000, "B1");
  QWidget* timer = addControl(f, formdef::kTimer, 0x50000000, "TM1");
  QWidget* media = addControl(f, formdef::kMediaWindow, 0x50000000, "M1");
  QWidget* printer = addControl(f, formdef::kPrinter, 0x50000000, "PR1");
  f->show();
  for (QWidget* w : {picture, items, bitmap}) EXPECT_TRUE(w->isVisible());
  for (QWidget* w : {timer, media, printer}) {
    // Asked to show, in a form that is itself visible, these three must stay hidden.
    setVisible(refOf(w), -1);
    EXPECT_FALSE(w->isVisible());
  }
  // The 1 starts the timer and the 0 further down stops it, with the same interval passed both
  // times.
  target().setTimer(timer, 1, 100);
  EXPECT_TRUE(static_cast<detail::HiddenWindow*>(timer)->timer().isActive());
  target().setTimer(timer, 0, 100);
  EXPECT_FALSE(static_cast<detail::HiddenWindow*>(timer)->timer().isActive());
  target().setValue(bitmap, 15, 1);
  EXPECT_TRUE(qobject_cast<QPushButton*>(bitmap)->isChecked());
  QWidget* bar = addControl(f, formdef::kVerticalScrollBar, 0x50000000, "S1");
  // The range goes first because a QScrollBar clamps its value to the range it has at that moment.
  target().setScrollRange(f, bar, 0, 50);
  target().setValue(bar, 11, 20);
  EXPECT_EQ(qobject_cast<QScrollBar*>(bar)->value(), 20);
  EXPECT_EQ(qobject_cast<QScrollBar*>(bar)->orientation(), Qt::Vertical);
}

// __VALUE3 on each kind of button: a three-state check box takes 2 as its third state and a
// two-state one as on; an option button is on at 1 alone; a bitmap button at any value but 0.
TEST_F(Target, ValuesByButtonKind) {
  detail::FormWindow* f = makeForm();
  struct Case {
    formdef::WindowType type;
    std::uint32_t style;
    std::int32_t value;
    Qt::CheckState state;
  };
  // The same value 2 gives a different state by style: the style ending in 5 makes a three-state
  // box and the one ending in 2 a box with two states.
  const Case cases[] = {
      {formdef::kCheckBox, 0x50010005, 2, Qt::PartiallyChecked},
      {formdef::kCheckBox, 0x50010005, 1, Qt::Checked},
      {formdef::kCheckBox, 0x50010002, 2, Qt::Checked},
      {formdef::kCheckBox, 0x50010002, 0, Qt::Unchecked},
      {formdef::kOptionButton, 0x50010009, 1, Qt::Checked},
      {formdef::kOptionButton, 0x50010009, 2, Qt::Unchecked},
      {formdef::kBitmapButton, 0x50010000, 2, Qt::Checked},
      {formdef::kBitmapButton, 0x50010000, 0, Qt::Unchecked},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "V" + std::to_string(++n);
    auto* b = qobject_cast<QAbstractButton*>(addControl(f, c.type, c.style, name.c_str()));
    ASSERT_NE(b, nullptr) << name;
    target().setValue(b, c.type, c.value);
    auto* box = qobject_cast<QCheckBox*>(b);
    // isChecked() cannot tell the third state from on, so a check box is asked for its
    // checkState() and the other buttons are mapped to on or off.
    const Qt::CheckState state = box              ? box->checkState()
                                 : b->isChecked() ? Qt::Checked
                                                  : Qt::Unchecked;
    EXPECT_EQ(state, c.state) << name << ": type " << c.type << ", value " << c.value;
  }
}

TEST_F(Target, StaticTextStyles) {
  detail::FormWindow* f = makeForm();
  struct Case {
    std::uint32_t style;
    Qt::Alignment align;
    bool wraps;
    bool border;
  };
  // The last digit of the style chooses the layout: 0 left, 1 centred, 2 right, and C left without
  // wrapping. The bit 0x00800000 adds the border and leaves the alignment alone.
  const Case cases[] = {
      {0x50000000, Qt::AlignLeft, true, false},  {0x50000001, Qt::AlignHCenter, true, false},
      {0x50800000, Qt::AlignLeft, true, true},   {0x50800002, Qt::AlignRight, true, true},
      {0x5000000C, Qt::AlignLeft, false, false},
  };
  for (const Case& c : cases) {
    auto* l = qobject_cast<QLabel*>(addControl(f, formdef::kStaticText, c.style, "T"));
    EXPECT_EQ(l->alignment(), c.align | Qt::AlignTop) << std::hex << c.style;
    EXPECT_EQ(l->wordWrap(), c.wraps) << std::hex << c.style;
    EXPECT_EQ(static_cast<detail::StaticText*>(l)->hasBorder(), c.border) << std::hex << c.style;
    EXPECT_EQ(l->focusPolicy(), Qt::NoFocus);
  }
}

TEST_F(Target, ButtonsAndOptionsAreNamedForAssistiveTechnology) {
  detail::FormWindow* f = makeForm();
  QWidget* b = addControl(f, formdef::kPushButton, 0x50810000, "B1", "計算結果の確認");
  QWidget* r = addControl(f, formdef::kOptionButton, 0x50010009, "R1", "&Both && more");
  EXPECT_EQ(b->accessibleName(), QStringLiteral("計算結果の確認"));
  // A single & marks the shortcut letter and is dropped from the spoken name, while && stands for
  // one real &.
  EXPECT_EQ(r->accessibleName(), QStringLiteral("Both & more"));
}

// A coefficient field: 63 x 140 pixels, no scroll bars, hard lines at a pitch of 14 pixels.
TEST_F(Target, TenLinesTypedIntoAFieldKeepTheCursorInView) {
  detail::FormWindow* f = makeForm();
  QWidget* w = addControl(f, formdef::kEditField, 0x50810184, "EDIT27");
  target().setGeometry(f, w, 0, 63, 126, 63, 140);
  target().changeFont(w, 7, change(FontPart::kSize, 12));
  f->show();
  auto* e = qobject_cast<QPlainTextEdit*>(w);
  e->setFocus();
  for (int i = 1; i <= 10; ++i) {
    QTest::keyClicks(e, QString::number(i * 1111));
    // No Return after the tenth line, as an eleventh would not fit into 140 pixels and the field
    // would scroll.
    if (i < 10) QTest::keyClick(e, Qt::Key_Return);
    // The cursor's line stands where it was typed, its baseline inside the field.
    const QRect c = e->cursorRect();
    // After Return the cursor is already on the next line, so after line i its top is at i * 14.
    // The tenth line has no Return and stays at 9 * 14 = 126, which holds only if the field has
    // not scrolled.
    EXPECT_EQ(c.top(), std::min(i, 9) * 14) << "line " << i;
    EXPECT_LE(c.top() + QFontMetricsF(e->font()).ascent(), e->viewport()->height()) << "line " << i;
  }
  EXPECT_FALSE(e->verticalScrollBar()->isVisible());
  EXPECT_FALSE(e->horizontalScrollBar()->isVisible());
  EXPECT_EQ(LINETEXT(refOf(w), 10), "11110") << "a long line is not wrapped";
  EXPECT_EQ(LINETEXT(refOf(w), 1), "1111");
  // Nine lines of 4 digits, one of 5, and nine line breaks of two bytes: 36 + 5 + 18 = 59.
  EXPECT_EQ(CONTROLTEXT(f->self().ref, "EDIT27").size(), 9u * 4 + 5 + 9 * 2);
  // With the vertical scroll bar style the bar is there.
  auto* withBar =
      qobject_cast<QPlainTextEdit*>(addControl(f, formdef::kEditField, 0x50B10184, "EDIT38"));
  // This style differs from the one above by the bits 0x00300000. The vertical bar is then always
  // shown, the horizontal one only when a line is too long.
  EXPECT_EQ(withBar->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
  EXPECT_EQ(withBar->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
}

TEST_F(Target, TheTextLimitCountsShiftJisBytes) {
  detail::FormWindow* f = makeForm();
  QWidget* line = addControl(f, formdef::kEditField, 0x50810180, "E1");
  QWidget* text = addControl(f, formdef::kEditField, 0x50810184, "E2");
  f->show();
  const Ref form = f->self().ref;
  // Five is odd on purpose for the two-byte characters below: after two of them one byte is left,
  // and the third must be refused whole rather than split.
  target().setLimitText(line, 5);
  QTest::keyClicks(line, "abcdefg");
  EXPECT_EQ(CONTROLTEXT(form, "E1"), "abcde");
  SETTEXT(refOf(line), "");
  type(line, QStringLiteral("あいう"));
  EXPECT_EQ(CONTROLTEXT(form, "E1"), sj("あい"));
  SETTEXT(refOf(line), "");
  // Eight bytes in one commit. The first two characters are kept and the rest is dropped, so a
  // commit that is too long is cut, not refused.
  commit(line, QStringLiteral("数値計算"));
  EXPECT_EQ(CONTROLTEXT(form, "E1"), sj("数値"));
  // Pasted text is cut to what fits; the program's own text is not limited.
  SETTEXT(refOf(line), "12");
  QGuiApplication::clipboard()->setText(QStringLiteral("3456789"));
  // Puts the cursor behind the 12, so that the paste appends. Three bytes are left, and 345 of the
  // pasted text goes in.
  QTest::keyClick(line, Qt::Key_End);
  QTest::keyClick(line, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(CONTROLTEXT(form, "E1"), "12345");
  SETTEXT(refOf(line), "1234567890");
  EXPECT_EQ(CONTROLTEXT(form, "E1"), "1234567890");

  // A line break takes two bytes.
  target().setLimitText(text, 5);
  QTest::keyClicks(text, "a");
  QTest::keyClick(text, Qt::Key_Return);
  QTest::keyClicks(text, "bcdef");
  // One byte for the a, two for the line break and two for bc make five, so def is refused.
  EXPECT_EQ(CONTROLTEXT(form, "E2"), "a\r\nbc");
  SETTEXT(refOf(text), "");
  QGuiApplication::clipboard()->setText(QStringLiteral("1\r\n2\r\n3"));
  QTest::keyClick(text, Qt::Key_V, Qt::ControlModifier);
  // The first two lines take 4 bytes. The second break would make 6, and the 3 behind it must not
  // slip into the byte that is left.
  EXPECT_EQ(CONTROLTEXT(form, "E2"), "1\r\n2");
  SETTEXT(refOf(text), "");
  type(text, QStringLiteral("数値計算"));
  EXPECT_EQ(CONTROLTEXT(form, "E2"), sj("数値"));
  SETTEXT(refOf(text), "a");
  // The text set by the program is followed by a move to the end, so that the commit lands behind
  // the a. One byte and two characters of two bytes fill the limit exactly.
  qobject_cast<QPlainTextEdit*>(text)->moveCursor(QTextCursor::End);
  commit(text, QStringLiteral("逆行列"));
  EXPECT_EQ(CONTROLTEXT(form, "E2"), "a" + sj("逆行"));
  // The definitions' limit: 32767 bytes.
  QWidget* big = addControl(f, formdef::kEditField, 0x50810184, "E3");
  target().setLimitText(big, 32767);
  // Set by the program, whose text is not limited, to stand one byte below the limit. Of the three
  // keys typed next, the 2 fits and the 3 and 4 are refused.
  SETTEXT(refOf(big), Text(32766, '1'));
  auto* e = qobject_cast<QPlainTextEdit*>(big);
  e->moveCursor(QTextCursor::End);
  QTest::keyClicks(e, "234");
  EXPECT_EQ(CONTROLTEXT(form, "E3").size(), 32767u);
}

}  // namespace
}  // namespace suchi::rt::test
