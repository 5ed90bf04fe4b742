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
  s.run();
  EXPECT_EQ(s.stepsLeft(), 0u);
  EXPECT_EQ(s.fatalNotices(), 0);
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
    EXPECT_BITS_EQ(ws.a[1][2], 0.5);
    EXPECT_BITS_EQ(ws.a[2][1], 0.0);
    EXPECT_BITS_EQ(ws.a[1][3], 0.0);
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
  s.step([] { EXPECT_BITS_EQ(num::workspace().a[1][2], static_cast<double>(0.1f)); });
  s.run();
  EXPECT_EQ(s.stepsLeft(), 0u);
}

// The inverse screen: 2.5 reads two rows of two elements, 0 reads A(1,1) alone, 10 passes.
TEST(Entry, InverseOrdersTwoAndAHalfAndZero) {
  Session s;
  choose(s, "RADIO11");
  fillInverse(s, "2.5", {"1\n2\n9", "3\n4\n9", "9\n9\n9"});
  press(s, form7, "BUTTON7", mb::kAnswerOk);
  press(s, form7, "BUTTON8", mb::kAnswerOk);
  s.step([] {
    const num::Workspace& ws = num::workspace();
    EXPECT_EQ(ws.nc, 2.5);
    EXPECT_BITS_EQ(ws.a[1][3], 0.0);
    EXPECT_BITS_EQ(ws.a[3][1], 0.0);
    EXPECT_BITS_EQ(ws.a[3][3], 0.0);
    EXPECT_EQ(items(app::FORM7, "LIST2"), (std::vector<std::string>{"-2", " 1"}));
    EXPECT_EQ(items(app::FORM7, "LIST3"), (std::vector<std::string>{" 1.5", "-.5"}));
    EXPECT_TRUE(items(app::FORM7, "LIST4").empty());
    retype(app::FORM7, "EDIT39", "0");
    retype(app::FORM7, "EDIT40", "8\n5");
  });
  press(s, form7, "BUTTON7", mb::kAnswerOk);
  s.step([] {
    const num::Workspace& ws = num::workspace();
    EXPECT_EQ(ws.nc, 0);
    EXPECT_BITS_EQ(ws.a[1][1], 0.125);
    EXPECT_BITS_EQ(ws.a[1][2], 1.0);  // left from the inverse of order 2.5, not read again
  });
  s.run();
  EXPECT_EQ(s.stepsLeft(), 0u);
  EXPECT_EQ(s.fatalNotices(), 0);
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

// The linear-system screen takes a whole order from 1 to 10 and refuses every other one,
// empty included, with a box of its own that has one button: nothing is read.
struct RefusedOrder {
  const char* order;
  const std::string* text;
};

class RefusedLinearOrder : public ::testing::TestWithParam<RefusedOrder> {};

TEST_P(RefusedLinearOrder, NothingIsRead) {
  const RefusedOrder r = GetParam();
  Session s;
  choose(s, "RADIO7");
  fillLinear(s, "2", {"1\n0", "0\n1"}, "3\n4");
  press(s, form6, "BUTTON3", mb::kAnswerOk);
  Snapshot before;
  s.step([&] {
    retype(app::FORM6, "EDIT26", r.order);
    retype(app::FORM6, "EDIT27", "7\n7");
    before = snapshot();
  });
  s.step([&s] {
    s.answer(mb::kAnswerOk).answer(mb::kAnswerOk);
    click(app::FORM6, "BUTTON3");
  });
  s.step([&] { EXPECT_TRUE(snapshot() == before); });
  press(s, form6, "BUTTON4", mb::kAnswerOk);
  s.step([] { EXPECT_EQ(items(app::FORM6, "LIST1"), (std::vector<std::string>{" 3", " 4"})); });
  s.run();
  EXPECT_EQ(s.stepsLeft(), 0u);
  ASSERT_EQ(s.boxes().size(), 5u);
  expectBox(s.boxes()[3], {app::FORM6, sj::kInputError, *r.text, mb::kOk, mb::kStop});
}

INSTANTIATE_TEST_SUITE_P(
    OrdersOutsideOneToTen, RefusedLinearOrder,
    ::testing::Values(RefusedOrder{"", &sj::kOrderRange},
                      RefusedOrder{"0", &sj::kOrderRange},
                      RefusedOrder{"-3", &sj::kOrderRange},
                      RefusedOrder{"2.5", &sj::kOrderRange},
                      RefusedOrder{"abc", &sj::kOrderRange},
                      RefusedOrder{"10.5", &sj::kMaxTen},
                      RefusedOrder{"11", &sj::kMaxTen},
                      RefusedOrder{"1E2", &sj::kMaxTen}));

// Above 10 on the inverse screen: OK and Cancel both end the handler. Nothing is read, but the
// order was stored in NC before the test, so show results lists 11 rows of 11 elements (row 11
// into LIST2), all still as the last inversion of order 1 left them.
class RefusedInverseOrder : public ::testing::TestWithParam<int> {};

TEST_P(RefusedInverseOrder, EitherAnswerEndsTheHandlerWithTheOrderInNC) {
  const int answer = GetParam();
  Session s;
  choose(s, "RADIO11");
  fillInverse(s, "1", {"4"});
  press(s, form7, "BUTTON7", mb::kAnswerOk);
  Snapshot before;
  s.step([&] {
    retype(app::FORM7, "EDIT39", "11");
    retype(app::FORM7, "EDIT40", "2");
    before = snapshot();
  });
  s.step([&s, answer] {
    s.answer(mb::kAnswerOk).answer(answer);
    click(app::FORM7, "BUTTON7");
  });
  s.step([&] {
    Snapshot after = snapshot();
    EXPECT_EQ(after.nc, 11);
    after.nc = before.nc;
    EXPECT_TRUE(after == before);
  });
  press(s, form7, "BUTTON8", mb::kAnswerOk);
  s.step([] {
    std::vector<std::string> first(1, " .25"), zeros(11, " 0");
    first.insert(first.end(), 10, " 0");
    first.insert(first.end(), zeros.begin(), zeros.end());
    EXPECT_EQ(items(app::FORM7, "LIST2"), first);
    EXPECT_EQ(items(app::FORM7, "LIST11"), zeros);
  });
  s.run();
  EXPECT_EQ(s.stepsLeft(), 0u);
  EXPECT_EQ(s.fatalNotices(), 0);
  ASSERT_EQ(s.boxes().size(), 5u);
  expectBox(s.boxes()[3], {app::FORM7, sj::kInputError, sj::kMaxTen, mb::kOkCancel, mb::kStop});
}

// A refused order past the rows of A: show results stops at the last row and column A has
// instead of ending the program with an index error.
TEST(RefusedInverseOrder, PastTheWorkspaceListsUpToItsLastElement) {
  Session s;
  choose(s, "RADIO11");
  fillInverse(s, "1", {"4"});
  press(s, form7, "BUTTON7", mb::kAnswerOk);
  s.step([&] { retype(app::FORM7, "EDIT39", "1D300"); });
  s.step([&s] {
    s.answer(mb::kAnswerOk).answer(mb::kAnswerOk);
    click(app::FORM7, "BUTTON7");
  });
  press(s, form7, "BUTTON8", mb::kAnswerOk);
  // Rows 1 and 11..30 go to LIST2, 30 elements each; row 10 to LIST11.
  s.step([] {
    EXPECT_EQ(items(app::FORM7, "LIST2").size(), 21u * 30u);
    EXPECT_EQ(items(app::FORM7, "LIST11").size(), 30u);
  });
  s.run();
  EXPECT_EQ(s.stepsLeft(), 0u);
  EXPECT_EQ(s.fatalNotices(), 0);
}

INSTANTIATE_TEST_SUITE_P(OkAndCancel, RefusedInverseOrder,
                         ::testing::Values(mb::kAnswerOk, mb::kAnswerCancel));

// An entry too large for its type stops the handler with a box naming it; every field keeps
// its text and the workspace keeps A, N and NC.
struct Overflowing {
  const char* name;
  bool inverse;
  const char* order;
  std::vector<const char*> rows;
  const char* rightHandSides;
  const std::string* text;
};

class OverflowingEntry : public ::testing::TestWithParam<Overflowing> {};

TEST_P(OverflowingEntry, IsRefusedAndChangesNothing) {
  const Overflowing o = GetParam();
  Session s;
  // A calculation first, so that the workspace holds something to keep.
  choose(s, o.inverse ? "RADIO11" : "RADIO8");
  if (o.inverse) fillInverse(s, "2", {"1\n2", "3\n4"});
  else fillLinear(s, "2", {"1\n2", "3\n4"}, "5\n6");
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
  s.run();
  EXPECT_EQ(s.stepsLeft(), 0u);
  EXPECT_EQ(s.fatalNotices(), 0);
  ASSERT_FALSE(s.boxes().empty());
  expectBox(s.boxes().back(),
            {o.inverse ? app::FORM7 : app::FORM6, sj::kInputError, *o.text, mb::kOk, mb::kStop});
}

INSTANTIATE_TEST_SUITE_P(
    EveryKindOfEntry, OverflowingEntry,
    ::testing::Values(
        Overflowing{"LinearOrder", false, "1E39", {"1"}, "1", &sj::kOrderTooLarge},
        Overflowing{"Coefficient", false, "3", {"1\n0\n0", "0\n1\n1E39", "0\n0\n1"}, "1\n2\n3",
                    &sj::kCoefficient23TooLarge},
        Overflowing{"Constant", false, "3", {"1\n0\n0", "0\n1\n0", "0\n0\n1"}, "1\n2\n1D309",
                    &sj::kConstant3TooLarge},
        Overflowing{"InverseOrder", true, "1E39", {"1"}, nullptr, &sj::kOrderTooLarge},
        Overflowing{"Element", true, "2", {"1\n1E39", "3\n4"}, nullptr, &sj::kElement12TooLarge}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace suchi::apptest
