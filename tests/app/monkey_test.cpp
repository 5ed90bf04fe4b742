// Random clicks, keys and texts over the four forms, with random answers to every box. The
// program may end only through an END confirmed with Yes or its main window closed, and never
// with a fatal-error notice or the interruption notice; an action refused keeps every entry
// (monkey_checks.h). Seeded: SUCHI_MONKEY_SEED and SUCHI_MONKEY_ACTIONS override.
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <random>

#include "tests/app/fixture.h"
#include "tests/app/monkey_checks.h"

namespace suchi::apptest {
namespace {

const char* const kTexts[] = {
    "3", "10", "1", "0", "-2.5", "2.5", "11", "31", "-5", "1E5", "0.1", "1D-7", "  7  ", "1 2",
    "abc", "&H", "&HFF", "&O17", "+.", "-", ".", "#", "1E39", "1D309", "9E99999", "1D-320",
    "1D-200", "1D200", "１２３", "ー１", "\n\n", "1\n2\n3", "4\n-1\n0\n1E39", "", "0\n0\n0",
    "2\n1\n-1", "-3\n-1\n2", "8\n-11\n-3", "1E-39", "&HFFFFFFFFFFFFFFFFFFFF", "1.5e3", "3#", "2%",
};

struct Place {
  Ref (*form)();
  const char* name;
};

// Buttons by how often a user presses them: computing and listing most, ending least.
const Place kCompute[] = {{form6, "BUTTON3"}, {form6, "BUTTON4"}, {form7, "BUTTON7"}, {form7, "BUTTON8"}};
const Place kNavigate[] = {{form6, "BUTTON5"}, {form7, "BUTTON9"}, {form11, "BUTTON11"},
                           {form11, "BUTTON12"}, {form11, "BUTTON14"}};
const Place kEnd[] = {{mainForm, "BUTTON2"}, {form6, "BUTTON6"}, {form7, "BUTTON10"}, {form11, "BUTTON13"}};

std::vector<Place> editFields() {
  std::vector<Place> fields;
  static std::vector<std::string> names;
  if (names.empty())
    for (int i = 25; i <= 50; ++i) names.push_back("EDIT" + std::to_string(i));
  for (int i = 25; i <= 50; ++i) {
    Ref (*form)() = i <= 38 ? form6 : i <= 49 ? form7 : form11;
    fields.push_back({form, names[i - 25].c_str()});
  }
  return fields;
}

int envOr(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v ? std::atoi(v) : fallback;
}

TEST(Monkey, RandomUseNeverEndsTheProgramUnasked) {
  const int seed = envOr("SUCHI_MONKEY_SEED", 20261220);
  const int actions = envOr("SUCHI_MONKEY_ACTIONS", 3000);
  std::mt19937 random(seed);
  auto chance = [&random](double p) { return std::uniform_real_distribution<double>(0, 1)(random) < p; };
  auto pick = [&random](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(random); };
  const std::vector<Place> fields = editFields();

  int done = 0;
  int runs = 0;
  std::size_t boxes = 0;
  while (done < actions) {
    SCOPED_TRACE("seed " + std::to_string(seed) + ", run " + std::to_string(runs));
    Session s;
    ++runs;
    bool lastWasConfirmedEnd = false;
    bool closedMainWindow = false;
    s.answerWith([&](const Box& box) {
      const bool isEnd = box.text == sj::kAskEnd;
      int answer;
      switch (box.buttons) {
        case mb::kYesNo:
          // Ending is rare, so that one run sees much of the program.
          answer = chance(isEnd ? 0.2 : 0.7) ? mb::kAnswerYes : mb::kAnswerNo;
          break;
        case mb::kOkCancel:
          answer = chance(0.75) ? mb::kAnswerOk : mb::kAnswerCancel;
          break;
        default:
          answer = mb::kAnswerOk;
      }
      lastWasConfirmedEnd = isEnd && answer == mb::kAnswerYes;
      return answer;
    });
    const int budget = actions - done;
    EntryWatch watch;
    for (int k = 0; k < budget; ++k) {
      s.step([&] {
        watch.after(s, done);
        watch.before(s);
        // An action on a hidden form does nothing and is not counted.
        ++done;
        const auto notDone = [&] { --done; };
        lastWasConfirmedEnd = false;
        const double r = std::uniform_real_distribution<double>(0, 1)(random);
        auto press = [&](const Place& b) {
          if (isShown(b.form())) click(b.form(), b.name);
          else notDone();
        };
        if (r < 0.30) {
          press(kCompute[pick(std::size(kCompute))]);
        } else if (r < 0.40) {
          press({mainForm, "BUTTON1"});
        } else if (r < 0.48) {
          const char* options[] = {"RADIO7", "RADIO8", "RADIO9", "RADIO10", "RADIO11"};
          if (!isShown(kMain)) return notDone();
          click(kMain, options[pick(5)]);
        } else if (r < 0.53) {
          press(kNavigate[pick(std::size(kNavigate))]);
        } else if (r < 0.55) {
          press(kEnd[pick(std::size(kEnd))]);
        } else if (r < 0.552) {
          closedMainWindow = true;
          formWidget(kMain)->close();
        } else if (r < 0.90) {
          const Place& f = fields[pick(fields.size())];
          if (!isShown(f.form())) return notDone();
          if (chance(0.15)) return pasteInto(f.form(), f.name, pastedTexts()[pick(pastedTexts().size())]);
          const QString text = QString::fromUtf8(kTexts[pick(std::size(kTexts))]);
          if (chance(0.5)) retype(f.form(), f.name, text);
          else typeInto(f.form(), f.name, text);
        } else {
          // Keys on whatever has the focus: through the tab order, presses, deletions.
          QWidget* target = QApplication::focusWidget();
          if (!target) return notDone();
          const Qt::Key keys[] = {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Space,
                                  Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Up, Qt::Key_Down};
          QTest::keyClick(target, keys[pick(std::size(keys))]);
        }
      });
    }
    s.run();
    boxes += s.boxes().size();
    EXPECT_EQ(s.fatalNotices(), 0);
    EXPECT_EQ(s.interruptionNotices(), 0);
    if (s.endedBeforeLastStep()) {
      EXPECT_TRUE(lastWasConfirmedEnd || closedMainWindow)
          << "the program ended without a confirmed END or its main window closed, after " << done
          << " actions";
    }
    if (::testing::Test::HasFailure()) break;
  }
  EXPECT_GE(done, actions);
  std::printf("monkey: seed %d, %d actions over %d runs of the program, %zu message boxes\n", seed, done,
              runs, boxes);
}

}  // namespace
}  // namespace suchi::apptest
