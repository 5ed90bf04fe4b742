// Every handler's confirmation: No or Cancel changes nothing at all, Yes or OK does the
// handler's work. Each box is compared byte for byte with its owner, title, text, buttons and
// icon.
#include "tests/app/fixture.h"

namespace suchi::apptest {
namespace {

// One row drives both answers for one button. The title and text are pointers because the table is
// built during static initialization: it stores only addresses, and the strings are read once the
// tests run.
struct HandlerCase {
  const char* button;
  void (*reach)(Session&);
  Ref (*form)();
  const std::string* title;
  const std::string* text;
  int buttons;
  bool ends;           // Yes ends the program
  // Null in the rows where ends is true; the test calls it only for the other rows.
  void (*afterYes)();  // checks the handler's work when it does not end the program
  friend void PrintTo(const HandlerCase& c, std::ostream* os) { *os << c.button; }
};

void reachNothing(Session&) {}
// Queues steps only; nothing is clicked or typed until the session runs. The system is 2 x = 4.
void reachLinearWithSystem(Session& s) {
  choose(s, "RADIO7");
  fillLinear(s, "1", {"2"}, "4");
}
void reachLinearComputed(Session& s) {
  reachLinearWithSystem(s);
  press(s, form6, "BUTTON3", mb::kAnswerOk);
}
void reachInverseWithMatrix(Session& s) {
  choose(s, "RADIO11");
  fillInverse(s, "1", {"4"});
}
void reachInverseComputed(Session& s) {
  reachInverseWithMatrix(s);
  press(s, form7, "BUTTON7", mb::kAnswerOk);
}

// The reach functions leave different numbers of boxes behind: none for BUTTON1, one for BUTTON3
// (START), two for BUTTON4 (START and BUTTON3).
const HandlerCase kCases[] = {
    {"BUTTON1", reachNothing, mainForm, &sj::kCalc, &sj::kAskChoice, mb::kYesNo, false,
     [] { EXPECT_EQ(app::SCREENCODE, 6); }},
    {"BUTTON2", reachNothing, mainForm, &sj::kCalc, &sj::kAskEnd, mb::kYesNo, true, nullptr},
    {"BUTTON3", reachLinearWithSystem, form6, &sj::kLinear, &sj::kAskInput, mb::kOkCancel, false,
     [] {
       // With n = 1 the solution replaces the right-hand side in column n + 1 = 2: 4 / 2 = 2,
       // compared bit for bit.
       EXPECT_BITS(num::workspace().A(1, 2), 2.0);
       EXPECT_EQ(num::workspace().n, 1);
     }},
    {"BUTTON4", reachLinearComputed, form6, &sj::kResult, &sj::kAskResult, mb::kOkCancel, false,
     [] { EXPECT_EQ(items(app::FORM6, "LIST1"), (std::vector<std::string>{" 2"})); }},
    {"BUTTON5", reachLinearComputed, form6, &sj::kCalc, &sj::kAskBack, mb::kYesNo, false,
     [] {
       EXPECT_FALSE(isShown(app::FORM6));
       EXPECT_EQ(fieldText(app::FORM6, "EDIT26"), "");
     }},
    {"BUTTON6", reachLinearWithSystem, form6, &sj::kLinearSolve, &sj::kAskEnd, mb::kYesNo, true,
     nullptr},
    {"BUTTON7", reachInverseWithMatrix, form7, &sj::kInverse, &sj::kAskInput, mb::kOkCancel, false,
     [] {
       // The inverse replaces the matrix in place, 1 / 4 = 0.25, and nc stays at 1 because there
       // is no right-hand-side column.
       EXPECT_BITS(num::workspace().A(1, 1), 0.25);
       EXPECT_EQ(num::workspace().nc, 1);
     }},
    {"BUTTON8", reachInverseComputed, form7, &sj::kResult, &sj::kAskResult, mb::kOkCancel, false,
     [] { EXPECT_EQ(items(app::FORM7, "LIST2"), (std::vector<std::string>{" .25"})); }},
    {"BUTTON9", reachInverseComputed, form7, &sj::kCalc, &sj::kAskBack, mb::kYesNo, false,
     [] {
       EXPECT_FALSE(isShown(app::FORM7));
       EXPECT_EQ(fieldText(app::FORM7, "EDIT40"), "");
     }},
    {"BUTTON10", reachInverseWithMatrix, form7, &sj::kInverse, &sj::kAskEnd, mb::kYesNo, true,
     nullptr},
    {"BUTTON11", reachAbortNotice, form11, &sj::kInverse, &sj::kAskRecalc, mb::kYesNo, false,
     [] {
       EXPECT_EQ(app::SCREENCODE, 7);
       EXPECT_TRUE(isShown(app::FORM11));
     }},
    {"BUTTON12", reachAbortNotice, form11, &sj::kCalc, &sj::kAskBack, mb::kYesNo, false,
     [] {
       EXPECT_EQ(app::SCREENCODE, 0);
       // Going back from the notice resets the screen code but hides neither form, unlike BUTTON5
       // and BUTTON9, which hide their own.
       EXPECT_TRUE(isShown(app::FORM7));
       EXPECT_TRUE(isShown(app::FORM11));
     }},
    {"BUTTON13", reachAbortNotice, form11, &sj::kInverse, &sj::kAskEnd, mb::kYesNo, true, nullptr},
};

class HandlerTest : public ::testing::TestWithParam<HandlerCase> {};

TEST_P(HandlerTest, NoChangesNothingAndYesActs) {
  const HandlerCase c = GetParam();
  const bool yesNo = c.buttons == mb::kYesNo;
  Session s;
  c.reach(s);
  std::size_t boxesBefore = 0;
  Snapshot before;
  // The baseline has to be taken inside a step, since the steps queued by reach have not run when
  // the test body gets here.
  s.step([&] {
    boxesBefore = s.boxes().size();
    before = snapshot();
  });
  press(s, c.form, c.button, yesNo ? mb::kAnswerNo : mb::kAnswerCancel);
  s.step([&] {
    EXPECT_TRUE(snapshot() == before) << c.button << " changed something on No";
    // A failed ASSERT leaves only this lambda, which is enough to keep back() off an empty list;
    // the session carries on.
    ASSERT_EQ(s.boxes().size(), boxesBefore + 1);
    expectBox(s.boxes().back(), {c.form(), *c.title, *c.text, c.buttons, mb::kQuestion});
  });
  // The refusal left the state as it was, so the same session can press the button again without
  // repeating reach.
  press(s, c.form, c.button, yesNo ? mb::kAnswerYes : mb::kAnswerOk);
  s.step([&] {
    if (c.ends)
      ADD_FAILURE() << c.button << " Yes did not end the program";
    else
      c.afterYes();
  });
  s.run();
  // For an ending button the step above must stay in the queue, so exactly one is left.
  EXPECT_EQ(s.stepsLeft(), c.ends ? 1u : 0u);
  // The references stay filled after the end, so the owner can still be compared.
  ASSERT_EQ(s.boxes().size(), boxesBefore + 2);
  expectBox(s.boxes().back(), {c.form(), *c.title, *c.text, c.buttons, mb::kQuestion});
  EXPECT_EQ(s.fatalNotices(), 0);
}

// BUTTON14 on the abort notice has no handler: pressing it changes nothing and asks nothing.
TEST(Handlers, ButtonFourteenRunsNothing) {
  Session s;
  reachAbortNotice(s);
  Snapshot before;
  std::size_t boxes = 0;
  s.step([&] {
    before = snapshot();
    boxes = s.boxes().size();
    // No answer is prepared, as no box is expected.
    click(app::FORM11, "BUTTON14");
  });
  s.step([&] {
    EXPECT_TRUE(snapshot() == before);
    EXPECT_EQ(s.boxes().size(), boxes);
  });
  s.run();
  EXPECT_EQ(s.stepsLeft(), 0u);
}

// The button names serve as test name suffixes, so they must be unique in the table and purely
// alphanumeric.
INSTANTIATE_TEST_SUITE_P(EveryHandler, HandlerTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.button); });

}  // namespace
}  // namespace suchi::apptest
