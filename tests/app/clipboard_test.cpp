// Results out through the clipboard and a matrix in: Ctrl+C in a result list, the copy submenu's
// "計算結果(&R)", and a block pasted into a row field, all through the played widgets.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTest>
#include <QTimer>

#include "numeric/methods.h"
#include "runtime/window_types.h"
#include "tests/app/fixture.h"
#include "textconv/parse.h"
#include "textconv/sjis.h"

namespace suchi::apptest {
namespace {

using Items = std::vector<std::string>;

QString clipboardText() {
  return QGuiApplication::clipboard()->text();
}
void setClipboard(const QString& text) {
  QGuiApplication::clipboard()->setText(text);
}

// Opens the form's context menu and picks an item by its mnemonics, key after key, as a user
// does from the keyboard; a menu still open after a second is closed, failing the test.
void chooseFromFormMenu(Ref form, QList<Qt::Key> keys) {
  QWidget* f = formWidget(form);
  // The menu runs its own event loop: the keys come from a timer inside it.
  QTimer driver;
  int ticks = 0;
  QObject::connect(&driver, &QTimer::timeout, [&] {
    if (++ticks > 200) {
      ADD_FAILURE() << "the menu stayed open";
      while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
      driver.stop();
      return;
    }
    QWidget* popup = QApplication::activePopupWidget();
    if (popup && !keys.isEmpty()) QTest::keyClick(popup, keys.takeFirst());
  });
  driver.start(5);
  const QPoint at = f->rect().center();
  QContextMenuEvent event(QContextMenuEvent::Keyboard, at, f->mapToGlobal(at));
  QApplication::sendEvent(f, &event);
  driver.stop();
  EXPECT_TRUE(keys.isEmpty()) << keys.size() << " keys were not pressed";
}

void copyResults(Ref form) {
  chooseFromFormMenu(form, {Qt::Key_Y, Qt::Key_R});
}

void pasteInto(Ref form, const char* field, const QString& text) {
  setClipboard(text);
  QWidget* w = widget(form, field);
  w->setFocus(Qt::OtherFocusReason);
  QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier);
}

// The matrix of order 3 whose inverse has ninths in it (its determinant is 9).
const std::vector<QString> kMatrix = {"4\n7\n2", "3\n6\n1", "2\n5\n3"};

TEST(Clipboard, InverseCopiedOutAndPastedBackGivesTheInverseOfTheInverse) {
  QString copied;
  Items inverse;
  {
    Session s;
    choose(s, "RADIO11");
    fillInverse(s, "3", kMatrix);
    press(s, form7, "BUTTON7", mb::kAnswerOk);
    press(s, form7, "BUTTON8", mb::kAnswerOk);
    s.step([&] {
      setClipboard(QStringLiteral("stale"));
      copyResults(app::FORM7);
      copied = clipboardText();
      for (int i = 2; i <= 4; ++i) {
        const Items row = items(app::FORM7, ("LIST" + std::to_string(i)).c_str());
        ASSERT_EQ(row.size(), 3u);
        inverse.insert(inverse.end(), row.begin(), row.end());
      }
    });
    s.run();
    EXPECT_EQ(s.stepsLeft(), 0u);
  }
  // The rows of the inverse, row i from LIST(i+1), its items as listed between tabs.
  QStringList expectedRows;
  for (int i = 0; i < 3; ++i) {
    QStringList row;
    for (int j = 0; j < 3; ++j) row << QString::fromStdString(fromShiftJis(inverse[3 * i + j]));
    expectedRows << row.join(QChar('\t'));
  }
  ASSERT_EQ(copied, expectedRows.join(QChar('\n')));

  // What the calculation gives for the pasted texts, read as NUMVALUE reads them.
  num::Workspace expectedWs;
  expectedWs.nc = 3;
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) expectedWs.A(i, j) = NUMVALUE(inverse[3 * (i - 1) + (j - 1)]);
  ASSERT_EQ(num::invert(expectedWs), num::InversionOutcome::kDone);
  std::vector<Items> expectedListing(3);
  num::listInverse(expectedWs, [&](int row, std::string_view item) {
    expectedListing[row - 1].emplace_back(item);
  });

  Session s;
  choose(s, "RADIO11");
  s.step([&] {
    pasteInto(app::FORM7, "EDIT40", copied);
    EXPECT_EQ(fieldText(app::FORM7, "EDIT39"), "3");
    for (int i = 0; i < 3; ++i) {
      const std::string field = "EDIT" + std::to_string(40 + i);
      EXPECT_EQ(fieldText(app::FORM7, field.c_str()),
                inverse[3 * i] + "\r\n" + inverse[3 * i + 1] + "\r\n" + inverse[3 * i + 2]);
    }
    EXPECT_EQ(fieldText(app::FORM7, "EDIT43"), "");
  });
  press(s, form7, "BUTTON7", mb::kAnswerOk);
  press(s, form7, "BUTTON8", mb::kAnswerOk);
  s.step([&] {
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(items(app::FORM7, ("LIST" + std::to_string(i + 2)).c_str()), expectedListing[i])
          << "row " << i + 1;
    EXPECT_EQ(items(app::FORM7, "LIST5"), Items{});
  });
  s.runToEnd();
}

TEST(Clipboard, CtrlCInTheSolutionListAndTheResultsItemCopyEveryItem) {
  Session s;
  choose(s, "RADIO7");
  // 2x + y = 5, x + 3y = 10 and x = 0.1 (single precision): three items of different forms.
  fillLinear(s, "3", {"2\n1\n0", "1\n3\n0", "0\n0\n1"}, "5\n10\n0.1");
  press(s, form6, "BUTTON3", mb::kAnswerOk);
  press(s, form6, "BUTTON4", mb::kAnswerOk);
  s.step([] {
    ASSERT_EQ(items(app::FORM6, "LIST1"), (Items{" 1", " 3", " .100000001490116"}));
    auto* list = qobject_cast<rt::detail::ListBox*>(widget(app::FORM6, "LIST1"));
    list->setFocus(Qt::OtherFocusReason);
    // One item selected: still every item goes out.
    list->setCurrentIndex(list->model()->index(1, 0));
    setClipboard(QStringLiteral("stale"));
    QTest::keyClick(list, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboardText(), QStringLiteral(" 1\n 3\n .100000001490116"));
    setClipboard(QStringLiteral("stale"));
    copyResults(app::FORM6);
    EXPECT_EQ(clipboardText(), QStringLiteral(" 1\n 3\n .100000001490116"));
  });
  s.run();
  EXPECT_EQ(s.stepsLeft(), 0u);
}

// The first two items stay as they were (the text screen, as text), and with nothing to copy
// the clipboard is left alone.
TEST(Clipboard, TextItemStaysAndEmptyResultsCopyNothing) {
  Session s;
  choose(s, "RADIO7");
  s.step([] {
    setClipboard(QStringLiteral("stale"));
    chooseFromFormMenu(app::FORM6, {Qt::Key_Y, Qt::Key_T});
    EXPECT_EQ(clipboardText(), QString(23, QChar('\n')));
    setClipboard(QStringLiteral("stale"));
    // Disabled: its mnemonic picks nothing, and Escape closes the submenu and the menu.
    chooseFromFormMenu(app::FORM6, {Qt::Key_Y, Qt::Key_R, Qt::Key_Escape, Qt::Key_Escape});
    EXPECT_EQ(clipboardText(), QStringLiteral("stale"));
    QTest::keyClick(widget(app::FORM6, "LIST1"), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(clipboardText(), QStringLiteral("stale"));
  });
  s.run();
}

TEST(Clipboard, TerminalBlockWithRightHandSidesFillsTheLinearSystem) {
  Session s;
  choose(s, "RADIO7");
  s.step([] {
    typeInto(app::FORM6, "EDIT37", "9\n9\n9\n8");
    pasteInto(app::FORM6, "EDIT28", "   2   1   5\n   1   3  10\n\n");
    EXPECT_EQ(fieldText(app::FORM6, "EDIT26"), "2");
    EXPECT_EQ(fieldText(app::FORM6, "EDIT27"), "");
    EXPECT_EQ(fieldText(app::FORM6, "EDIT28"), "2\r\n1");
    EXPECT_EQ(fieldText(app::FORM6, "EDIT29"), "1\r\n3");
    EXPECT_EQ(fieldText(app::FORM6, "EDIT37"), "9\r\n5\r\n10\r\n8");
    // A set order stays; a spreadsheet's cells go in with their blanks.
    pasteInto(app::FORM6, "EDIT27", " .5\t-1\r\n1D-3\t2\r\n");
    EXPECT_EQ(fieldText(app::FORM6, "EDIT26"), "2");
    EXPECT_EQ(fieldText(app::FORM6, "EDIT27"), " .5\r\n-1");
    EXPECT_EQ(fieldText(app::FORM6, "EDIT28"), "1D-3\r\n2");
    // One column is pasted as it always was, at the cursor.
    pasteInto(app::FORM6, "EDIT30", "7\n8");
    EXPECT_EQ(fieldText(app::FORM6, "EDIT30"), "7\r\n8");
  });
  s.run();
  EXPECT_EQ(s.stepsLeft(), 0u);
}

struct Refused {
  const char* name;
  bool inverse;
  const char* field;
  QString block;
  const char* message;  // UTF-8
  friend void PrintTo(const Refused& r, std::ostream* os) { *os << r.name; }
};

class RefusedBlock : public ::testing::TestWithParam<Refused> {};

TEST_P(RefusedBlock, IsRefusedWithABoxAndChangesNothing) {
  const Refused r = GetParam();
  Session s;
  choose(s, r.inverse ? "RADIO11" : "RADIO7");
  if (r.inverse)
    fillInverse(s, "2", {"1\n2", "3\n4"});
  else
    fillLinear(s, "2", {"1\n2", "3\n4"}, "5\n6");
  s.step([&] {
    const Snapshot before = snapshot();
    const std::size_t boxes = s.boxes().size();
    s.answer(mb::kAnswerOk);
    pasteInto(r.inverse ? app::FORM7 : app::FORM6, r.field, r.block);
    ASSERT_EQ(s.boxes().size(), boxes + 1);
    const Box& box = s.boxes().back();
    EXPECT_EQ(hexOf(box.title), hexOf(toShiftJis("入力ミス")));
    EXPECT_EQ(hexOf(box.text), hexOf(toShiftJis(r.message))) << fromShiftJis(box.text);
    EXPECT_EQ(box.owner, r.inverse ? app::FORM7 : app::FORM6);
    EXPECT_EQ(box.buttons, mb::kOk);
    EXPECT_TRUE(snapshot() == before);
  });
  s.run();
  EXPECT_EQ(s.stepsLeft(), 0u);
}

QString block(int rows, int columns, QChar separator) {
  QStringList lines;
  for (int i = 0; i < rows; ++i) {
    QStringList cells;
    for (int j = 0; j < columns; ++j) cells << QString::number(i * columns + j + 1);
    lines << cells.join(separator);
  }
  return lines.join(QChar('\n'));
}

constexpr const char* kRagged =
    "貼り付けた表は行によって列の数が違います。行列として貼り付けられません";
constexpr const char* kTooLarge11x2 =
    "貼り付けた 11 行 2 列の表はこの画面に入りません（この欄からは 10 行、10 列まで）";

INSTANTIATE_TEST_SUITE_P(
    TooLargeOrRagged, RefusedBlock,
    ::testing::Values(
        Refused{"ElevenRowsInverse", true, "EDIT40", block(11, 2, '\t'), kTooLarge11x2},
        Refused{"ThreeRowsFromRowNine", true, "EDIT48", block(3, 3, '\t'),
                "貼り付けた 3 行 3 列の表はこの画面に入りません（この欄からは 2 行、10 列まで）"},
        Refused{"ElevenColumnsInverse", true, "EDIT40", block(2, 11, ' '),
                "貼り付けた 2 行 11 列の表はこの画面に入りません（この欄からは 10 行、10 列まで）"},
        Refused{"RaggedRows", true, "EDIT40", "1 2 3\n4 5\n", kRagged},
        Refused{"BlankLineInside", false, "EDIT27", "1\t2\n\n3\t4", kRagged},
        Refused{"TwelveColumnsLinear", false, "EDIT27", block(10, 12, '\t'),
                "貼り付けた 10 行 12 列の表はこの画面に入りません（この欄からは 10 行、係数 10 "
                "列と定数 1 列まで）"},
        Refused{"ElevenColumnsForTwoRows", false, "EDIT27", block(2, 11, '\t'),
                "貼り付けた 2 行 11 列の表はこの画面に入りません（この欄からは 10 行、係数 10 "
                "列と定数 1 列まで）"},
        Refused{"TwoRowsFromRowTen", false, "EDIT36", block(2, 3, ' '),
                "貼り付けた 2 行 3 列の表はこの画面に入りません（この欄からは 1 行、係数 10 "
                "列と定数 1 列まで）"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace suchi::apptest
