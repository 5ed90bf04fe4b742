// The program from start to end: the typical request, the screen loop's transitions and every
// way to end it.
#include <QApplication>
#include <QTest>
#include <QWidget>

#include "tests/app/fixture.h"

namespace suchi::apptest {
namespace {

// Complete pivoting on a system of order 3 with the solution (2, 3, -1), from the choice of
// method to the list of the solution and back to the selection screen.
TEST(Flow, TypicalRequestEndToEnd) {
  Session s;
  s.step([] {
    EXPECT_TRUE(isChecked("RADIO7"));
    for (const char* other : {"RADIO8", "RADIO9", "RADIO10", "RADIO11"})
      EXPECT_FALSE(isChecked(other));
    EXPECT_FALSE(isShown(app::FORM6));
    EXPECT_FALSE(isShown(app::FORM7));
    EXPECT_FALSE(isShown(app::FORM11));
  });
  choose(s, "RADIO8");
  s.step([] {
    EXPECT_EQ(app::METHODCODE, 8);
    EXPECT_EQ(app::SCREENCODE, 6);
    EXPECT_TRUE(isShown(app::FORM6));
    EXPECT_EQ(hexOf(fieldText(app::FORM6, "EDIT25")), hexOf(sj::kMethod8));
  });
  fillLinear(s, "3", {"2\n1\n-1", "-3\n-1\n2", "-2\n1\n2"}, "8\n-11\n-3");
  press(s, form6, "BUTTON3", mb::kAnswerOk);
  s.step([] {
    const num::Workspace& ws = num::workspace();
    EXPECT_EQ(ws.n, 3);
    EXPECT_EQ(ws.nc, 4);
    EXPECT_EQ(fieldText(app::FORM6, "EDIT38"), "");
  });
  press(s, form6, "BUTTON4", mb::kAnswerOk);
  s.step([] {
    EXPECT_EQ(items(app::FORM6, "LIST1"), (std::vector<std::string>{" 2", " 3", "-1"}));
  });
  press(s, form6, "BUTTON5", mb::kAnswerYes);
  s.step([] {
    EXPECT_FALSE(isShown(app::FORM6));
    EXPECT_EQ(app::SCREENCODE, 0);
    EXPECT_TRUE(isChecked("RADIO7"));
    EXPECT_FALSE(isChecked("RADIO8"));
    for (int i = 25; i <= 38; ++i)
      EXPECT_EQ(fieldText(app::FORM6, ("EDIT" + std::to_string(i)).c_str()), "") << i;
    EXPECT_TRUE(items(app::FORM6, "LIST1").empty());
    EXPECT_EQ(num::workspace().i, 0);
    EXPECT_EQ(num::workspace().j, 0);
  });
  s.run();

  expectBoxes(s, {
                     {kMain, sj::kCalc, sj::kAskChoice, mb::kYesNo, mb::kQuestion},
                     {app::FORM6, sj::kLinear, sj::kAskInput, mb::kOkCancel, mb::kQuestion},
                     {app::FORM6, sj::kResult, sj::kAskResult, mb::kOkCancel, mb::kQuestion},
                     {app::FORM6, sj::kCalc, sj::kAskBack, mb::kYesNo, mb::kQuestion},
                 });
  EXPECT_EQ(s.fatalNotices(), 0);
}

// The same road by keyboard alone: Tab through each form's order, Space on an option, Enter on
// a focused button, the keys typed into whatever has the focus.
void key(int k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QWidget* focus = QApplication::focusWidget();
  ASSERT_NE(focus, nullptr);
  QTest::keyClick(focus, static_cast<Qt::Key>(k), modifiers);
}

void keys(const QString& text) {
  for (const QChar c : text) {
    if (c == u'\n')
      key(Qt::Key_Return);
    else
      QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
  }
}

std::string focused() {
  QWidget* w = QApplication::focusWidget();
  return w ? w->objectName().toStdString() : "(none)";
}

TEST(Flow, KeyboardOnlyRequest) {
  Session s;
  s.step([] {
    widget(kMain, "BUTTON1")->setFocus();          // the first control of the tab order
    for (int i = 0; i < 4; ++i) key(Qt::Key_Tab);  // BUTTON2, RADIO7, RADIO8, RADIO9
    EXPECT_TRUE(widget(kMain, "RADIO9")->hasFocus()) << focused();
    key(Qt::Key_Space);
  });
  s.step([&s] {
    EXPECT_TRUE(isChecked("RADIO9"));
    for (int i = 0; i < 4; ++i) key(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_TRUE(widget(kMain, "BUTTON1")->hasFocus()) << focused();
    s.answer(mb::kAnswerYes);
    key(Qt::Key_Return);
  });
  s.step([&s] {
    EXPECT_EQ(app::METHODCODE, 9);
    ASSERT_TRUE(isShown(app::FORM6));
    widget(app::FORM6, "EDIT26")->setFocus();
    keys("2");
    key(Qt::Key_Tab);
    keys("4\n1");  // EDIT27
    key(Qt::Key_Tab);
    keys("5\n4");                                  // EDIT37
    for (int i = 0; i < 4; ++i) key(Qt::Key_Tab);  // EDIT38, BUTTON3, BUTTON6, EDIT28
    keys("1\n3");
    for (int i = 0; i < 2; ++i) key(Qt::Key_Tab, Qt::ShiftModifier);  // BUTTON6, BUTTON3
    EXPECT_TRUE(widget(app::FORM6, "BUTTON3")->hasFocus()) << focused();
    s.answer(mb::kAnswerOk);
    key(Qt::Key_Return);
  });
  s.step([] {
    EXPECT_EQ(fieldText(app::FORM6, "EDIT28"), "1\r\n3");
    const num::Workspace& ws = num::workspace();
    EXPECT_EQ(ws.n, 2);
    // Gauss-Seidel on rows (4, 1 | 5) and (1, 3 | 4): both unknowns within 1e-6 of 1.
    EXPECT_NEAR(ws.a[1][3], 1.0, 1e-6);
    EXPECT_NEAR(ws.a[2][3], 1.0, 1e-6);
    EXPECT_EQ(fieldText(app::FORM6, "EDIT38"), "");
  });
  s.run();
  EXPECT_EQ(s.stepsLeft(), 0u);
  EXPECT_EQ(s.boxes().size(), 2u);
}

// Each option leads to its method code and screen; RADIO10 and RADIO11 read two digits.
struct Choice {
  const char* option;
  double methodCode;
  double screenCode;
  const std::string* methodName;
  friend void PrintTo(const Choice& c, std::ostream* os) { *os << c.option; }
};

class ChoiceTest : public ::testing::TestWithParam<Choice> {};

TEST_P(ChoiceTest, StartLeadsToTheScreenOfTheMethod) {
  const Choice c = GetParam();
  Session s;
  choose(s, c.option);
  s.step([c] {
    EXPECT_EQ(app::METHODCODE, c.methodCode);
    EXPECT_EQ(app::SCREENCODE, c.screenCode);
    EXPECT_EQ(isShown(app::FORM6), c.screenCode == 6);
    EXPECT_EQ(isShown(app::FORM7), c.screenCode == 7);
    if (c.methodName) {
      EXPECT_EQ(hexOf(fieldText(app::FORM6, "EDIT25")), hexOf(*c.methodName));
    }
  });
  s.run();
  EXPECT_EQ(s.stepsLeft(), 0u);
}

INSTANTIATE_TEST_SUITE_P(EveryOption, ChoiceTest,
                         ::testing::Values(Choice{"RADIO7", 7, 6, &sj::kMethod7},
                                           Choice{"RADIO8", 8, 6, &sj::kMethod8},
                                           Choice{"RADIO9", 9, 6, &sj::kMethod9},
                                           Choice{"RADIO10", 10, 6, &sj::kMethod10},
                                           Choice{"RADIO11", 11, 7, nullptr}));

// A new selection cycle marks RADIO7 again and clears the option chosen before, so START
// without touching the options chooses method 7.
TEST(Flow, FreshSelectionCycleChoosesMethodSevenWithOneMark) {
  Session s;
  choose(s, "RADIO9");
  press(s, form6, "BUTTON5", mb::kAnswerYes);
  s.step([] {
    EXPECT_TRUE(isChecked("RADIO7"));
    for (const char* other : {"RADIO8", "RADIO9", "RADIO10", "RADIO11"})
      EXPECT_FALSE(isChecked(other)) << other;
  });
  press(s, mainForm, "BUTTON1", mb::kAnswerYes);
  s.step([] {
    EXPECT_EQ(app::METHODCODE, 7);
    EXPECT_TRUE(isShown(app::FORM6));
  });
  s.run();
  EXPECT_EQ(s.stepsLeft(), 0u);
}

// START while FORM6 waits: FORM6 comes forward with the new method name and keeps its entries;
// with method 11 FORM7 is shown and FORM6 stays.
TEST(Flow, StartWhileLinearScreenWaits) {
  Session s;
  choose(s, "RADIO7");
  fillLinear(s, "2", {"1\n2", "3\n4"}, "5\n6");
  press(s, form6, "BUTTON3", mb::kAnswerOk);
  press(s, form6, "BUTTON4", mb::kAnswerOk);
  std::vector<std::string> listed;
  s.step([&listed] { listed = items(app::FORM6, "LIST1"); });
  choose(s, "RADIO10");
  s.step([&listed] {
    EXPECT_EQ(app::SCREENCODE, 6);
    EXPECT_EQ(hexOf(fieldText(app::FORM6, "EDIT25")), hexOf(sj::kMethod10));
    EXPECT_EQ(fieldText(app::FORM6, "EDIT26"), "2");
    EXPECT_EQ(fieldText(app::FORM6, "EDIT27"), "1\r\n2");
    EXPECT_EQ(fieldText(app::FORM6, "EDIT37"), "5\r\n6");
    EXPECT_EQ(items(app::FORM6, "LIST1"), listed);
    EXPECT_EQ(listed.size(), 2u);
  });
  choose(s, "RADIO11");
  s.step([] {
    EXPECT_EQ(app::SCREENCODE, 7);
    EXPECT_TRUE(isShown(app::FORM7));
    EXPECT_TRUE(isShown(app::FORM6));
    EXPECT_EQ(fieldText(app::FORM6, "EDIT26"), "2");
  });
  // And from the inverse screen back to the linear-system screen.
  choose(s, "RADIO8");
  s.step([] {
    EXPECT_EQ(app::SCREENCODE, 6);
    EXPECT_TRUE(isShown(app::FORM7));
    EXPECT_EQ(hexOf(fieldText(app::FORM6, "EDIT25")), hexOf(sj::kMethod8));
  });
  s.run();
  EXPECT_EQ(s.stepsLeft(), 0u);
}

// The abort notice: its text, recalculate, back, START while it waits, and FORM7's buttons
// after going back from it.
TEST(Flow, AbortNoticeAndItsWayOut) {
  Session s;
  reachAbortNotice(s);
  s.step([] {
    EXPECT_EQ(app::SCREENCODE, 11);
    EXPECT_TRUE(isShown(app::FORM11));
    EXPECT_TRUE(isShown(app::FORM7));
    EXPECT_EQ(hexOf(fieldText(app::FORM11, "EDIT50")),
              hexOf(sj::kAbortHeading + sj::kZeroDiagonal));
    EXPECT_EQ(hexOf(num::workspace().reason), hexOf(sj::kZeroDiagonal));
  });
  // Recalculate: back to FORM7 with the rows as typed, FORM11 stays.
  press(s, form11, "BUTTON11", mb::kAnswerYes);
  s.step([] {
    EXPECT_EQ(app::SCREENCODE, 7);
    EXPECT_TRUE(isShown(app::FORM11));
    EXPECT_EQ(fieldText(app::FORM7, "EDIT40"), "0");
  });
  // The zero pivot again from the inverse screen, then back to the selection screen.
  press(s, form7, "BUTTON7", mb::kAnswerOk);
  s.step([] { EXPECT_EQ(app::SCREENCODE, 11); });
  press(s, form11, "BUTTON12", mb::kAnswerYes);
  s.step([] {
    EXPECT_EQ(app::SCREENCODE, 0);
    EXPECT_TRUE(isChecked("RADIO7"));
    EXPECT_TRUE(isShown(app::FORM7));
    EXPECT_TRUE(isShown(app::FORM11));
    EXPECT_EQ(fieldText(app::FORM7, "EDIT40"), "0");
  });
  // FORM7 left on screen still computes: a good matrix there changes nothing in the loop.
  s.step([] { retype(app::FORM7, "EDIT40", "4"); });
  press(s, form7, "BUTTON7", mb::kAnswerOk);
  press(s, form7, "BUTTON8", mb::kAnswerOk);
  s.step([] {
    EXPECT_EQ(app::SCREENCODE, 0);
    EXPECT_EQ(items(app::FORM7, "LIST2"), (std::vector<std::string>{" .25"}));
  });
  // START while the abort notice waits leads to either screen.
  s.step([] { retype(app::FORM7, "EDIT40", "0"); });
  press(s, form7, "BUTTON7", mb::kAnswerOk);
  s.step([] { EXPECT_EQ(app::SCREENCODE, 11); });
  choose(s, "RADIO9");
  s.step([] {
    EXPECT_EQ(app::SCREENCODE, 6);
    EXPECT_TRUE(isShown(app::FORM6));
  });
  s.runToEnd();
}

// FORM7 and FORM11 left on screen after going back: FORM7's back button empties and hides it
// in the selection cycle, recalculate on FORM11 then brings it back, and START with the
// inverse while the abort notice waits leads to the inverse screen too.
TEST(Flow, ButtonsOfFormsLeftOnScreen) {
  Session s;
  reachAbortNotice(s);
  press(s, form11, "BUTTON12", mb::kAnswerYes);
  press(s, form7, "BUTTON9", mb::kAnswerYes);
  s.step([] {
    EXPECT_EQ(app::SCREENCODE, 0);
    EXPECT_FALSE(isShown(app::FORM7));
    EXPECT_TRUE(isShown(app::FORM11));
    EXPECT_EQ(fieldText(app::FORM7, "EDIT40"), "");
  });
  press(s, form11, "BUTTON11", mb::kAnswerYes);
  s.step([] {
    EXPECT_EQ(app::SCREENCODE, 7);
    EXPECT_TRUE(isShown(app::FORM7));
  });
  fillInverse(s, "1", {"0"});
  press(s, form7, "BUTTON7", mb::kAnswerOk);
  choose(s, "RADIO11");
  s.step([] {
    EXPECT_EQ(app::SCREENCODE, 7);
    EXPECT_EQ(app::METHODCODE, 11);
  });
  s.runToEnd();
}

// Back on FORM7 empties its eleven fields and ten lists and hides it.
TEST(Flow, BackFromInverseScreenEmptiesIt) {
  Session s;
  choose(s, "RADIO11");
  fillInverse(s, "2", {"1\n2", "3\n4"});
  press(s, form7, "BUTTON7", mb::kAnswerOk);
  press(s, form7, "BUTTON8", mb::kAnswerOk);
  s.step([] {
    EXPECT_EQ(items(app::FORM7, "LIST2"), (std::vector<std::string>{"-2", " 1"}));
    EXPECT_EQ(items(app::FORM7, "LIST3"), (std::vector<std::string>{" 1.5", "-.5"}));
  });
  press(s, form7, "BUTTON9", mb::kAnswerYes);
  s.step([] {
    EXPECT_FALSE(isShown(app::FORM7));
    EXPECT_EQ(app::SCREENCODE, 0);
    for (int i = 39; i <= 49; ++i)
      EXPECT_EQ(fieldText(app::FORM7, ("EDIT" + std::to_string(i)).c_str()), "");
    for (int i = 2; i <= 11; ++i)
      EXPECT_TRUE(items(app::FORM7, ("LIST" + std::to_string(i)).c_str()).empty());
  });
  choose(s, "RADIO11");
  s.step([] { EXPECT_TRUE(isShown(app::FORM7)); });
  s.run();
  EXPECT_EQ(s.stepsLeft(), 0u);
}

// A code that no handler sets, put in place while a state waits and seen after the next
// handler: the selection cycle and the abort notice end at once, the inverse screen shows the
// abort notice, the linear-system screen empties FORM6, shows the interruption notice and ends.
struct Unexpected {
  const char* name;
  void (*reach)(Session&);
  bool ends;
  bool interrupts;
  friend void PrintTo(const Unexpected& c, std::ostream* os) { *os << c.name; }
};

class UnexpectedCodeTest : public ::testing::TestWithParam<Unexpected> {};

TEST_P(UnexpectedCodeTest, IsHandledAsTheLoopSays) {
  const Unexpected u = GetParam();
  Session s;
  u.reach(s);
  bool checkedClosing = false;
  s.watchBoxes([&](const Box& box) {
    if (box.text.find(fromHex("9286926682b582dc82b582bd")) !=
        std::string::npos) {  // "中断しました"
      // The interruption notice: FORM6 is emptied first, EDIT26 shown.
      for (int i = 26; i <= 38; ++i)
        EXPECT_EQ(fieldText(app::FORM6, ("EDIT" + std::to_string(i)).c_str()), "") << i;
      EXPECT_TRUE(items(app::FORM6, "LIST1").empty());
      EXPECT_TRUE(widget(app::FORM6, "EDIT26")->isVisible());
      checkedClosing = true;
    }
  });
  s.step([&s] {
    app::SCREENCODE = 99;
    // Any handler lets the loop look at the code again; END answered No changes nothing.
    s.answer(mb::kAnswerNo);
    click(kMain, "BUTTON2");
  });
  s.step([] {
    EXPECT_EQ(app::SCREENCODE, 11);
    EXPECT_TRUE(isShown(app::FORM11));
  });
  s.run();
  EXPECT_EQ(s.stepsLeft(), u.ends ? 1u : 0u);
  EXPECT_EQ(s.interruptionNotices(), u.interrupts ? 1 : 0);
  EXPECT_EQ(checkedClosing, u.interrupts);
  EXPECT_EQ(s.fatalNotices(), 0);
}

void reachLinearWithEntries(Session& s) {
  choose(s, "RADIO7");
  fillLinear(s, "1", {"2"}, "4");
  press(s, form6, "BUTTON3", mb::kAnswerOk);
  press(s, form6, "BUTTON4", mb::kAnswerOk);
}

INSTANTIATE_TEST_SUITE_P(
    EveryState, UnexpectedCodeTest,
    ::testing::Values(Unexpected{"Selection", [](Session&) {}, true, false},
                      Unexpected{"Linear", reachLinearWithEntries, true, true},
                      Unexpected{"Inverse", [](Session& s) { choose(s, "RADIO11"); }, false, false},
                      Unexpected{"AbortNotice", reachAbortNotice, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A form closed through its frame is only hidden: the next entry of its screen brings it back
// with its entries, and the program goes on.
TEST(Flow, FormClosedThroughItsFrameComesBack) {
  Session s;
  choose(s, "RADIO7");
  fillLinear(s, "1", {"2"}, "4");
  s.step([] {
    formWidget(app::FORM6)->close();
    EXPECT_FALSE(isShown(app::FORM6));
  });
  choose(s, "RADIO11");
  choose(s, "RADIO8");
  s.step([] {
    EXPECT_TRUE(isShown(app::FORM6));
    EXPECT_EQ(fieldText(app::FORM6, "EDIT26"), "1");
  });
  press(s, form6, "BUTTON3", mb::kAnswerOk);
  s.step([] { EXPECT_BITS(num::workspace().a[1][2], 2.0); });
  s.runToEnd();
}

// END confirmed with Yes ends the program from every form and every state it can be pressed in.
struct Ending {
  const char* name;
  void (*reach)(Session&);
  Ref (*form)();
  const char* button;
  const std::string* title;
  friend void PrintTo(const Ending& c, std::ostream* os) { *os << c.name; }
};

class EndTest : public ::testing::TestWithParam<Ending> {};

TEST_P(EndTest, YesEndsTheProgram) {
  const Ending e = GetParam();
  Session s;
  e.reach(s);
  press(s, e.form, e.button, mb::kAnswerYes);
  s.step([] { ADD_FAILURE() << "the program went on after END"; });
  s.run();
  EXPECT_EQ(s.stepsLeft(), 1u);
  ASSERT_FALSE(s.boxes().empty());
  const Box& last = s.boxes().back();
  expectBox(last, {e.form(), *e.title, sj::kAskEnd, mb::kYesNo, mb::kQuestion});
  EXPECT_EQ(s.fatalNotices(), 0);
  EXPECT_EQ(s.interruptionNotices(), 0);
}

void reachNothing(Session&) {}
void reachLinear(Session& s) {
  choose(s, "RADIO7");
}
void reachInverse(Session& s) {
  choose(s, "RADIO11");
}
void reachInverseThenLinear(Session& s) {
  choose(s, "RADIO11");
  choose(s, "RADIO7");
}

INSTANTIATE_TEST_SUITE_P(
    EveryForm, EndTest,
    ::testing::Values(Ending{"MainAtStart", reachNothing, mainForm, "BUTTON2", &sj::kCalc},
                      Ending{"MainWhileLinear", reachLinear, mainForm, "BUTTON2", &sj::kCalc},
                      Ending{"Form6", reachLinear, form6, "BUTTON6", &sj::kLinearSolve},
                      Ending{"Form7", reachInverse, form7, "BUTTON10", &sj::kInverse},
                      Ending{"Form7WhileLinear", reachInverseThenLinear, form7, "BUTTON10",
                             &sj::kInverse},
                      Ending{"Form11", reachAbortNotice, form11, "BUTTON13", &sj::kInverse}),
    [](const auto& info) { return std::string(info.param.name); });

// Closing the main window through its frame ends the program in any state.
class CloseTest : public ::testing::TestWithParam<void (*)(Session&)> {};

TEST_P(CloseTest, ClosingTheMainWindowEndsTheProgram) {
  Session s;
  GetParam()(s);
  s.step([] { formWidget(kMain)->close(); });
  s.step([] { ADD_FAILURE() << "the program went on after its main window closed"; });
  s.run();
  EXPECT_EQ(s.stepsLeft(), 1u);
  EXPECT_EQ(s.fatalNotices(), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryState, CloseTest,
                         ::testing::Values(reachNothing, reachLinear, reachInverse,
                                           reachAbortNotice));

}  // namespace
}  // namespace suchi::apptest
