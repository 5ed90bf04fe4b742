// Show results on both screens, the abort texts in EDIT38 and the inversion's own failures.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QHelpEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QToolTip>

#include "runtime/window_types.h"
#include "tests/app/fixture.h"

namespace suchi::apptest {
namespace {

using Items = std::vector<std::string>;

TEST(Listing, TwiceAfterOneCalculationListsTheSolutionTwice) {
  Session s;
  choose(s, "RADIO7");
  fillLinear(s, "3", {"2\n0\n0", "0\n4\n0", "0\n0\n8"}, "1\n2\n4");
  press(s, form6, "BUTTON3", mb::kAnswerOk);
  press(s, form6, "BUTTON4", mb::kAnswerOk);
  press(s, form6, "BUTTON4", mb::kAnswerCancel);
  press(s, form6, "BUTTON4", mb::kAnswerOk);
  s.step([] {
    EXPECT_EQ(items(app::FORM6, "LIST1"), (Items{" .5", " .5", " .5", " .5", " .5", " .5"}));
  });
  s.run();
  EXPECT_EQ(s.stepsLeft(), 0u);
}

// Before any calculation N and NC are 0: the loop runs once and lists A(1,0).
TEST(Listing, AtProgramStartListsOneZero) {
  Session s;
  choose(s, "RADIO7");
  press(s, form6, "BUTTON4", mb::kAnswerOk);
  s.step([] { EXPECT_EQ(items(app::FORM6, "LIST1"), (Items{" 0"})); });
  s.run();
  EXPECT_EQ(s.stepsLeft(), 0u);
}

// Each method's abort: the abort text in EDIT38, no box, the screen stays, and show results
// lists column NC as the method left it.
struct Abort {
  const char* name;
  const char* option;
  std::vector<QString> rows;
  QString rightHandSides;
  const std::string* reason;
  Items listed;
  friend void PrintTo(const Abort& c, std::ostream* os) { *os << c.name; }
};

class AbortTest : public ::testing::TestWithParam<Abort> {};

TEST_P(AbortTest, ShowsTheReasonAndListsColumnNC) {
  const Abort a = GetParam();
  Session s;
  choose(s, a.option);
  fillLinear(s, "2", a.rows, a.rightHandSides);
  press(s, form6, "BUTTON3", mb::kAnswerOk);
  s.step([&] {
    EXPECT_EQ(hexOf(fieldText(app::FORM6, "EDIT38")), hexOf(sj::kAbortHeading + *a.reason));
    EXPECT_EQ(app::SCREENCODE, 6);
    EXPECT_EQ(s.boxes().size(), 2u);
  });
  press(s, form6, "BUTTON4", mb::kAnswerOk);
  s.step([&] { EXPECT_EQ(items(app::FORM6, "LIST1"), a.listed); });
  // A later successful calculation leaves the abort text where it is.
  s.step([] {
    retype(app::FORM6, "EDIT27", "1\n0");
    retype(app::FORM6, "EDIT28", "0\n1");
  });
  press(s, form6, "BUTTON3", mb::kAnswerOk);
  s.step([&] {
    EXPECT_EQ(hexOf(fieldText(app::FORM6, "EDIT38")), hexOf(sj::kAbortHeading + *a.reason));
  });
  s.runToEnd();
}

INSTANTIATE_TEST_SUITE_P(
    EveryMethod, AbortTest,
    ::testing::Values(
        // Step 2's pivot is 4 - 2 x 2 = 0: column NC as step 1 left it.
        Abort{"GaussJordan", "RADIO7", {"1\n2", "2\n4"}, "3\n6", &sj::kZeroDiagonal, {" 3", " 0"}},
        // 1e-7 times the identity is below the tolerance at once: nothing transformed.
        Abort{"CompletePivoting",
              "RADIO8",
              {"1D-7\n0", "0\n1D-7"},
              "5\n6",
              &sj::kSingular,
              {" 5", " 6"}},
        // Diverging iterations leave the right-hand sides as read.
        Abort{"GaussSeidel", "RADIO9", {"1\n2", "2\n1"}, "3\n3", &sj::kSeidelReason, {" 3", " 3"}},
        Abort{"Jacobi", "RADIO10", {"1\n2", "2\n1"}, "3\n3", &sj::kJacobiReason, {" 3", " 3"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The Jacobi abort text has four blanks between its two sentences and one at its end.
TEST(Listing, JacobiAbortTextBlanks) {
  const std::string text = sj::kAbortHeading + sj::kJacobiReason;
  EXPECT_EQ(text.substr(sj::kAbortHeading.size() - 1, 4), "    ");
  EXPECT_EQ(text.back(), ' ');
  EXPECT_EQ(sj::kAbortHeading.size(), 36u);
  EXPECT_EQ(sj::kJacobiReason.size(), 28u);
}

// Show inverse of order 3 fills LIST2..LIST4 behind what they held and leaves LIST5.. alone.
TEST(Listing, InverseOfOrderThreeLeavesTheOtherListsAlone) {
  Session s;
  choose(s, "RADIO11");
  fillInverse(s, "5", {"1", "0\n2", "0\n0\n4", "0\n0\n0\n8", "0\n0\n0\n0\n16"});
  press(s, form7, "BUTTON7", mb::kAnswerOk);
  press(s, form7, "BUTTON8", mb::kAnswerOk);
  s.step([] {
    retype(app::FORM7, "EDIT39", "3");
    retype(app::FORM7, "EDIT40", "1\n2\n0");
    retype(app::FORM7, "EDIT41", "3\n4\n0");
    retype(app::FORM7, "EDIT42", "0\n0\n1");
  });
  press(s, form7, "BUTTON7", mb::kAnswerOk);
  press(s, form7, "BUTTON8", mb::kAnswerOk);
  s.step([] {
    EXPECT_EQ(items(app::FORM7, "LIST2"), (Items{" 1", " 0", " 0", " 0", " 0", "-2", " 1", " 0"}));
    EXPECT_EQ(items(app::FORM7, "LIST3"),
              (Items{" 0", " .5", " 0", " 0", " 0", " 1.5", "-.5", " 0"}));
    EXPECT_EQ(items(app::FORM7, "LIST4"),
              (Items{" 0", " 0", " .25", " 0", " 0", " 0", " 0", " 1"}));
    EXPECT_EQ(items(app::FORM7, "LIST5"), (Items{" 0", " 0", " 0", " .125", " 0"}));
    EXPECT_EQ(items(app::FORM7, "LIST6"), (Items{" 0", " 0", " 0", " 0", " .0625"}));
    for (int i = 7; i <= 11; ++i)
      EXPECT_TRUE(items(app::FORM7, ("LIST" + std::to_string(i)).c_str()).empty());
  });
  s.run();
  EXPECT_EQ(s.stepsLeft(), 0u);
}

// What a list shows of each item, as its delegate paints it.
std::vector<std::pair<QString, QString>> shownItems(suchi::rt::detail::ListBox* list) {
  std::vector<std::pair<QString, QString>> shown;
  list->doItemsLayout();  // the view lays its items out later, from its event loop
  for (int k = 0; k < list->count(); ++k)
    shown.emplace_back(list->itemText(k), list->shownItem(k).text);
  return shown;
}

// Long results in narrow lists: what shows keeps the sign, at least the first digit and the
// exponent of the whole text; the tooltip and the accessible text are whole.
TEST(Listing, AnOrderTenInverseShowsNoItemCutIntoAnotherValue) {
  std::vector<QString> rows;
  for (int i = 1; i <= 10; ++i) {
    QStringList line;
    for (int j = 1; j <= 10; ++j)
      line << (i == j ? QStringLiteral("3") : QString::number(1.0 / (i + j), 'g', 15));
    rows.push_back(line.join('\n'));
  }
  Session s;
  choose(s, "RADIO11");
  fillInverse(s, "10", rows);
  press(s, form7, "BUTTON7", mb::kAnswerOk);
  press(s, form7, "BUTTON8", mb::kAnswerOk);
  s.step([] {
    const QChar dots(0x2026);
    int cut = 0, withExponent = 0;
    widget(app::FORM7, "LIST2")->window()->show();
    QCoreApplication::processEvents();
    for (int i = 2; i <= 11; ++i) {
      auto* list = qobject_cast<suchi::rt::detail::ListBox*>(
          widget(app::FORM7, ("LIST" + std::to_string(i)).c_str()));
      ASSERT_EQ(list->count(), 10);
      for (const auto& [whole, shown] : shownItems(list)) {
        SCOPED_TRACE(whole.toStdString() + " shown as " + shown.toStdString());
        const qsizetype at = shown.indexOf(dots);
        if (at < 0) {
          EXPECT_EQ(shown, whole);
          continue;
        }
        ++cut;
        // The part before the ellipsis begins the whole text, with its sign and at least its
        // first digit; the part after ends it and holds the whole exponent.
        const qsizetype digit = whole.indexOf(QRegularExpression(QStringLiteral("[0-9]")));
        EXPECT_GT(at, digit);
        EXPECT_TRUE(whole.startsWith(shown.left(at)));
        EXPECT_TRUE(whole.endsWith(shown.mid(at + 1)));
        const qsizetype d = whole.indexOf(QChar('D'));
        if (d >= 0) {
          ++withExponent;
          EXPECT_EQ(shown.mid(at + 1), whole.mid(d));
        }
      }
      // The bar stays, narrowed to leave the text its room.
      const QScrollBar* bar = list->verticalScrollBar();
      EXPECT_TRUE(bar->isVisible());
      EXPECT_GE(bar->width(), suchi::rt::detail::ListBox::kNarrowestScrollBar);
      EXPECT_LT(bar->width(), list->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
      // The accessible text and the tooltip of an item are its whole text.
      QAccessibleInterface* a = QAccessible::queryAccessibleInterface(list);
      ASSERT_NE(a, nullptr);
      ASSERT_GT(a->childCount(), 0);
      EXPECT_EQ(a->child(0)->text(QAccessible::Name), list->itemText(0));
      const QRect first = list->visualRect(list->model()->index(0, 0));
      QHelpEvent help(QEvent::ToolTip, first.center(),
                      list->viewport()->mapToGlobal(first.center()));
      QCoreApplication::sendEvent(list->viewport(), &help);
      EXPECT_EQ(QToolTip::text(), list->itemText(0));
      QToolTip::hideText();
    }
    EXPECT_GT(cut, 0) << "the values are longer than the lists";
    EXPECT_GT(withExponent, 50) << "most of the inverse's elements have an exponent";
  });
  s.run();
  EXPECT_EQ(s.stepsLeft(), 0u);
}

// An overflow inside the inversion: a box owned by FORM7 with the abort heading and the
// overflow reason; FORM7 stays and no abort notice comes up.
TEST(Listing, InversionOverflowIsReportedOnTheInverseScreen) {
  Session s;
  choose(s, "RADIO11");
  fillInverse(s, "2", {"1D-200\n1D200", "1\n1"});
  s.step([&s] {
    s.answer(mb::kAnswerOk).answer(mb::kAnswerOk);
    click(app::FORM7, "BUTTON7");
  });
  s.step([] {
    EXPECT_EQ(app::SCREENCODE, 7);
    EXPECT_TRUE(isShown(app::FORM7));
    EXPECT_FALSE(isShown(app::FORM11));
    EXPECT_EQ(fieldText(app::FORM7, "EDIT40"), "1D-200\r\n1D200");
  });
  s.runToEnd();
  ASSERT_EQ(s.boxes().size(), 3u);
  expectBox(s.boxes()[2],
            {app::FORM7, sj::kInverse, sj::kAbortHeading + sj::kOverflow, mb::kOk, mb::kStop});
}

// A zero pivot from a FORM7 left on screen while FORM6 waits brings up the abort notice; the
// linear-system screen keeps its entries and the program goes on.
TEST(Listing, ZeroPivotWhileLinearScreenWaitsShowsTheAbortNotice) {
  Session s;
  choose(s, "RADIO11");
  fillInverse(s, "1", {"0"});
  choose(s, "RADIO7");
  fillLinear(s, "1", {"2"}, "4");
  press(s, form7, "BUTTON7", mb::kAnswerOk);
  s.step([] {
    EXPECT_EQ(app::SCREENCODE, 11);
    EXPECT_TRUE(isShown(app::FORM11));
    EXPECT_EQ(hexOf(fieldText(app::FORM11, "EDIT50")),
              hexOf(sj::kAbortHeading + sj::kZeroDiagonal));
    EXPECT_EQ(fieldText(app::FORM6, "EDIT26"), "1");
    EXPECT_EQ(fieldText(app::FORM6, "EDIT27"), "2");
  });
  press(s, form11, "BUTTON12", mb::kAnswerYes);
  s.step([] { EXPECT_EQ(app::SCREENCODE, 0); });
  s.run();
  EXPECT_EQ(s.stepsLeft(), 0u);
  EXPECT_EQ(s.interruptionNotices(), 0);
  EXPECT_EQ(s.fatalNotices(), 0);
}

// Show results on both screens after an order refused on FORM7 as past the workspace: it stays
// in NC, where it names no column of A, so neither screen lists anything and the program goes
// on.
TEST(Listing, ShowResultsAfterAnOrderPastTheWorkspace) {
  Session s;
  choose(s, "RADIO7");
  choose(s, "RADIO11");
  fillInverse(s, "1D300", {"4"});
  s.step([&s] {
    s.answer(mb::kAnswerOk).answer(mb::kAnswerOk);
    click(app::FORM7, "BUTTON7");
  });
  press(s, form7, "BUTTON8", mb::kAnswerOk);
  press(s, form6, "BUTTON4", mb::kAnswerOk);
  s.step([] {
    EXPECT_EQ(num::workspace().nc, 1e300);
    EXPECT_TRUE(items(app::FORM7, "LIST2").empty());
    EXPECT_TRUE(items(app::FORM6, "LIST1").empty());
  });
  s.runToEnd();
}

}  // namespace
}  // namespace suchi::apptest
