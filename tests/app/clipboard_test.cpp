// Results out through the clipboard: Ctrl+C in a result list and the copy submenu's
// "計算結果(&R)", through the played widgets.
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QListWidget>
#include <QMenu>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <memory>

#include "tests/app/fixture.h"

namespace suchi::apptest {
namespace {

using Items = std::vector<std::string>;

QString clipboardText() { return QGuiApplication::clipboard()->text(); }
void setClipboard(const QString& text) { QGuiApplication::clipboard()->setText(text); }

// Opens the form's context menu and picks an item by its mnemonics, key after key, as a user
// does from the keyboard; a menu still open after a second is closed, failing the test.
void chooseFromFormMenu(Ref form, QList<Qt::Key> keys) {
  QWidget* f = formWidget(form);
  auto left = std::make_shared<QList<Qt::Key>>(keys);
  auto pressNext = std::make_shared<std::function<void(int)>>();
  *pressNext = [left, pressNext](int tries) {
    QWidget* popup = QApplication::activePopupWidget();
    if (!popup && tries < 100) {
      QTimer::singleShot(5, [pressNext, tries] { (*pressNext)(tries + 1); });
      return;
    }
    if (!popup) return;
    QTest::keyClick(popup, left->takeFirst());
    if (!left->isEmpty()) QTimer::singleShot(0, [pressNext] { (*pressNext)(0); });
  };
  QTimer::singleShot(0, [pressNext] { (*pressNext)(0); });
  auto finished = std::make_shared<bool>(false);
  QTimer::singleShot(1000, [finished] {
    if (*finished) return;
    ADD_FAILURE() << "the menu stayed open";
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
  });
  const QPoint at = f->rect().center();
  QContextMenuEvent event(QContextMenuEvent::Keyboard, at, f->mapToGlobal(at));
  QApplication::sendEvent(f, &event);
  *finished = true;
}

void copyResults(Ref form) { chooseFromFormMenu(form, {Qt::Key_Y, Qt::Key_R}); }

TEST(Clipboard, CtrlCInTheSolutionListAndTheResultsItemCopyEveryItem) {
  Session s;
  choose(s, "RADIO7");
  // 2x + y = 5, x + 3y = 10 and x = 0.1 (single precision): three items of different forms.
  fillLinear(s, "3", {"2\n1\n0", "1\n3\n0", "0\n0\n1"}, "5\n10\n0.1");
  press(s, form6, "BUTTON3", mb::kAnswerOk);
  press(s, form6, "BUTTON4", mb::kAnswerOk);
  s.step([] {
    ASSERT_EQ(items(app::FORM6, "LIST1"), (Items{" 1", " 3", " .100000001490116"}));
    auto* list = qobject_cast<QListWidget*>(widget(app::FORM6, "LIST1"));
    list->setFocus(Qt::OtherFocusReason);
    list->setCurrentRow(1);  // one item selected: still every item goes out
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

// The two specified items stay: the text screen, as text; and nothing to copy leaves the
// clipboard alone.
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

}  // namespace
}  // namespace suchi::apptest
