// The worked examples of the user guide in README.md, entered as the guide tells a new user to
// enter them, with the texts the guide says the screen shows.
#include "tests/app/fixture.h"

namespace suchi::apptest {
namespace {

using Items = std::vector<std::string>;

// 2 x1 + x2 = 5 and x1 + 3 x2 = 10, by Gauss-Jordan elimination.
TEST(Guide, LinearSystemOfOrderTwo) {
  Session s;
  choose(s, "RADIO7");
  fillLinear(s, "2", {"2\n1", "1\n3"}, "5\n10");
  press(s, form6, "BUTTON3", mb::kAnswerOk);
  press(s, form6, "BUTTON4", mb::kAnswerOk);
  s.step([] {
    EXPECT_EQ(items(app::FORM6, "LIST1"), (Items{" 1", " 3"}));
    EXPECT_EQ(fieldText(app::FORM6, "EDIT38"), "");
  });
  s.run();
  EXPECT_EQ(s.stepsLeft(), 0u);
}

// The inverse of ((4, 7), (2, 6)) is ((0.6, -0.7), (-0.2, 0.4)): row i in LIST(i+1).
TEST(Guide, InverseOfOrderTwo) {
  Session s;
  choose(s, "RADIO11");
  fillInverse(s, "2", {"4\n7", "2\n6"});
  press(s, form7, "BUTTON7", mb::kAnswerOk);
  press(s, form7, "BUTTON8", mb::kAnswerOk);
  s.step([] {
    EXPECT_EQ(items(app::FORM7, "LIST2"), (Items{" .6", "-.7"}));
    EXPECT_EQ(items(app::FORM7, "LIST3"), (Items{"-.2", " .4"}));
  });
  s.run();
  EXPECT_EQ(s.stepsLeft(), 0u);
}

// x = b for b written three ways: "0.1" enters with single precision, "0.1#" and "0.10000000"
// with double.
TEST(Guide, ShortDecimalEntersWithSinglePrecision) {
  Session s;
  choose(s, "RADIO7");
  fillLinear(s, "3", {"1\n0\n0", "0\n1\n0", "0\n0\n1"}, "0.1\n0.1#\n0.10000000");
  press(s, form6, "BUTTON3", mb::kAnswerOk);
  press(s, form6, "BUTTON4", mb::kAnswerOk);
  s.step([] { EXPECT_EQ(items(app::FORM6, "LIST1"), (Items{" .100000001490116", " .1", " .1"})); });
  s.run();
  EXPECT_EQ(s.stepsLeft(), 0u);
}

}  // namespace
}  // namespace suchi::apptest
