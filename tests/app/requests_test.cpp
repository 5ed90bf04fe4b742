// A calculation runs under the name its screen shows: INPUT OK on a FORM6 left on screen after
// each path back to the selection screen.
#include <cstring>

#include "numeric/methods.h"
#include "tests/app/fixture.h"

namespace suchi::apptest {
namespace {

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
  return methodCode == 7 ? sj::kMethod7 : methodCode == 8 ? sj::kMethod8
                                          : methodCode == 9 ? sj::kMethod9
                                                            : sj::kMethod10;
}

struct Path {
  const char* name;
  const char* option;         // the method FORM6 is entered with
  void (*after)(Session& s);  // what the user does next, before INPUT OK on FORM6
  double methodCodeAfter;     // METHODCODE when INPUT OK is pressed
};

void startInverse(Session& s) { choose(s, "RADIO11"); }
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
void startAnotherMethod(Session& s) { choose(s, "RADIO10"); }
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
    const double named = shown == sj::kMethod7 ? 7 : shown == sj::kMethod8 ? 8 : shown == sj::kMethod9 ? 9 : 10;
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
  s.run();
  EXPECT_EQ(s.stepsLeft(), 0u);
  EXPECT_EQ(s.fatalNotices(), 0);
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

}  // namespace
}  // namespace suchi::apptest
