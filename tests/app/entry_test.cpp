// Reading the order and the entries on both compute screens, with the refusals of orders and
// of entries too large for their type.
#include "tests/app/fixture.h"

namespace suchi::apptest {
namespace {

// Order 10 from ten short row fields: row i holds only its first i lines, the diagonal i, so
// the missing coefficients read as 0; the right-hand side i*i gives the unknown i.
TEST(Entry, OrderTenFromShortRowFields) {
  Session s;
  choose(s, "RADIO7");
  std::vector<QString> rows;
  QString rightHandSides;
  for (int i = 1; i <= 10; ++i) {
    QString row;
    for (int j = 1; j < i; ++j) row += "0\n";
    rows.push_back(row + QString::number(i));
    rightHandSides += QString::number(i * i) + (i < 10 ? "\n" : "");
  }
  fillLinear(s, "10", rows, rightHandSides);
  press(s, form6, "BUTTON3", mb::kAnswerOk);
  press(s, form6, "BUTTON4", mb::kAnswerOk);
  s.step([] {
    const num::Workspace& ws = num::workspace();
    EXPECT_EQ(ws.n, 10);
    EXPECT_EQ(ws.nc, 11);
    std::vector<std::string> expected;
    for (int i = 1; i <= 10; ++i) expected.push_back(" " + std::to_string(i));
    EXPECT_EQ(items(app::FORM6, "LIST1"), expected);
    EXPECT_EQ(fieldText(app::FORM6, "EDIT38"), "");
  });
  s.runToEnd();
}

// Order 1: A(1,1) from line 1 of EDIT27 and A(1,2) from line 1 of EDIT37; lines beyond the
// order are not read.
TEST(Entry, OrderOneReadsOneCoefficientAndOneConstant) {
  Session s;
  choose(s, "RADIO7");
  fillLinear(s, "1", {"4\n99", "77"}, "2\n55");
  press(s, form6, "BUTTON3", mb::kAnswerOk);
  s.step([] {
    const num::Workspace& ws = num::workspace();
    EXPECT_EQ(ws.n, 1);
    EXPECT_EQ(ws.nc, 2);
    EXPECT_BITS(ws.a[1][2], 0.5);
    EXPECT_BITS(ws.a[2][1], 0.0);
    EXPECT_BITS(ws.a[1][3], 0.0);
  });
  s.run();
  EXPECT_EQ(s.stepsLeft(), 0u);
}

// A short decimal entry is read with single precision, stored exactly as a double.
TEST(Entry, ShortDecimalEntriesKeepSinglePrecision) {
  Session s;
  choose(s, "RADIO7");
  fillLinear(s, "1", {"1"}, "0.1");
  press(s, form6, "BUTTON3", mb::kAnswerOk);
  s.step([] { EXPECT_BITS(num::workspace().a[1][2], static_cast<double>(0.1f)); });
  s.run();
  EXPECT_EQ(s.stepsLeft(), 0u);
}

TEST(Entry, InverseOrderTenPasses) {
  Session s;
  choose(s, "RADIO11");
  std::vector<QString> rows;
  for (int i = 1; i <= 10; ++i) {
    QString row;
    for (int j = 1; j < i; ++j) row += "0\n";
    rows.push_back(row + "2");
  }
  fillInverse(s, "10", rows);
  press(s, form7, "BUTTON7", mb::kAnswerOk);
  press(s, form7, "BUTTON8", mb::kAnswerOk);
  s.step([] {
    EXPECT_EQ(num::workspace().nc, 10);
    for (int i = 1; i <= 10; ++i) {
      std::vector<std::string> row(10, " 0");
      row[i - 1] = " .5";
      EXPECT_EQ(items(app::FORM7, ("LIST" + std::to_string(i + 1)).c_str()), row) << i;
    }
  });
  s.run();
  EXPECT_EQ(s.stepsLeft(), 0u);
}

// Both screens take a whole order from 1 to 10 and refuse every other one, empty included,
// with an OK box of their own: nothing is read, the workspace keeps the last calculation and
// show results lists it as before on FORM6; on FORM7 it lists nothing after a refused order.
struct RefusedOrder {
  const char* order;
  bool inverse;
  const std::string* text;
  friend void PrintTo(const RefusedOrder& c, std::ostream* os) {
    *os << c.order << (c.inverse ? " on FORM7" : " on FORM6");
  }
};

class RefusedOrderTest : public ::testing::TestWithParam<RefusedOrder> {};

TEST_P(RefusedOrderTest, NothingIsRead) {
  const RefusedOrder r = GetParam();
  Ref (*const form)() = r.inverse ? form7 : form6;
  Session s;
  if (r.inverse) {
    choose(s, "RADIO11");
    fillInverse(s, "2", {"1\n2", "3\n4"});
  } else {
    choose(s, "RADIO7");
    fillLinear(s, "2", {"1\n0", "0\n1"}, "3\n4");
  }
  press(s, form, r.inverse ? "BUTTON7" : "BUTTON3", mb::kAnswerOk);
  Snapshot before;
  s.step([&] {
    retype(form(), r.inverse ? "EDIT39" : "EDIT26", r.order);
    retype(form(), r.inverse ? "EDIT40" : "EDIT27", "7\n7");
    before = snapshot();
  });
  s.step([&] {
    s.answer(mb::kAnswerOk).answer(mb::kAnswerOk);
    click(form(), r.inverse ? "BUTTON7" : "BUTTON3");
  });
  s.step([&] { EXPECT_TRUE(snapshot() == before); });
  press(s, form, r.inverse ? "BUTTON8" : "BUTTON4", mb::kAnswerOk);
  s.step([&] {
    if (r.inverse) {
      EXPECT_TRUE(snapshot() == before) << "a refused order left something to list";
    } else {
      EXPECT_EQ(items(app::FORM6, "LIST1"), (std::vector<std::string>{" 3", " 4"}));
    }
  });
  s.run();
  EXPECT_EQ(s.stepsLeft(), 0u);
  ASSERT_EQ(s.boxes().size(), 5u);
  expectBox(s.boxes()[3], {form(), sj::kInputError, *r.text, mb::kOk, mb::kStop});
}

INSTANTIATE_TEST_SUITE_P(OrdersOutsideOneToTen, RefusedOrderTest,
                         ::testing::Values(RefusedOrder{"", false, &sj::kOrderRange},
                                           RefusedOrder{"0", false, &sj::kOrderRange},
                                           RefusedOrder{"-3", false, &sj::kOrderRange},
                                           RefusedOrder{"2.5", false, &sj::kOrderRange},
                                           RefusedOrder{"10.5", false, &sj::kMaxTen},
                                           RefusedOrder{"11", false, &sj::kMaxTen},
                                           RefusedOrder{"1E2", false, &sj::kMaxTen},
                                           RefusedOrder{"", true, &sj::kDegreeRange},
                                           RefusedOrder{"0", true, &sj::kDegreeRange},
                                           RefusedOrder{"-3", true, &sj::kDegreeRange},
                                           RefusedOrder{"2.5", true, &sj::kDegreeRange},
                                           RefusedOrder{"0.5", true, &sj::kDegreeRange}));

// Above 10 on the inverse screen the box offers OK and Cancel, and both end the handler. The
// order is stored in NC before the test, and show results then lists nothing: no inverse of
// that order exists, and the rows of A past the last inversion are not one.
struct AboveTen {
  const char* order;
  int answer;
  friend void PrintTo(const AboveTen& c, std::ostream* os) {
    *os << c.order << ", answer " << c.answer;
  }
};

class RefusedInverseOrder : public ::testing::TestWithParam<AboveTen> {};

TEST_P(RefusedInverseOrder, EitherAnswerEndsTheHandlerAndNothingIsListed) {
  const AboveTen a = GetParam();
  Session s;
  choose(s, "RADIO11");
  fillInverse(s, "1", {"4"});
  press(s, form7, "BUTTON7", mb::kAnswerOk);
  Snapshot before;
  s.step([&] {
    retype(app::FORM7, "EDIT39", a.order);
    retype(app::FORM7, "EDIT40", "2");
    before = snapshot();
  });
  s.step([&s, a] {
    s.answer(mb::kAnswerOk).answer(a.answer);
    click(app::FORM7, "BUTTON7");
  });
  press(s, form7, "BUTTON8", mb::kAnswerOk);
  s.step([&] {
    Snapshot after = snapshot();
    EXPECT_EQ(after.nc, num::workspace().nc);
    EXPECT_GT(after.nc, 10);
    after.nc = before.nc;
    EXPECT_TRUE(after == before);
  });
  // The next inversion lists again.
  s.step([] { retype(app::FORM7, "EDIT39", "1"); });
  press(s, form7, "BUTTON7", mb::kAnswerOk);
  press(s, form7, "BUTTON8", mb::kAnswerOk);
  s.step([] { EXPECT_EQ(items(app::FORM7, "LIST2"), (std::vector<std::string>{" .5"})); });
  s.runToEnd();
  ASSERT_EQ(s.boxes().size(), 7u);
  expectBox(s.boxes()[3], {app::FORM7, sj::kInputError, sj::kMaxTen, mb::kOkCancel, mb::kStop});
}

INSTANTIATE_TEST_SUITE_P(OkAndCancel, RefusedInverseOrder,
                         ::testing::Values(AboveTen{"11", mb::kAnswerOk},
                                           AboveTen{"11", mb::kAnswerCancel},
                                           AboveTen{"1D300", mb::kAnswerOk},
                                           AboveTen{"10.5", mb::kAnswerCancel}));

// An entry too large for its type stops the handler with a box naming it; every field keeps
// its text and the workspace keeps A, N and NC.
struct Overflowing {
  const char* name;
  bool inverse;
  const char* order;
  std::vector<const char*> rows;
  const char* rightHandSides;
  const std::string* text;
  friend void PrintTo(const Overflowing& c, std::ostream* os) { *os << c.name; }
};

class OverflowingEntry : public ::testing::TestWithParam<Overflowing> {};

TEST_P(OverflowingEntry, IsRefusedAndChangesNothing) {
  const Overflowing o = GetParam();
  Session s;
  // A calculation first, so that the workspace holds something to keep.
  choose(s, o.inverse ? "RADIO11" : "RADIO8");
  if (o.inverse)
    fillInverse(s, "2", {"1\n2", "3\n4"});
  else
    fillLinear(s, "2", {"1\n2", "3\n4"}, "5\n6");
  press(s, o.inverse ? form7 : form6, o.inverse ? "BUTTON7" : "BUTTON3", mb::kAnswerOk);
  Snapshot before;
  s.step([&] {
    const Ref form = o.inverse ? app::FORM7 : app::FORM6;
    retype(form, o.inverse ? "EDIT39" : "EDIT26", o.order);
    for (std::size_t i = 0; i < o.rows.size(); ++i)
      retype(form, ("EDIT" + std::to_string((o.inverse ? 40 : 27) + i)).c_str(), o.rows[i]);
    if (!o.inverse) retype(form, "EDIT37", o.rightHandSides);
    before = snapshot();
  });
  s.step([&] {
    s.answer(mb::kAnswerOk).answer(mb::kAnswerOk);
    click(o.inverse ? app::FORM7 : app::FORM6, o.inverse ? "BUTTON7" : "BUTTON3");
  });
  s.step([&] {
    EXPECT_TRUE(snapshot() == before);
    EXPECT_EQ(app::SCREENCODE, o.inverse ? 7 : 6);
  });
  s.runToEnd();
  ASSERT_FALSE(s.boxes().empty());
  expectBox(s.boxes().back(),
            {o.inverse ? app::FORM7 : app::FORM6, sj::kInputError, *o.text, mb::kOk, mb::kStop});
}

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfEntry, OverflowingEntry,
    ::testing::Values(
        Overflowing{"LinearOrder", false, "1E39", {"1"}, "1", &sj::kOrderTooLarge},
        Overflowing{"Coefficient",
                    false,
                    "3",
                    {"1\n0\n0", "0\n1\n1E39", "0\n0\n1"},
                    "1\n2\n3",
                    &sj::kCoefficient23TooLarge},
        Overflowing{"Constant",
                    false,
                    "3",
                    {"1\n0\n0", "0\n1\n0", "0\n0\n1"},
                    "1\n2\n1D309",
                    &sj::kConstant3TooLarge},
        Overflowing{"InverseOrder", true, "1E39", {"1"}, nullptr, &sj::kDegreeTooLarge},
        Overflowing{"Element", true, "2", {"1\n1E39", "3\n4"}, nullptr, &sj::kElement12TooLarge}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace suchi::apptest
