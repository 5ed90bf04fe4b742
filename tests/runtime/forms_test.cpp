// Start-up, the wait and its handlers, forms closed through their frame, options, message
// boxes and the notices.
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "runtime/widgets.h"
#include "tests/runtime/support.h"

namespace suchi::rt::test {
namespace {

// Forms received by the handlers below, in call order. Handlers here are free functions without
// captures, so they report through this global, which outlives a test and is emptied by SetUp.
std::vector<Ref> handled;
void record(Ref form) {
  handled.push_back(form);
}

// The record that find returns is used without a null check, so the reference must name a record.
// The result is null when the window is not a FormWindow.
detail::FormWindow* formOf(Ref ref) {
  return qobject_cast<detail::FormWindow*>(detail::State::get().find(ref)->window.data());
}

// Arguments for run() as main would receive them, with the null pointer at argv[argc]. The name is
// a writable array because argv holds char*, which a string literal does not convert to.
int argc = 1;
char arg0[] = "runtime_tests";
char* argv[] = {arg0, nullptr};

class Forms : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    handled.clear();
  }

  // The name is given in UTF-8 and looked up in Shift-JIS. An empty form reference searches the
  // main window, which is how the idle hooks reach its buttons. An unknown name raises error 1013
  // in controlByName before find is called.
  static QAbstractButton* button(Ref form, const char* name) {
    return qobject_cast<QAbstractButton*>(
        detail::State::get().find(controlByName(form, sj(name)))->window.data());
  }
};

TEST_F(Forms, ControlsAreFoundWithoutRegardToCase) {
  const Ref f = loadForm(sj("form6"), 0);
  const Ref edit = controlByName(f, sj("EDIT26"));
  for (const char* name : {"edit26", "Edit26", "eDiT26", "EDIT26"})
    EXPECT_EQ(controlByName(f, sj(name)), edit) << name;
  EXPECT_NE(controlByName(f, sj("EDIT25")), edit);
  // One character short and one too many: a name has to match in full, so neither a prefix nor an
  // extension of EDIT26 finds it.
  EXPECT_EQ(errorOf([&] { controlByName(f, sj("EDIT2")); }), 1013);
  EXPECT_EQ(errorOf([&] { controlByName(f, sj("EDIT260")); }), 1013);
  // The first argument must be a form: a control's reference gives 1002. The empty reference
  // stands for the main window, and with none built that is 1000.
  EXPECT_EQ(errorOf([&] { controlByName(edit, sj("EDIT26")); }), 1002);
  EXPECT_EQ(errorOf([&] { controlByName(Ref(), sj("EDIT26")); }), 1000) << "no main window yet";
  // FORM6 and FORM7 each have a TEXT58 of their own.
  const Ref f7 = loadForm(sj("FORM7"), 0);
  EXPECT_NE(controlByName(f, sj("text58")), controlByName(f7, sj("TEXT58")));
  EXPECT_EQ(widgetOf(edit)->objectName(), QStringLiteral("EDIT26"));
  EXPECT_EQ(errorOf([&] { widgetOf(Ref()); }), 1000) << "no main window yet";
  EXPECT_EQ(errorOf([&] { loadForm(sj("FORM8"), 0); }), 1012);
  EXPECT_TRUE(boxes.boxes.empty()) << "a missing definition shows no message";
}

// A name finds the first record of that name in definition order, through renames, records
// added after a lookup and windows destroyed. "ア" and "ャ" are 83 41 and 83 61 in Shift-JIS:
// trail bytes that read as 'A' and 'a' but are not letters.
TEST_F(Forms, AControlsNameFindsItsFirstRecordThroughRenamesAndAdditions) {
  detail::FormWindow* f = makeForm("NAMES");
  const Ref form = f->self().ref;
  std::vector<QWidget*> w;
  std::vector<Ref> refs;
  // Both vectors grow together, so one index names a control's widget and its reference. The form
  // itself is in neither, which is why the table needs -1 for it.
  const auto add = [&](const std::string& name) {
    w.push_back(addControl(f, formdef::kListBox, 0x50A10101, name.c_str()));
    refs.push_back(refOf(w.back()));
  };
  for (const char* name : {"A1", "B1", "a1", "ア", "LIST2", "ャ", "xア"}) add(name);
  // Each step changes the form, then every lookup of the table is checked.
  struct Lookup {
    const char* name;
    int control;  // the index into w, -1 for the form itself, -2 for none
  };
  // Steps build on each other: a change works on the names the steps before it left, so their
  // order matters. The changes read w when they run, not when the table is built.
  struct Step {
    const char* what;
    std::function<void()> change;
    std::vector<Lookup> lookups;
  };
  // Traced for the first renames: A1 is held by 0 and 2, so once 0 is C1 the name finds 2. When 2
  // becomes b1 it loses to 1, which is earlier. When 1 becomes ャ, b1 falls to 2, and ャ finds 1
  // instead of 5.
  const Step steps[] = {
      {"as defined",
       [] {},
       {{"a1", 0},
        {"A1", 0},
        {"b1", 1},
        {"ア", 3},
        {"ャ", 5},
        {"Xア", 6},
        {"xャ", -2},
        {"list2", 4},
        {"LIST", -2},
        {"LIST20", -2},
        {"", -2},
        {"names", -1}}},
      {"the first A1 renamed",
       [&] { target().setName(f, w[0], sj("C1")); },
       {{"a1", 2}, {"c1", 0}, {"b1", 1}}},
      {"a later record takes an earlier name",
       [&] { target().setName(f, w[2], sj("b1")); },
       {{"B1", 1}, {"a1", -2}, {"c1", 0}}},
      {"the earlier record leaves that name",
       [&] { target().setName(f, w[1], sj("ャ")); },
       {{"b1", 2}, {"ャ", 1}, {"ア", 3}}},
      {"a record named twice in a row",
       [&] {
         // No lookup comes between the two renames, so a name index brought up to date only at
         // lookups has to forget D1 although it was never asked for.
         target().setName(f, w[3], sj("D1"));
         target().setName(f, w[3], sj("E1"));
       },
       {{"d1", -2}, {"e1", 3}, {"ア", -2}}},
      {"the form renamed", [&] { target().setName(f, f, sj("C1")); }, {{"c1", -1}, {"names", -2}}},
      {"many records added after lookups, one with an earlier name",
       [&] {
         // Seven controls exist already, so N0 gets index 7, N20 gets 27 and N39 gets 46. The E1
         // added last is at 47 and loses to the renamed record 3.
         for (int i = 0; i < 40; ++i) add("N" + std::to_string(i));
         add("E1");
       },
       {{"n0", 7}, {"N20", 27}, {"n39", 46}, {"N40", -2}, {"e1", 3}, {"b1", 2}}},
      {"a window destroyed", [&] { delete w[4]; }, {{"LIST2", 4}, {"n39", 46}}},
  };
  for (const Step& step : steps) {
    step.change();
    for (const Lookup& l : step.lookups) {
      SCOPED_TRACE(std::string(step.what) + ": " + l.name);
      if (l.control == -2) {
        EXPECT_EQ(errorOf([&] { controlByName(form, sj(l.name)); }), 1013);
      } else {
        // The case -2 has been handled above, so the value is -1 or a valid index and the cast
        // cannot turn a negative number into a huge one.
        const Ref expected = l.control == -1 ? form : refs[static_cast<std::size_t>(l.control)];
        EXPECT_EQ(controlByName(form, sj(l.name)), expected);
      }
    }
  }
  // The destroyed control's record is found, and says its window is gone.
  EXPECT_EQ(errorOf([&] { ADDITEM(controlByName(form, sj("list2")), "x"); }), 1000);
}

// The styles 0x50030009 and 0x50010009 differ in 0x20000, the Windows group bit (WS_GROUP). The
// groups are therefore A1 to A3, B1 to B2, and C1, which the static text cuts off from the B
// options.
TEST_F(Forms, OptionsOfAGroupAreScannedForwardThenBackward) {
  detail::FormWindow* f = makeForm();
  addControl(f, formdef::kOptionButton, 0x50030009, "A1", "a1");  // starts a group
  addControl(f, formdef::kOptionButton, 0x50010009, "A2", "a2");
  addControl(f, formdef::kOptionButton, 0x50010009, "A3", "a3");
  addControl(f, formdef::kOptionButton, 0x50030009, "B1", "b1");  // starts the next group
  addControl(f, formdef::kOptionButton, 0x50010009, "B2", "b2");
  addControl(f, formdef::kStaticText, 0x50000000, "T1", "t");
  addControl(f, formdef::kOptionButton, 0x50010009, "C1",
             "c1");  // after a static text: a group of its own
  const Ref r = f->self().ref;
  // A group with nothing marked answers with an empty name, not with an error.
  EXPECT_EQ(selectedOption(r, "A2"), "");
  setCheckMark(r, "A1", 1);
  EXPECT_EQ(selectedOption(r, "A3"), "A1") << "backward from A3";
  setCheckMark(r, "A3", 1);  // marking one option clears the others of its group
  // Asked from A2 or A1, the marked A3 lies ahead and the forward scan finds it. A1 is no longer
  // reported, so the earlier mark has been cleared.
  EXPECT_EQ(selectedOption(r, "A2"), "A3");
  EXPECT_EQ(selectedOption(r, "A1"), "A3");
  // The answer is the name as the control was defined, not as the caller spelled it.
  EXPECT_EQ(selectedOption(r, "a3"), "A3");
  setCheckMark(r, "B1", 1);  // another group's mark leaves this one's
  EXPECT_EQ(selectedOption(r, "A1"), "A3");
  // Taking a mark away leaves its group empty: no neighbour is marked in its place, and B1 in the
  // next group keeps its mark.
  setCheckMark(r, "A3", 0);
  EXPECT_EQ(selectedOption(r, "A3"), "");
  EXPECT_EQ(selectedOption(r, "B2"), "B1");
  setCheckMark(r, "C1", 1);
  EXPECT_EQ(selectedOption(r, "B1"), "B1");
  EXPECT_EQ(selectedOption(r, "C1"), "C1");
  EXPECT_EQ(errorOf([&] { selectedOption(r, "T1"); }), 1002);
  EXPECT_EQ(errorOf([&] { setCheckMark(r, "X9", 1); }), 1013);
}

TEST_F(Forms, ClickingAnOptionOfTheSelectionScreenClearsTheOthers) {
  const Ref f = loadForm(sj("MAINFORM"), -1);
  setCheckMark(f, sj("Radio7"), 1);
  // A click of the mouse reaches the option inside the group frame, created after it.
  QAbstractButton* radio9 = button(f, "RADIO9");
  QWidget* form = radio9->window();
  // mouseClick delivers the event straight to the widget it is given, whatever lies over it. The
  // childAt check is what shows that a user's click would land on the option and not on the frame.
  EXPECT_EQ(form->childAt(radio9->geometry().center()), radio9);
  // The point is near the left edge at half height, where a radio button draws its mark.
  QTest::mouseClick(radio9, Qt::LeftButton, {}, QPoint(8, radio9->height() / 2));
  EXPECT_TRUE(radio9->isChecked());
  EXPECT_FALSE(button(f, "RADIO7")->isChecked());
  EXPECT_EQ(selectedOption(f, sj("RADIO7")), "RADIO9");
  button(f, "RADIO9")->click();  // a marked option stays marked
  EXPECT_TRUE(button(f, "RADIO9")->isChecked());
}

// Three presses wait in the queue and each wait takes one, so handled grows to 1, 2 and 3. Running
// the whole queue at once would fail at the first count.
TEST_F(Forms, TheWaitRunsOneQueuedHandlerPerCall) {
  registerHandler("BUTTON3_ON", record);
  const Ref f = loadForm(sj("FORM6"), -1);
  QAbstractButton* b = button(f, "BUTTON3");
  b->click();
  b->click();
  b->click();
  EXPECT_TRUE(handled.empty()) << "a press only queues its handler";
  for (std::size_t n = 1; n <= 3; ++n) {
    wait(f);
    ASSERT_EQ(handled.size(), n);
    EXPECT_EQ(handled.back(), f) << "the handler receives the button's form";
  }
  // Pressing an unbound button queues nothing.
  button(f, "BUTTON6")->click();
  EXPECT_TRUE(detail::State::get().events().empty());
}

TEST_F(Forms, HandlersAreFoundWithoutRegardToCase) {
  registerHandler("Button3_oN", record);
  EXPECT_EQ(detail::findHandler("BUTTON3_ON"), record);
  EXPECT_EQ(detail::findHandler("button3_on"), record);
  // A different last letter and a missing one: the comparison covers the whole name and its
  // length, and a miss gives null instead of an error.
  EXPECT_EQ(detail::findHandler("BUTTON3_OM"), nullptr);
  EXPECT_EQ(detail::findHandler("BUTTON3_O"), nullptr);
  // The definition declares BUTTON3_ON in capitals: the press reaches the handler.
  const Ref f = loadForm(sj("FORM6"), -1);
  button(f, "BUTTON3")->click();
  wait(f);
  EXPECT_EQ(handled.size(), 1u);
}

void otherHandler(Ref) {}

// The registry grows with its names: each stays found, under the handler it was given last.
TEST_F(Forms, EveryRegisteredHandlerIsFoundAsTheRegistryGrows) {
  const auto name = [](int i) { return "GROWN" + std::to_string(i) + "_ON"; };
  // Two handlers are dealt out by index, every third one being otherHandler, so a lookup that
  // lands on another name's entry can show up as the wrong function.
  const auto handlerOf = [](int i) { return i % 3 == 0 ? otherHandler : record; };
  for (int i = 0; i < 64; ++i) registerHandler(name(i), handlerOf(i));
  for (int i = 0; i < 64; ++i) EXPECT_EQ(detail::findHandler(name(i)), handlerOf(i)) << i;
  // Name 9 was given otherHandler, since 9 % 3 is 0. Registering it again in small letters must
  // replace that entry, so the lookup in capitals now gives record.
  registerHandler("grown9_on", record);
  EXPECT_EQ(detail::findHandler("GROWN9_ON"), record);
  EXPECT_EQ(detail::findHandler("GROWN64_ON"), nullptr);
  EXPECT_EQ(detail::findHandler("GROWN9_O"), nullptr);
}

int nestedRuns = 0;
// Runs as a handler and waits inside itself. If that inner wait took the next event from the
// queue, nestedRuns would already be 2 when the outer wait returns.
void nestingHandler(Ref form) {
  ++nestedRuns;
  wait(form);  // inside a handler the wait runs no further handler
  handled.push_back(form);
}

TEST_F(Forms, HandlersNeverNest) {
  nestedRuns = 0;
  registerHandler("BUTTON3_ON", nestingHandler);
  const Ref f = loadForm(sj("FORM6"), -1);
  button(f, "BUTTON3")->click();
  // The second press is still queued while the first handler waits, giving the inner wait
  // something it could wrongly run. It must be left for the next outer wait.
  button(f, "BUTTON3")->click();
  wait(f);
  EXPECT_EQ(nestedRuns, 1);
  EXPECT_EQ(detail::State::get().events().size(), 1u);
  wait(f);
  EXPECT_EQ(nestedRuns, 2);
}

// --- The program as run() runs it, driven through the idle hook ---

std::vector<std::string> steps;
// Set by the main routines, read by the idle hooks and again after run() has returned, when it
// refers to a form that no longer has a window.
Ref form6;
// The form is noted before endProgram, because that call is what gets the program out of the main
// routine's endless loop.
void endHandler(Ref form) {
  handled.push_back(form);
  endProgram();
}

// The loop has no exit of its own, so run() returns only through endProgram, called from a handler
// that the wait runs. The main window is already there: this routine loads FORM6 alone.
void mainEndingThroughAHandler() {
  steps.push_back("main");
  form6 = loadForm(sj("FORM6"), 0);
  for (;;) wait(mainWindow());
}

TEST_F(Forms, RunBuildsTheMainWindowAndEndsThroughEndProgram) {
  steps.clear();
  registerHandler("BUTTON2_ON", endHandler);
  int idle = 0;
  // The hook presses a main window button while the wait is idle. The press queues endHandler, the
  // wait runs it and the program ends, so the hook is not called a second time and idle stays at
  // 1.
  setIdleHook([&] {
    ++idle;
    EXPECT_TRUE(formOf(mainWindow())->isVisible());
    EXPECT_EQ(formOf(mainWindow())->windowTitle(), QStringLiteral("数値計算"));
    button(Ref(), "BUTTON2")->click();
    return true;
  });
  EXPECT_EQ(run(argc, argv, mainEndingThroughAHandler), 0);
  EXPECT_EQ(steps, std::vector<std::string>{"main"});
  ASSERT_EQ(handled.size(), 1u);
  EXPECT_TRUE(handled[0].empty()) << "the main window's handlers receive the empty reference";
  EXPECT_EQ(idle, 1);
  EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
  // The reference outlives its form: using it after the end gives error 1000, as for any window
  // that is gone.
  EXPECT_EQ(errorOf([] { SETTEXT(controlByName(form6, sj("EDIT26")), "1"); }), 1000);
  EXPECT_TRUE(boxes.boxes.empty());
}

// Leaves the ending to the test: closing the main window, or an error thrown by a handler, has to
// break this loop.
void mainWaitingForever() {
  form6 = loadForm(sj("FORM6"), -1);
  for (;;) wait(mainWindow());
}

TEST_F(Forms, ClosingAFormHidesItAndClosingTheMainWindowEndsTheProgram) {
  int step = 0;
  // Each idle call does one step, so the program handles the effect of a close before the next
  // step looks at it. The text set in step 0 is what step 1 compares after showing the form again.
  setIdleHook([&] {
    detail::FormWindow* f6 = formOf(form6);
    switch (step++) {
      case 0:
        SETTEXT(controlByName(form6, sj("EDIT27")), "1\r\n2");
        EXPECT_TRUE(f6->close());
        return true;
      case 1:
        // Closed through its frame, the form is only hidden: the program goes on and the
        // form comes back with its contents.
        EXPECT_FALSE(f6->isVisible());
        setVisible(form6, -1);
        EXPECT_TRUE(f6->isVisible());
        EXPECT_EQ(CONTROLTEXT(form6, sj("EDIT27")), "1\r\n2");
        formOf(mainWindow())->close();
        return true;
      // Reached only if closing the main window did not end the program. It then reports the
      // failure and ends the program itself, so that the test does not wait forever.
      default: ADD_FAILURE() << "the wait went on after the main window was closed"; endProgram();
    }
  });
  EXPECT_EQ(run(argc, argv, mainWaitingForever), 0);
  EXPECT_EQ(step, 2);
  EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

std::vector<std::string> closed;
void mainClosingForms() {
  for (const char* n : {"FORM6", "FORM7", "FORM11"}) {
    const Ref f = loadForm(sj(n), 0);
    // The name is captured by value because the signal comes long after the loop variable is gone;
    // the string literal it points to stays. Nothing but the form's own destruction adds a name.
    QObject::connect(formOf(f), &QObject::destroyed, [n] { closed.push_back(n); });
  }
  QObject::connect(formOf(mainWindow()), &QObject::destroyed, [] { closed.push_back("MAINFORM"); });
  endProgram();
}

TEST_F(Forms, EndingTheProgramClosesEveryFormTheMainWindowLast) {
  closed.clear();
  EXPECT_EQ(run(argc, argv, mainClosingForms), 0);
  ASSERT_EQ(closed.size(), 4u);
  // Only the last place is held: the order in which the other three forms close is left open.
  EXPECT_EQ(closed.back(), "MAINFORM");
}

TEST_F(Forms, DestroyingTheFormsKeepsTheDecodedDefinitionsAndTheEndDropsThem) {
  detail::State& s = detail::State::get();
  loadForm(sj("FORM6"), 0);
  const std::size_t decoded = s.decodedDefinitions();
  EXPECT_GE(decoded, 1u);
  detail::destroyAllForms();
  EXPECT_EQ(s.decodedDefinitions(), decoded);
  // This form is still open when run() starts. It has no destroyed connection, so closed counts
  // just the four forms of the run, while the check for remaining top-level widgets covers this
  // one too.
  loadForm(sj("FORM6"), 0);
  EXPECT_EQ(s.decodedDefinitions(), decoded) << "a second play decoded FORM6 again";
  closed.clear();
  EXPECT_EQ(run(argc, argv, mainClosingForms), 0);
  EXPECT_EQ(closed.size(), 4u);
  // The decoded definitions survive destroyAllForms but not the end of run(), which leaves none.
  EXPECT_EQ(s.decodedDefinitions(), 0u);
  EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

// No record has this ID, so SETTEXT raises error 1000 and the line after it must not be reached.
void mainFailing() {
  SETTEXT(Ref::fromId(0x7FFFFFF0), "x");
  ADD_FAILURE() << "the error did not end the main routine";
}

TEST_F(Forms, AnUntrappedErrorShowsItsNoticeAndEndsTheProgram) {
  // An error that nothing traps still gives exit code 0; the notice is the sign of it.
  EXPECT_EQ(run(argc, argv, mainFailing), 0);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  const MessageBoxRequest& b = boxes.boxes[0];
  EXPECT_EQ(b.title, "runtime_tests");
  EXPECT_EQ(b.buttons, mb::kOk);
  EXPECT_EQ(b.icon, mb::kExclamation);
  const std::string text = fromShiftJis(b.text);
  // rfind from position 0 tests for a prefix. The notice names the source file that raised the
  // error, not this one, and its line number is left unchecked because it moves with edits to that
  // file.
  EXPECT_EQ(text.rfind("\r\ntext_ops.cpp [", 0), 0u) << text;
  EXPECT_TRUE(text.ends_with("行]:エラー[1000]")) << text;
  EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

void failingHandler(Ref) {
  throw RuntimeError(err::kIndexOutOfRange);
}

// The error passes from the handler through the wait and the endless loop up to run(), which shows
// it: kIndexOutOfRange appears as 9. Were it swallowed on the way, the wait would go idle again
// and the hook's counter would report it.
TEST_F(Forms, AHandlersErrorLeavesThroughTheWait) {
  registerHandler("BUTTON2_ON", failingHandler);
  int idle = 0;
  setIdleHook([&] {
    if (idle++ > 0) ADD_FAILURE() << "the program went on after the error";
    button(Ref(), "BUTTON2")->click();
    return true;
  });
  EXPECT_EQ(run(argc, argv, mainWaitingForever), 0);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_TRUE(fromShiftJis(boxes.boxes[0].text).ends_with("]:エラー[9]"));
  EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty());
}

TEST_F(Forms, NoticeTexts) {
  // Taken once, so that both notices carry the same line number and the expected texts can be
  // built from it. The file appears without its directory, and the two layouts differ in the space
  // before the bracket.
  const SourceLocation here = SourceLocation::current();
  fatalErrorNotice(RuntimeError(1013, here));
  interruptionNotice(here);
  ASSERT_EQ(boxes.boxes.size(), 2u);
  const std::string line = std::to_string(here.line());
  EXPECT_EQ(fromShiftJis(boxes.boxes[0].text), "\r\nforms_test.cpp [" + line + "行]:エラー[1013]");
  EXPECT_EQ(fromShiftJis(boxes.boxes[1].text),
            "\r\n中断しました forms_test.cpp[" + line + "行] \r\n任意のキーを押してください");
  for (const MessageBoxRequest& b : boxes.boxes) {
    EXPECT_EQ(b.title, "runtime_tests");
    EXPECT_EQ(b.buttons, mb::kOk);
    EXPECT_EQ(b.icon, mb::kExclamation);
  }
}

TEST_F(Forms, MessageBoxesGoThroughTheSeam) {
  const Ref f = loadForm(sj("FORM7"), -1);
  // The answers are used up in order, one for each box shown.
  boxes.answers = {mb::kAnswerYes, mb::kAnswerCancel, mb::kAnswerRetry};
  EXPECT_EQ(
      messageBox(f, sj(" 逆行列の計算 "), sj("計算の選択はＯＫか"), mb::kYesNo, mb::kQuestion),
      mb::kAnswerYes);
  EXPECT_EQ(messageBox(Ref(), sj("計算結果"), "x", mb::kOkCancel, mb::kInformation),
            mb::kAnswerCancel);
  EXPECT_EQ(messageBox(f, "", "", mb::kRetryCancel, mb::kNoIcon), mb::kAnswerRetry);
  ASSERT_EQ(boxes.boxes.size(), 3u);
  EXPECT_EQ(boxes.boxes[0].owner, f);
  EXPECT_TRUE(boxes.boxes[0].hasOwner);
  EXPECT_EQ(boxes.boxes[0].title, sj(" 逆行列の計算 "));
  EXPECT_EQ(boxes.boxes[0].text, sj("計算の選択はＯＫか"));
  EXPECT_EQ(boxes.boxes[0].buttons, mb::kYesNo);
  EXPECT_EQ(boxes.boxes[0].icon, mb::kQuestion);
  EXPECT_TRUE(boxes.boxes[1].owner.empty());
  // Button sets and icons outside the known values raise error 5, and an owner that does not exist
  // raises 1000. None of the three reaches the hook: the script message below is box number 4,
  // after the three answered ones.
  EXPECT_EQ(errorOf([&] { messageBox(f, "", "", 6, 0); }), 5);
  EXPECT_EQ(errorOf([&] { messageBox(f, "", "", 0, 5); }), 5);
  EXPECT_EQ(errorOf([&] { messageBox(Ref::fromId(0x7FFFFFF0), "", "", 0, 0); }), 1000);

  target().playScriptMessage(sj("__CREATE3:無効なウィンドウタイプ 2"));
  ASSERT_EQ(boxes.boxes.size(), 4u);
  EXPECT_FALSE(boxes.boxes[3].hasOwner);
  EXPECT_EQ(boxes.boxes[3].title, "PlayScript");
  EXPECT_EQ(boxes.boxes[3].buttons, mb::kOk);
  EXPECT_EQ(boxes.boxes[3].icon, mb::kNoIcon);
}

TEST_F(Forms, TheRealInterruptionNoticeGoesAtAnyKey) {
  // An empty hook brings back the real QMessageBox.
  setMessageBoxHook({});
  QString text;
  // The box blocks in an event loop of its own, so the key press has to be scheduled before the
  // call; the timer then fires inside that loop.
  QTimer::singleShot(0, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    ASSERT_NE(box, nullptr);
    text = box->text();
    // The key goes to the widget with the focus, or to the box if there is none. X is neither
    // Enter nor Escape, so it is the notice's own handling that closes the box.
    QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_X);
  });
  interruptionNotice();
  // Called without a location, the notice names its caller's file. In the real box the text starts
  // with LF, not with the CR LF that the hook receives.
  EXPECT_TRUE(text.startsWith(QStringLiteral("\n中断しました forms_test.cpp[")))
      << text.toStdString();
}

// The real box: Japanese buttons, modal to its owner, answered by the button clicked.
TEST_F(Forms, RealMessageBoxesAnswerWithTheClickedButton) {
  setMessageBoxHook({});
  const Ref f = loadForm(sj("FORM6"), -1);
  struct Case {
    int buttons;
    std::vector<QString> captions;
    // An index into captions, not into the box's own buttons, whose order Qt takes from the
    // platform style.
    int click;
    int answer;
    bool escapes = true;  // Escape answers the box (Cancel, or OK alone)
  };
  const Case cases[] = {
      {mb::kOk, {"OK"}, 0, mb::kAnswerOk},
      {mb::kOkCancel, {"OK", "キャンセル"}, 1, mb::kAnswerCancel},
      {mb::kAbortRetryIgnore, {"中止", "再試行", "無視"}, 2, mb::kAnswerIgnore, false},
      {mb::kYesNoCancel, {"はい", "いいえ", "キャンセル"}, 0, mb::kAnswerYes},
      {mb::kYesNo, {"はい", "いいえ"}, 1, mb::kAnswerNo, false},
      {mb::kRetryCancel, {"再試行", "キャンセル"}, 0, mb::kAnswerRetry},
  };
  for (const Case& c : cases) {
    QStringList seen;
    bool modalToOwner = false;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      modalToOwner = box->parentWidget() == formOf(f) && box->windowModality() == Qt::WindowModal;
      if (!c.escapes) {
        // Escape and the frame's close are both tried before a button is clicked: close()
        // returning false and the box still being visible show that neither one answered it.
        QTest::keyClick(box, Qt::Key_Escape);
        EXPECT_FALSE(box->close());
        EXPECT_TRUE(box->isVisible()) << "a box without Cancel is answered with a button";
      }
      QList<QAbstractButton*> order;
      for (QAbstractButton* b : box->buttons()) seen << b->text();
      // Captions carry their access keys as "(&Y)".
      const auto plain = [](QString t) {
        // Removes a trailing access key and then a plain mark: "はい(&Y)" becomes "はい" and "&OK"
        // becomes "OK".
        return t.remove(QRegularExpression(QStringLiteral("\\(&.\\)$"))).remove('&');
      };
      // Collects the buttons in the order of the captions, so that order[c.click] is the button
      // meant on any platform. A caption that is missing makes the list shorter.
      for (const QString& caption : c.captions)
        for (QAbstractButton* b : box->buttons())
          if (plain(b->text()) == caption) order << b;
      EXPECT_EQ(order.size(), static_cast<qsizetype>(c.captions.size()))
          << seen.join(',').toStdString();
      // If the wanted button was not found, another one is clicked anyway: the modal box has to
      // close, or messageBox would never return and the test would hang instead of failing.
      if (order.size() > c.click)
        order[c.click]->click();
      else
        box->buttons().front()->click();
    });
    EXPECT_EQ(messageBox(f, "t", "x", c.buttons, mb::kStop), c.answer) << c.buttons;
    EXPECT_TRUE(modalToOwner);
  }
}

}  // namespace
}  // namespace suchi::rt::test
