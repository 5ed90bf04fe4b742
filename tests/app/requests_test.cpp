// Every screen the user asks for comes, in front, and a calculation runs under the name its
// screen shows: asking again for the screen that waits, reopening a form closed through its
// frame, the back buttons, and INPUT OK on a FORM6 left on screen after each path back to the
// selection screen.
#include <QApplication>
#include <QWidget>
#include <cstring>

#include "numeric/methods.h"
#include "tests/app/fixture.h"

namespace suchi::apptest {
namespace {

// The window that has the keyboard: the one in front.
bool isInFront(Ref form) {
  return QApplication::activeWindow() == formWidget(form);
}

// --- A calculation runs under the name it shows --------------------------------------------

// A system on which the four methods leave four different workspaces: elimination with and
// without pivoting transform A differently, and both iterations diverge, each ending with its
// own reason.
const QString kOrder = "2";
const std::vector<QString> kRows = {"1\n2", "3\n1"};
const QString kRightHandSides = "3\n4";

struct Solved {
  num::Workspace ws;
  bool aborted;
};

Solved solvedBy(num::Workspace ws, double methodCode) {
  ws.n = 2;
  ws.nc = 3;
  ws.A(1, 1) = 1, ws.A(1, 2) = 2, ws.A(2, 1) = 3, ws.A(2, 2) = 1;
  ws.A(1, 3) = 3, ws.A(2, 3) = 4;
  const bool aborted = num::solve(ws, methodCode) == num::Outcome::kAborted;
  return {ws, aborted};
}

bool sameBits(const num::Workspace& x, const num::Workspace& y) {
  return std::memcmp(&x.a, &y.a, sizeof x.a) == 0 && x.n == y.n && x.nc == y.nc &&
         x.reason == y.reason;
}

const std::string& nameOf(double methodCode) {
  return methodCode == 7   ? sj::kMethod7
         : methodCode == 8 ? sj::kMethod8
         : methodCode == 9 ? sj::kMethod9
                           : sj::kMethod10;
}

struct Path {
  const char* name;
  const char* option;         // the method FORM6 is entered with
  void (*after)(Session& s);  // what the user does next, before INPUT OK on FORM6
  double methodCodeAfter;     // METHODCODE when INPUT OK is pressed
  friend void PrintTo(const Path& c, std::ostream* os) { *os << c.name; }
};

void startInverse(Session& s) {
  choose(s, "RADIO11");
}
void startInverseThenBackFromIt(Session& s) {
  choose(s, "RADIO11");
  press(s, form7, "BUTTON9", mb::kAnswerYes);
}
void zeroPivotThenBack(Session& s) {
  reachAbortNotice(s);
  press(s, form11, "BUTTON12", mb::kAnswerYes);
}
void zeroPivotThenRecalculate(Session& s) {
  reachAbortNotice(s);
  press(s, form11, "BUTTON11", mb::kAnswerYes);
}
void startAnotherMethod(Session& s) {
  choose(s, "RADIO10");
}
void backThenAnotherMethod(Session& s) {
  press(s, form6, "BUTTON5", mb::kAnswerYes);
  choose(s, "RADIO9");
  fillLinear(s, kOrder, kRows, kRightHandSides);
}

class RunsTheNamedMethod : public ::testing::TestWithParam<Path> {};

TEST_P(RunsTheNamedMethod, WhateverMethodCodeHoldsNow) {
  const Path p = GetParam();
  Session s;
  choose(s, p.option);
  fillLinear(s, kOrder, kRows, kRightHandSides);
  p.after(s);
  num::Workspace before;
  s.step([&] {
    EXPECT_EQ(app::METHODCODE, p.methodCodeAfter);
    ASSERT_TRUE(isShown(app::FORM6));
    before = num::workspace();
  });
  press(s, form6, "BUTTON3", mb::kAnswerOk);
  s.step([&] {
    const std::string shown = fieldText(app::FORM6, "EDIT25");
    const double named = shown == sj::kMethod7   ? 7
                         : shown == sj::kMethod8 ? 8
                         : shown == sj::kMethod9 ? 9
                                                 : 10;
    EXPECT_EQ(hexOf(shown), hexOf(nameOf(named)));
    const Solved expected = solvedBy(before, named);
    EXPECT_TRUE(sameBits(num::workspace(), expected.ws)) << "INPUT OK did not run " << named;
    const std::string abort = expected.aborted ? num::abortText(expected.ws.reason) : "";
    EXPECT_EQ(hexOf(fieldText(app::FORM6, "EDIT38")), hexOf(abort));
    // The case can fail: what METHODCODE would run leaves another workspace.
    if (p.methodCodeAfter != named) {
      EXPECT_FALSE(sameBits(solvedBy(before, p.methodCodeAfter).ws, expected.ws));
    }
  });
  s.runToEnd();
}

INSTANTIATE_TEST_SUITE_P(
    EveryPathBack, RunsTheNamedMethod,
    ::testing::Values(Path{"StartInverseWhileLinearWaits", "RADIO8", startInverse, 11},
                      Path{"BackFromInverseScreen", "RADIO7", startInverseThenBackFromIt, 11},
                      Path{"BackFromAbortNotice", "RADIO9", zeroPivotThenBack, 11},
                      Path{"RecalculateFromAbortNotice", "RADIO8", zeroPivotThenRecalculate, 11},
                      Path{"StartAnotherMethod", "RADIO7", startAnotherMethod, 10},
                      Path{"BackFromLinearThenAnotherMethod", "RADIO8", backThenAnotherMethod, 9}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Every screen the user asks for comes ---------------------------------------------------

// A form closed through its frame comes back, in front and with its entries, when the user
// asks for its screen again while it is the screen that waits: START with the same
// calculation for FORM6 and FORM7, a zero pivot again for FORM11.
struct Reopen {
  const char* name;
  void (*reach)(Session&);
  Ref (*form)();
  void (*askAgain)(Session&);
  double screenCode;
  friend void PrintTo(const Reopen& c, std::ostream* os) { *os << c.name; }
};

void reachLinearFilled(Session& s) {
  choose(s, "RADIO8");
  fillLinear(s, kOrder, kRows, kRightHandSides);
}
void reachInverseFilled(Session& s) {
  choose(s, "RADIO11");
  fillInverse(s, "2", {"1\n2", "3\n4"});
}
void startMethodEight(Session& s) {
  choose(s, "RADIO8");
}
void startInverseAgain(Session& s) {
  choose(s, "RADIO11");
}
void zeroPivotAgain(Session& s) {
  press(s, form7, "BUTTON7", mb::kAnswerOk);
}

class ReopenAfterFrameClose : public ::testing::TestWithParam<Reopen> {};

TEST_P(ReopenAfterFrameClose, ComesBackInFrontWithItsEntries) {
  const Reopen r = GetParam();
  Session s;
  r.reach(s);
  Snapshot before;
  s.step([&] {
    ASSERT_TRUE(isShown(r.form()));
    formWidget(r.form())->close();
    EXPECT_FALSE(isShown(r.form()));
    before = snapshot();
  });
  r.askAgain(s);
  s.step([&] {
    EXPECT_EQ(app::SCREENCODE, r.screenCode);
    EXPECT_TRUE(isShown(r.form()));
    EXPECT_TRUE(isInFront(r.form()));
    Snapshot after = snapshot();
    EXPECT_EQ(after.fields, before.fields);
    EXPECT_EQ(after.lists, before.lists);
    EXPECT_EQ(after.a, before.a);
  });
  s.runToEnd();
}

INSTANTIATE_TEST_SUITE_P(
    EveryComputeForm, ReopenAfterFrameClose,
    ::testing::Values(Reopen{"Form6", reachLinearFilled, form6, startMethodEight, 6},
                      Reopen{"Form7", reachInverseFilled, form7, startInverseAgain, 7},
                      Reopen{"Form11", reachAbortNotice, form11, zeroPivotAgain, 11}),
    [](const auto& info) { return std::string(info.param.name); });

// START with the same method while FORM6 waits brings FORM6 forward and writes EDIT25 again,
// over what the user typed there.
TEST(Requests, StartWithTheSameMethodWritesTheNameAgain) {
  Session s;
  choose(s, "RADIO9");
  fillLinear(s, kOrder, kRows, kRightHandSides);
  s.step([] {
    retype(app::FORM6, "EDIT25", "abc");
    click(kMain, "RADIO9");
    formWidget(kMain)->activateWindow();  // as a click on its frame does
  });
  s.step([] { EXPECT_TRUE(isInFront(kMain)); });
  s.step([&s] {
    s.answer(mb::kAnswerYes);
    click(kMain, "BUTTON1");
  });
  s.step([] {
    EXPECT_EQ(app::SCREENCODE, 6);
    EXPECT_TRUE(isInFront(app::FORM6));
    EXPECT_EQ(hexOf(fieldText(app::FORM6, "EDIT25")), hexOf(sj::kMethod9));
    EXPECT_EQ(fieldText(app::FORM6, "EDIT26"), "2");
    EXPECT_EQ(fieldText(app::FORM6, "EDIT28"), "3\r\n1");
  });
  s.run();
  EXPECT_EQ(s.stepsLeft(), 0u);
}

// Each back button brings MAINFORM to the front, over the compute screens that stay.
struct Back {
  const char* name;
  void (*reach)(Session&);
  Ref (*form)();
  const char* button;
  Ref (*stays)();  // a compute screen that stays on screen, behind MAINFORM
  friend void PrintTo(const Back& c, std::ostream* os) { *os << c.name; }
};

void reachLinearUnderInverse(Session& s) {
  choose(s, "RADIO7");
  choose(s, "RADIO11");
  choose(s, "RADIO7");
}
void reachInverseOverLinear(Session& s) {
  choose(s, "RADIO7");
  choose(s, "RADIO11");
}

class BackButton : public ::testing::TestWithParam<Back> {};

TEST_P(BackButton, BringsTheSelectionScreenToTheFront) {
  const Back b = GetParam();
  Session s;
  b.reach(s);
  s.step([&] { EXPECT_TRUE(isInFront(b.form())); });
  press(s, b.form, b.button, mb::kAnswerYes);
  s.step([&] {
    EXPECT_EQ(app::SCREENCODE, 0);
    EXPECT_TRUE(isInFront(kMain));
    EXPECT_TRUE(isShown(b.stays()));
  });
  s.run();
  EXPECT_EQ(s.stepsLeft(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    EveryBackButton, BackButton,
    ::testing::Values(Back{"Form6", reachLinearUnderInverse, form6, "BUTTON5", form7},
                      Back{"Form7", reachInverseOverLinear, form7, "BUTTON9", form6},
                      Back{"Form11", reachAbortNotice, form11, "BUTTON12", form7}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace suchi::apptest
