// The four screens as the runtime builds them from their stored definitions.
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <map>

#include "runtime/fonts.h"
#include "runtime/widget_text.h"
#include "runtime/window_types.h"
#include "screens/control_table.h"
#include "tests/runtime/support.h"

namespace suchi::rt::test {
namespace {

// Handlers are registered by name as plain functions, so their record has to live outside the
// fixture. SetUp empties it before each test, or clicks of an earlier test would count in the
// next.
std::vector<std::string> pressed;
// The number becomes part of the recorded name: press<3> appends "BUTTON3_ON", the same string it
// is registered under, so a test can compare the record with handler names directly.
template <int N>
void press(Ref) {
  pressed.push_back("BUTTON" + std::to_string(N) + "_ON");
}

// The largest size of the face whose lines fit the pitch the definition asked for.
void expectAtPitch(const QFont& font, int pitch) {
  // Ascent plus descent leaves the leading out. The 0.02 absorbs fractional metrics, and the
  // second check on a copy one pixel larger proves that the font is the largest that fits, not
  // merely one that does.
  const QFontMetricsF fm(font);
  EXPECT_LE(fm.ascent() + fm.descent(), pitch + 0.02);
  QFont larger = font;
  larger.setPixelSize(font.pixelSize() + 1);
  const QFontMetricsF lm(larger);
  EXPECT_GT(lm.ascent() + lm.descent(), pitch + 0.02);
}

class Screens : public RuntimeTest {
 protected:
  // The base SetUp comes first because it installs the message box recorder. The handlers are
  // registered before a test loads its forms, whose event entries are compared with these names.
  void SetUp() override {
    RuntimeTest::SetUp();
    pressed.clear();
    registerHandler("BUTTON1_ON", press<1>);
    registerHandler("BUTTON3_ON", press<3>);
    registerHandler("BUTTON5_ON", press<5>);
    registerHandler("BUTTON11_ON", press<11>);
    registerHandler("BUTTON13_ON", press<13>);
  }

  // Loads by Shift_JIS name and finds the window through the returned Ref. The caller does not own
  // the pointer: it is good until the forms are destroyed, at the latest in TearDown.
  detail::FormWindow* load(const char* name) {
    const Ref r = loadForm(sj(name), 0);
    return qobject_cast<detail::FormWindow*>(detail::State::get().find(r)->window.data());
  }
};

// Every control of the four screens in live widgets, as the layout table gives it: record,
// widget kind, text, geometry, colours and font; nothing entered or marked after loading.
TEST_F(Screens, EveryControlAsTheDefinitionGivesIt) {
  std::map<std::string, detail::FormWindow*> forms;
  for (const char* n : {"MAINFORM", "FORM6", "FORM7", "FORM11"}) forms[n] = load(n);
  // Counts the rows met for each form. The first row must have order 1, because controls()[0] is
  // the form's own record, and a gap or a swapped row stops the test.
  std::map<std::string, std::size_t> rowsOf;
  std::map<int, int> pixelsOfPoints;
  for (const formdef::testing::ControlRow& row : formdef::testing::controlRows()) {
    detail::FormWindow* f = forms.at(row.form);
    SCOPED_TRACE(std::string(row.form) + " " + row.name);
    // The rows of a form are its controls in definition order.
    ASSERT_EQ(static_cast<std::size_t>(row.order), ++rowsOf[row.form]);
    // An ASSERT rather than an EXPECT, as the next line indexes with this order and must not run
    // past the end.
    ASSERT_LT(static_cast<std::size_t>(row.order), f->controls().size());
    const detail::ControlRecord& r = f->controls()[row.order];
    QWidget* w = r.window;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(r.name(), row.name);
    EXPECT_EQ(w->objectName(), QString::fromUtf8(row.name));
    EXPECT_EQ(r.type, row.type);
    EXPECT_EQ(r.style, row.style);
    EXPECT_EQ(w->parentWidget(), f);
    EXPECT_EQ(w->geometry(), QRect(row.x, row.y, row.width, row.height));
    // The widget of the type, showing the text as Qt holds it.
    const QString text = QString::fromUtf8(row.text);
    switch (row.type) {
      case formdef::kPushButton:
        ASSERT_NE(qobject_cast<QPushButton*>(w), nullptr);
        EXPECT_EQ(qobject_cast<QPushButton*>(w)->text(), text);
        break;
      case formdef::kOptionButton:
        ASSERT_NE(qobject_cast<QRadioButton*>(w), nullptr);
        EXPECT_EQ(qobject_cast<QRadioButton*>(w)->text(), text);
        break;
      case formdef::kGroupFrame:
        ASSERT_NE(qobject_cast<QGroupBox*>(w), nullptr);
        EXPECT_EQ(qobject_cast<QGroupBox*>(w)->title(), text);
        break;
      case formdef::kEditField:
        if ((row.style & detail::kMultiLine) != 0)
          EXPECT_NE(qobject_cast<QPlainTextEdit*>(w), nullptr);
        else
          EXPECT_NE(qobject_cast<QLineEdit*>(w), nullptr);
        break;
      case formdef::kStaticText:
        ASSERT_NE(qobject_cast<QLabel*>(w), nullptr);
        EXPECT_EQ(qobject_cast<QLabel*>(w)->text(), text);
        break;
      case formdef::kListBox: EXPECT_NE(qobject_cast<detail::ListBox*>(w), nullptr); break;
      default: ADD_FAILURE() << "kind " << row.type;
    }
    expectAtPitch(w->font(), detail::pointsToPixels(row.fontSize));
    // emplace keeps the first height seen for a point size and returns the existing entry
    // afterwards, so each later control is compared with the first one of its size.
    const auto [it, fresh] = pixelsOfPoints.emplace(row.fontSize, w->font().pixelSize());
    EXPECT_EQ(it->second, w->font().pixelSize()) << "one height for " << row.fontSize << " points";
    EXPECT_EQ(w->font().italic(), row.italic);
    EXPECT_EQ(w->font().underline(), row.underline);
    EXPECT_FALSE(w->font().bold());
    // families() holds the face that was asked for, while QFontInfo below tells the face Qt found
    // for it. Both are checked because a wrong substitute would change the measured heights.
    EXPECT_EQ(w->font().families().value(0), QString::fromUtf8("ＭＳ Ｐゴシック"));
    EXPECT_EQ(QFontInfo(w->font()).family(), QStringLiteral("IPAPGothic"));
    EXPECT_EQ(r.textColor, row.textColour);
    // The plain value shows that the definition's colour has replaced the one a new control starts
    // with, 0x02FFFFFF.
    EXPECT_EQ(r.backColor, 0xFFFFFFu);
    EXPECT_EQ(w->palette().color(QPalette::WindowText), detail::toColor(row.textColour));
    EXPECT_EQ(w->palette().color(QPalette::Text), detail::toColor(row.textColour));
    if (row.type != formdef::kPushButton) {
      EXPECT_EQ(w->palette().color(QPalette::Base), QColor(Qt::white));
    }
    if (row.type != formdef::kListBox) {
      // windowText gives Shift_JIS, so it is turned back into UTF-8 to compare with the table.
      EXPECT_EQ(fromShiftJis(detail::windowText(w, r.type)), row.text);
    }
    // The form itself is still hidden, so isVisible() would be false for its children. isHidden()
    // tells only whether the control was hidden on its own account.
    EXPECT_FALSE(w->isHidden());
    EXPECT_TRUE(w->isEnabled());
  }
  for (const auto& [name, f] : forms) {
    SCOPED_TRACE(name);
    // One more than the rows, for the form's own record. Together with the order check this proves
    // that table and form hold the same controls.
    EXPECT_EQ(f->controls().size(), rowsOf[name] + 1) << "a control the table lacks";
  }
  // Larger point sizes give taller fonts.
  int last = 0;
  // The map runs through the point sizes in ascending order, so each height is compared with that
  // of the next smaller size.
  for (const auto& [points, pixels] : pixelsOfPoints) {
    EXPECT_GT(pixels, last) << points;
    last = pixels;
  }
  // After loading: fields empty, lists without items, no option marked.
  for (const auto& [name, f] : forms)
    for (const detail::ControlRecord& r : f->controls()) {
      if (auto* l = qobject_cast<detail::ListBox*>(r.window.data())) {
        EXPECT_EQ(l->count(), 0);
      }
      // QAbstractButton covers push buttons and option buttons alike.
      if (auto* b = qobject_cast<QAbstractButton*>(r.window.data())) {
        EXPECT_FALSE(b->isChecked());
      }
      if (auto* e = qobject_cast<QLineEdit*>(r.window.data())) {
        EXPECT_TRUE(e->text().isEmpty());
      }
      if (auto* e = qobject_cast<QPlainTextEdit*>(r.window.data())) {
        EXPECT_TRUE(e->toPlainText().isEmpty());
      }
      if (auto* e = dynamic_cast<detail::LimitedField*>(r.window.data())) {
        EXPECT_EQ(e->byteLimit(), 32767);
      }
    }
}

TEST_F(Screens, TheFormWindows) {
  struct Case {
    const char* name;
    const char* title;
    QPoint at;
  };
  const Case cases[] = {{"MAINFORM", "数値計算", {229, 164}},
                        {"FORM6", "連立一次方程式", {201, 188}},
                        {"FORM7", "逆行列の計算", {228, 153}},
                        {"FORM11", "逆行列", {191, 223}}};
  for (const Case& c : cases) {
    detail::FormWindow* f = load(c.name);
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(f->isVisible()) << "loaded hidden";
    EXPECT_EQ(f->windowTitle(), QString::fromUtf8(c.title));
    EXPECT_EQ(f->pos(), c.at);
    EXPECT_EQ(f->outerSize(), QSize(648, 459));
    EXPECT_EQ(f->self().name(), c.name);
    EXPECT_EQ(f->palette().color(QPalette::Window), QColor(255, 255, 255));
    const detail::TextScreen& s = f->screen();
    EXPECT_EQ(s.textColor, 0x02000000u);
    EXPECT_EQ(s.drawColor, 0x02000000u);
    EXPECT_EQ(s.backColor, 0x02FFFFFFu);
    EXPECT_EQ(s.redrawMode, 1);
    EXPECT_EQ(f->axis, 0);
    EXPECT_EQ(s.font.pixelSize(), 18);
    EXPECT_TRUE(f->hasCopyMenu());
    // Qt's maximum size leaves out the window frame, so the outer size of the text screen's window
    // is converted to a client size first.
    EXPECT_EQ(f->maximumSize(), f->clientFor(f->textScreenOuterSize()));
  }
  // The mixed case spelling must find the same definition as MAINFORM.
  EXPECT_EQ(loadForm(sj("MainForm"), -1).empty(), false);
}

TEST_F(Screens, OnlyTheProgramsHandlersAreBound) {
  detail::FormWindow* f6 = load("FORM6");
  detail::FormWindow* f11 = load("FORM11");
  std::vector<std::string> groups;
  for (detail::FormWindow* f : {f6, f11})
    for (const detail::EventGroup& g : f->events())
      for (const detail::EventEntry& e : g.entries) groups.push_back(e.name);
  // BUTTON1_ON is registered too but must not appear, since neither of these two forms has an
  // entry for it.
  EXPECT_EQ(groups,
            (std::vector<std::string>{"BUTTON3_ON", "BUTTON5_ON", "BUTTON11_ON", "BUTTON13_ON"}));
  // EDIT26 is no button, so its cast gives null and it is skipped. BUTTON6 here and BUTTON14 below
  // are clicked without a registered handler and must leave no trace in the record.
  for (const char* name : {"BUTTON3", "BUTTON6", "BUTTON5", "EDIT26"})
    if (auto* b = qobject_cast<QAbstractButton*>(f6->recordNamed(name)->window.data())) b->click();
  for (const char* name : {"BUTTON14", "BUTTON13"})
    qobject_cast<QAbstractButton*>(f11->recordNamed(name)->window.data())->click();
  // One wait for each of the three clicks that have a handler. Waiting on FORM6 must also bring
  // the click made on FORM11.
  for (int i = 0; i < 3; ++i) wait(f6->self().ref);
  EXPECT_EQ(pressed, (std::vector<std::string>{"BUTTON3_ON", "BUTTON5_ON", "BUTTON13_ON"}));
}

}  // namespace
}  // namespace suchi::rt::test
