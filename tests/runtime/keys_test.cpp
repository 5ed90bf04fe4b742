// The keyboard of the forms: the tab order, held keys, Ctrl+Tab, Enter and Space on buttons.
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "runtime/window_types.h"
#include "tests/runtime/support.h"

namespace suchi::rt::test {
namespace {

// The event is built here and handed to w synchronously by sendEvent, whether or not w has the
// focus, so a caller that wants real typing must pass the focused widget. Enter gets no text,
// unlike Return; repeat marks the event as auto-repeat, as from a held key.
void key(QWidget* w, QEvent::Type type, int k, Qt::KeyboardModifiers mods = Qt::NoModifier,
         bool repeat = false) {
  QString text;
  if (k == Qt::Key_Tab) text = QStringLiteral("\t");
  if (k == Qt::Key_Space) text = QStringLiteral(" ");
  if (k == Qt::Key_Return) text = QStringLiteral("\r");
  QKeyEvent e(type, k, mods, text, repeat);
  QCoreApplication::sendEvent(w, &e);
}

// Both halves go to the same widget, so when the press moves the focus the release still reaches
// the control that was left.
void tap(QWidget* w, int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
  key(w, QEvent::KeyPress, k, mods);
  key(w, QEvent::KeyRelease, k, mods);
}

// Shared by all tests of the process because a handler is a plain function; SetUp zeroes it before
// each one.
int presses = 0;
void countPress(Ref) {
  ++presses;
}

class Keys : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    presses = 0;
    // The name has to be registered before bindPress resolves it.
    registerHandler("COUNT_ON", countPress);
  }

  // The name of the focused control, or "form" when the form itself has the focus.
  static std::string focused(detail::FormWindow* f) {
    // This is the control the form remembers as focused, so the answer does not depend on the
    // window being active.
    QWidget* w = f->focusWidget();
    if (!w || w == f) return "form";
    return w->objectName().toStdString();
  }

  // The form's names in the order Tab visits them, from the form itself round to it again.
  static std::vector<std::string> tabRound(detail::FormWindow* f, int key) {
    f->setFocus();
    std::vector<std::string> seen;
    // The cap ends a round that never returns to the form; the list then lacks its closing "form"
    // and the comparison fails instead of hanging.
    for (int i = 0; i < 60; ++i) {
      QWidget* at = f->focusWidget() ? f->focusWidget() : f;
      // Qt reports Shift+Tab as Key_Backtab with the Shift modifier, not as Key_Tab.
      if (key == Qt::Key_Backtab)
        tap(at, Qt::Key_Backtab, Qt::ShiftModifier);
      else
        tap(at, Qt::Key_Tab);
      seen.push_back(focused(f));
      if (seen.back() == "form") break;
    }
    return seen;
  }

  void bindPress(detail::FormWindow* f, QWidget* w) {
    target().openEventGroup(f, w);
    target().bindEvent(f, w, 1, "COUNT_ON", target().resolve("COUNT_ON"));
  }
};

TEST_F(Keys, TabFollowsDefinitionOrderSkippingHiddenDisabledAndUntabbed) {
  detail::FormWindow* f = makeForm();
  addControl(f, formdef::kPushButton, 0x50810000, "B1", "one");
  addControl(f, formdef::kEditField, 0x58810180, "E1");  // disabled
  addControl(f, formdef::kStaticText, 0x50000000, "T1",
             "label");  // static texts never take the focus
  addControl(f, formdef::kPushButton, 0x40810000, "B2", "hidden");    // not visible
  // Differs from B1's 0x50810000 only in the bit 0x10000; B2 above differs from it only in
  // 0x10000000.
  addControl(f, formdef::kPushButton, 0x50800000, "B3", "untabbed");  // no tab stop
  addControl(f, formdef::kEditField, 0x50810184, "E2");
  // Has the 0x10000 bit that B3 lacks, yet a frame is still no stop in the rounds expected below.
  addControl(f, formdef::kGroupFrame, 0x50010007, "G1", "frame");
  addControl(f, formdef::kOptionButton, 0x50010009, "R1", "option");
  f->show();
  EXPECT_EQ(tabRound(f, Qt::Key_Tab), (std::vector<std::string>{"B1", "E2", "R1", "form"}));
  EXPECT_EQ(tabRound(f, Qt::Key_Backtab), (std::vector<std::string>{"R1", "E2", "B1", "form"}));
  // Showing and enabling a control puts it back into the round.
  setVisible(refOf(f->findChild<QWidget*>("B2")), -1);
  // E1 and B2 must return at their defined places, not at the end; B3, T1 and G1 stay out.
  f->findChild<QWidget*>("E1")->setEnabled(true);
  EXPECT_EQ(tabRound(f, Qt::Key_Tab),
            (std::vector<std::string>{"B1", "E1", "B2", "E2", "R1", "form"}));
}

TEST_F(Keys, TheFormsOfTheProgramTabInTheirDefinitionOrder) {
  struct Case {
    const char* form;
    std::vector<std::string> order;
  };
  // The order cannot be derived from the names: in FORM6 EDIT28 follows BUTTON6. Each option of
  // MAINFORM is a stop of its own, not one stop for the group.
  const Case cases[] = {
      {"MAINFORM", {"BUTTON1", "BUTTON2", "RADIO7", "RADIO8", "RADIO9", "RADIO10", "RADIO11"}},
      {"FORM6",
       {"EDIT26", "EDIT27", "EDIT37", "EDIT38", "BUTTON3", "BUTTON6", "EDIT28", "EDIT29", "EDIT30",
        "EDIT31", "EDIT32", "EDIT33", "EDIT34", "EDIT35", "EDIT36", "EDIT25", "LIST1", "BUTTON4",
        "BUTTON5"}},
      {"FORM7", {"EDIT39",  "EDIT40", "BUTTON7", "BUTTON10", "EDIT41", "EDIT42", "EDIT43",
                 "EDIT44",  "EDIT45", "EDIT46",  "EDIT47",   "EDIT48", "EDIT49", "BUTTON9",
                 "BUTTON8", "LIST2",  "LIST3",   "LIST4",    "LIST5",  "LIST6",  "LIST7",
                 "LIST8",   "LIST9",  "LIST10",  "LIST11"}},
      {"FORM11", {"EDIT50", "BUTTON11", "BUTTON12", "BUTTON13", "BUTTON14"}},
  };
  for (const Case& c : cases) {
    const Ref ref = loadForm(sj(c.form), -1);
    auto* f = static_cast<detail::FormWindow*>(detail::State::get().find(ref)->window.data());
    std::vector<std::string> expected = c.order;
    // tabRound records the form as its last stop, which the table leaves out.
    expected.push_back("form");
    EXPECT_EQ(tabRound(f, Qt::Key_Tab), expected) << c.form;
    // After the form itself the next tab goes to the first control again.
    tap(f, Qt::Key_Tab);
    EXPECT_EQ(focused(f), c.order.front()) << c.form;
  }
}

TEST_F(Keys, AHeldTabMovesOnceAndCtrlTabTypesATab) {
  detail::FormWindow* f = makeForm();
  QWidget* line = addControl(f, formdef::kEditField, 0x50810180, "E1");
  QWidget* text = addControl(f, formdef::kEditField, 0x50810184, "E2");
  addControl(f, formdef::kPushButton, 0x50810000, "B1", "ok");
  f->show();
  line->setFocus();
  key(line, QEvent::KeyPress, Qt::Key_Tab);
  // A held key arrives as release and press pairs flagged as repeats. The target is read anew each
  // time, so repeats that moved the focus would go on to B1, the form and E1, and the check for E2
  // would fail.
  for (int i = 0; i < 3; ++i) {
    QWidget* at = f->focusWidget();
    key(at, QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier, true);
    key(at, QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, true);
  }
  key(f->focusWidget(), QEvent::KeyRelease, Qt::Key_Tab);
  EXPECT_EQ(focused(f), "E2");

  tap(text, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(focused(f), "E2");
  EXPECT_EQ(CONTROLTEXT(f->self().ref, "E2"), "\t");
  // Sent straight to E1 while E2 keeps the focus; only the text of E1 is checked.
  tap(line, Qt::Key_Tab, Qt::ControlModifier);
  EXPECT_EQ(CONTROLTEXT(f->self().ref, "E1"), "\t");
}

TEST_F(Keys, EnterAndSpacePressTheFocusedButtonOnceOnRelease) {
  detail::FormWindow* f = makeForm();
  QWidget* b = addControl(f, formdef::kPushButton, 0x50810000, "B1", "ok");
  bindPress(f, b);
  f->show();
  b->setFocus();
  for (int k : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter}) {
    // Emptied for each key, so the size checked below counts this key's presses alone.
    detail::State::get().clearEvents();
    key(b, QEvent::KeyPress, k);
    EXPECT_TRUE(detail::State::get().events().empty()) << "pressed before the key was released";
    // The repeated releases must not count as letting go; only the unflagged release after the
    // loop may queue the event.
    for (int i = 0; i < 4; ++i) {
      key(b, QEvent::KeyRelease, k, Qt::NoModifier, true);
      key(b, QEvent::KeyPress, k, Qt::NoModifier, true);
    }
    key(b, QEvent::KeyRelease, k);
    EXPECT_EQ(detail::State::get().events().size(), 1u) << k;
  }
  presses = 0;
  // Only the last key's event is still queued, so the handler runs once, not three times.
  wait(f->self().ref);
  EXPECT_EQ(presses, 1);
}

TEST_F(Keys, SpaceOnAnOptionMarksItAndClearsItsGroup) {
  detail::FormWindow* f = makeForm();
  QWidget* r1 = addControl(f, formdef::kOptionButton, 0x50010009, "R1", "one");
  QWidget* r2 = addControl(f, formdef::kOptionButton, 0x50010009, "R2", "two");
  f->show();
  // R1 is marked first so that the Space on R2 has a mark to clear.
  setCheckMark(f->self().ref, "R1", 1);
  r2->setFocus();
  tap(r2, Qt::Key_Space);
  EXPECT_FALSE(qobject_cast<QRadioButton*>(r1)->isChecked());
  EXPECT_TRUE(qobject_cast<QRadioButton*>(r2)->isChecked());
  EXPECT_TRUE(detail::State::get().events().empty()) << "no handler is bound to an option";
}

}  // namespace
}  // namespace suchi::rt::test
