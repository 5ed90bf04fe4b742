// The four screens as the runtime builds them from their stored definitions.
#include <QFontInfo>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>

#include "runtime/fonts.h"
#include "runtime/widget_text.h"
#include "runtime/window_types.h"
#include "tests/formdef/screen_table.h"
#include "tests/runtime/support.h"

namespace suchi::rt::test {
namespace {

std::vector<std::string> pressed;
template <int N>
void press(Ref) {
  pressed.push_back("BUTTON" + std::to_string(N) + "_ON");
}

// The largest size of the face whose lines fit the pitch the definition asked for.
void expectAtPitch(const QFont& font, int pitch) {
  const QFontMetricsF fm(font);
  EXPECT_LE(fm.ascent() + fm.descent(), pitch + 0.02);
  QFont larger = font;
  larger.setPixelSize(font.pixelSize() + 1);
  const QFontMetricsF lm(larger);
  EXPECT_GT(lm.ascent() + lm.descent(), pitch + 0.02);
}

class Screens : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    pressed.clear();
    registerHandler("BUTTON1_ON", press<1>);
    registerHandler("BUTTON3_ON", press<3>);
    registerHandler("BUTTON5_ON", press<5>);
    registerHandler("BUTTON11_ON", press<11>);
    registerHandler("BUTTON13_ON", press<13>);
  }

  detail::FormWindow* load(const char* name) {
    const Ref r = loadForm(sj(name), 0);
    return qobject_cast<detail::FormWindow*>(detail::State::get().find(r)->window.data());
  }
};

TEST_F(Screens, EveryControlAsTheDefinitionGivesIt) {
  std::map<std::string, detail::FormWindow*> forms;
  for (const char* n : {"MAINFORM", "FORM6", "FORM7", "FORM11"}) forms[n] = load(n);
  for (const formdef::testing::ControlRow& row : formdef::testing::controlRows()) {
    detail::FormWindow* f = forms.at(row.form);
    SCOPED_TRACE(std::string(row.form) + " " + row.name);
    ASSERT_LT(static_cast<std::size_t>(row.order), f->controls().size());
    const detail::ControlRecord& r = f->controls()[row.order];
    QWidget* w = r.window;
    EXPECT_EQ(r.name, row.name);
    EXPECT_EQ(r.type, row.type);
    EXPECT_EQ(r.style, row.style);
    EXPECT_EQ(w->geometry(), QRect(row.x, row.y, row.width, row.height));
    expectAtPitch(w->font(), detail::pointsToPixels(row.fontSize));
    EXPECT_EQ(w->font().italic(), row.italic);
    EXPECT_EQ(w->font().underline(), row.underline);
    EXPECT_EQ(QFontInfo(w->font()).family(), QStringLiteral("IPAPGothic"));
    EXPECT_EQ(r.textColor, row.textColour);
    EXPECT_EQ(r.backColor, 0xFFFFFFu);
    EXPECT_EQ(w->palette().color(QPalette::WindowText), detail::toColor(row.textColour));
    if (row.type != 9) {
      EXPECT_EQ(fromShiftJis(detail::windowText(w, r.type)), row.text);
    }
    EXPECT_FALSE(w->isHidden());
    EXPECT_TRUE(w->isEnabled());
  }
  // After loading: fields empty, lists without items, no option marked.
  for (const auto& [name, f] : forms)
    for (const detail::ControlRecord& r : f->controls()) {
      if (auto* l = qobject_cast<QListWidget*>(r.window.data())) {
        EXPECT_EQ(l->count(), 0);
      }
      if (auto* b = qobject_cast<QAbstractButton*>(r.window.data())) {
        EXPECT_FALSE(b->isChecked());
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
    EXPECT_EQ(f->self().name, c.name);
    EXPECT_EQ(f->palette().color(QPalette::Window), QColor(255, 255, 255));
    const detail::TextScreen& s = f->screen();
    EXPECT_EQ(s.textColor, 0x02000000u);
    EXPECT_EQ(s.drawColor, 0x02000000u);
    EXPECT_EQ(s.backColor, 0x02FFFFFFu);
    EXPECT_EQ(s.redrawMode, 1);
    EXPECT_EQ(f->axis, 0);
    EXPECT_EQ(s.font.pixelSize(), 18);
    EXPECT_TRUE(f->hasCopyMenu());
    EXPECT_EQ(f->maximumSize(), f->clientFor(f->textScreenOuterSize()));
  }
  EXPECT_EQ(loadForm(sj("MainForm"), -1).empty(), false);
}

TEST_F(Screens, OnlyTheProgramsHandlersAreBound) {
  detail::FormWindow* f6 = load("FORM6");
  detail::FormWindow* f11 = load("FORM11");
  std::vector<std::string> groups;
  for (detail::FormWindow* f : {f6, f11})
    for (const detail::EventGroup& g : f->events())
      for (const detail::EventEntry& e : g.entries) groups.push_back(e.name);
  EXPECT_EQ(groups, (std::vector<std::string>{"BUTTON3_ON", "BUTTON5_ON", "BUTTON11_ON", "BUTTON13_ON"}));
  for (const char* name : {"BUTTON3", "BUTTON6", "BUTTON5", "EDIT26"})
    if (auto* b = qobject_cast<QAbstractButton*>(f6->recordNamed(name)->window.data())) b->click();
  for (const char* name : {"BUTTON14", "BUTTON13"})
    qobject_cast<QAbstractButton*>(f11->recordNamed(name)->window.data())->click();
  for (int i = 0; i < 3; ++i) wait(f6->self().ref);
  EXPECT_EQ(pressed, (std::vector<std::string>{"BUTTON3_ON", "BUTTON5_ON", "BUTTON13_ON"}));
}

}  // namespace
}  // namespace suchi::rt::test
