// Random clicks, keys and texts over the four forms, with random answers to every box. The
// program may end only through an END confirmed with Yes or its main window closed, and never
// with a fatal-error notice or the interruption notice. Every INPUT OK runs the calculation
// its screen names; an action refused keeps every entry (monkey_checks.h). Seeded:
// SUCHI_MONKEY_SEED and SUCHI_MONKEY_ACTIONS override.
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <random>

#include "numeric/methods.h"
#include "tests/app/fixture.h"
#include "tests/app/monkey_checks.h"
#include "textconv/fullwidth.h"
#include "textconv/parse.h"

namespace suchi::apptest {
namespace {

const char* const kTexts[] = {
    "3",
    "10",
    "1",
    "0",
    "-2.5",
    "2.5",
    "11",
    "31",
    "-5",
    "1E5",
    "0.1",
    "1D-7",
    "  7  ",
    "1 2",
    "abc",
    "&H",
    "&HFF",
    "&O17",
    "+.",
    "-",
    ".",
    "#",
    "1E39",
    "1D309",
    "9E99999",
    "1D-320",
    "1D-200",
    "1D200",
    "１２３",
    "ー１",
    "\n\n",
    "1\n2\n3",
    "4\n-1\n0\n1E39",
    "",
    "0\n0\n0",
    "2\n1\n-1",
    "-3\n-1\n2",
    "8\n-11\n-3",
    "1E-39",
    "&HFFFFFFFFFFFFFFFFFFFF",
    "1.5e3",
    "3#",
    "2%",
};

// Entries that the entry step takes, for whole systems that get as far as a calculation.
const char* const kNumbers[] = {"3",    "1",     "0",    "-2.5", "2.5",    "1E5",  "0.1",
                                "1D-7", "  7  ", "&HFF", "&O17", "１２３", "－４", "2%",
                                "3#",   "1.5e3", "-5",   "11",   ""};

struct Place {
  Ref (*form)();
  const char* name;
};

// Buttons by how often a user presses them: computing and listing most, ending least.
const Place kCompute[] = {
    {form6, "BUTTON3"}, {form6, "BUTTON4"}, {form7, "BUTTON7"}, {form7, "BUTTON8"}};
const Place kNavigate[] = {{form6, "BUTTON5"},
                           {form7, "BUTTON9"},
                           {form11, "BUTTON11"},
                           {form11, "BUTTON12"},
                           {form11, "BUTTON14"}};
const Place kEnd[] = {
    {mainForm, "BUTTON2"}, {form6, "BUTTON6"}, {form7, "BUTTON10"}, {form11, "BUTTON13"}};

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

// Every INPUT OK answered OK runs the calculation its screen names: on FORM6 the method that
// EDIT25 names, on FORM7 the inversion. The entries are read again here as the entry step
// reads them, the named calculation is run on them, and the workspace must come out the same.
class NamedCalculationCheck {
 public:
  // At the confirmation box, before the handler reads anything.
  void expect(const Box& box, int answer) {
    if (box.text != sj::kAskInput || answer != mb::kAnswerOk) return;
    pending_ = true;
    inverse_ = box.owner == app::FORM7;
    before_ = num::workspace();
    const std::string shown = fieldText(app::FORM6, "EDIT25");
    method_ = 0;
    for (double code : {7.0, 8.0, 9.0, 10.0})
      if (shown == methodName(code)) method_ = code;
    // Read now: the handler reads the same fields right after this box, and the program may
    // have ended (its forms gone) by the time it is verified.
    expected_ = before_;
    readable_ = read(expected_);
    if (readable_ && (inverse_ || method_ != 0)) {
      // A fault of the calculation ends the program with the notice the test counts.
      try {
        if (inverse_)
          num::invert(expected_);
        else
          num::solve(expected_, method_);
      } catch (const RuntimeError&) {
        readable_ = false;
      }
    }
  }

  // Once the handler has returned.
  void verify() {
    if (!pending_) return;
    pending_ = false;
    if (!inverse_ && method_ == 0) return;  // the user typed over EDIT25: it names nothing
    if (!readable_) return;                 // refused: nothing ran
    const num::Workspace& expected = expected_;
    const num::Workspace& ws = num::workspace();
    ++checked_;
    // The abort notice that a zero pivot of the inversion leads to sets REASON itself.
    EXPECT_TRUE(std::memcmp(&ws.a, &expected.a, sizeof ws.a) == 0 && ws.n == expected.n &&
                ws.nc == expected.nc && (inverse_ || ws.reason == expected.reason))
        << (inverse_ ? "INPUT OK on FORM7 did not run the inversion"
                     : "INPUT OK on FORM6 did not run method " +
                           std::to_string(static_cast<int>(method_)));
  }

  int checked() const { return checked_; }

 private:
  static const std::string& methodName(double code) {
    return code == 7   ? sj::kMethod7
           : code == 8 ? sj::kMethod8
           : code == 9 ? sj::kMethod9
                       : sj::kMethod10;
  }

  // An entry as the entry step takes it, or nothing when it is refused.
  static std::optional<double> entry(const std::string& typed) {
    const std::string text = foldFullWidth(typed);
    if (text.find_first_not_of(' ', numberEnd(text)) != std::string::npos) return std::nullopt;
    try {
      return NUMVALUE(text);
    } catch (const RuntimeError&) {
      return std::nullopt;
    }
  }

  // The order and the entries into `ws`, false when the entry step refuses them.
  bool read(num::Workspace& ws) const {
    const Ref form = inverse_ ? app::FORM7 : app::FORM6;
    const auto order = entry(fieldText(form, inverse_ ? "EDIT39" : "EDIT26"));
    if (!order || !(*order >= 1 && *order <= 10 && *order == static_cast<int>(*order)))
      return false;
    const int n = static_cast<int>(*order);
    if (inverse_)
      ws.nc = n;
    else
      ws.n = n, ws.nc = n + 1;
    for (int i = 1; i <= n; ++i) {
      const Ref row = rt::controlByName(form, "EDIT" + std::to_string((inverse_ ? 39 : 26) + i));
      for (int j = 1; j <= n; ++j) {
        const auto value = entry(rt::LINETEXT(row, j));
        if (!value) return false;
        ws.a[i][j] = *value;
      }
    }
    if (!inverse_) {
      for (int i = 1; i <= n; ++i) {
        const auto value = entry(rt::LINETEXT(rt::controlByName(form, "EDIT37"), i));
        if (!value) return false;
        ws.a[i][n + 1] = *value;
      }
    }
    return true;
  }

  bool pending_ = false;
  bool inverse_ = false;
  double method_ = 0;
  num::Workspace before_;
  num::Workspace expected_;
  bool readable_ = false;
  int checked_ = 0;
};

int envOr(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v ? std::atoi(v) : fallback;
}

TEST(Monkey, RandomUseNeverEndsTheProgramUnasked) {
  const int seed = envOr("SUCHI_MONKEY_SEED", 20261220);
  const int actions = envOr("SUCHI_MONKEY_ACTIONS", 3000);
  std::mt19937 random(seed);
  auto chance = [&random](double p) {
    return std::uniform_real_distribution<double>(0, 1)(random) < p;
  };
  auto pick = [&random](std::size_t n) {
    return std::uniform_int_distribution<std::size_t>(0, n - 1)(random);
  };
  const std::vector<Place> fields = editFields();

  int done = 0;
  int runs = 0;
  std::size_t boxes = 0;
  NamedCalculationCheck named;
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
        case mb::kOkCancel: answer = chance(0.75) ? mb::kAnswerOk : mb::kAnswerCancel; break;
        default: answer = mb::kAnswerOk;
      }
      lastWasConfirmedEnd = isEnd && answer == mb::kAnswerYes;
      named.expect(box, answer);
      return answer;
    });
    const int budget = actions - done;
    EntryWatch watch;
    for (int k = 0; k < budget; ++k) {
      s.step([&] {
        named.verify();
        watch.after(s, done);
        watch.before(s);
        // An action on a hidden form does nothing and is not counted.
        ++done;
        const auto notDone = [&] { --done; };
        lastWasConfirmedEnd = false;
        const double r = std::uniform_real_distribution<double>(0, 1)(random);
        auto press = [&](const Place& b) {
          if (isShown(b.form()))
            click(b.form(), b.name);
          else
            notDone();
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
        } else if (r < 0.57) {
          // A compute screen or the abort notice closed through its frame.
          const Place forms[] = {{form6, nullptr}, {form7, nullptr}, {form11, nullptr}};
          const Place& f = forms[pick(std::size(forms))];
          if (!isShown(f.form())) return notDone();
          formWidget(f.form())->close();
        } else if (r < 0.59) {
          // A whole system of order 1 to 3 typed into the screen in front of the user.
          const bool inverse = isShown(app::FORM7) && (!isShown(app::FORM6) || chance(0.5));
          const Ref form = inverse ? app::FORM7 : app::FORM6;
          if (!isShown(form)) return notDone();
          const int n = static_cast<int>(pick(3)) + 1;
          auto numbers = [&](int count) {
            QString lines;
            for (int k = 0; k < count; ++k)
              lines += QString::fromUtf8(kNumbers[pick(std::size(kNumbers))]) +
                       (k + 1 < count ? "\n" : "");
            return lines;
          };
          retype(form, inverse ? "EDIT39" : "EDIT26", QString::number(n));
          for (int i = 1; i <= n; ++i)
            retype(form, ("EDIT" + std::to_string((inverse ? 39 : 26) + i)).c_str(), numbers(n));
          if (!inverse) retype(form, "EDIT37", numbers(n));
        } else if (r < 0.62) {
          // A calculation chosen on MAINFORM, whatever screen waits.
          const char* options[] = {"RADIO7", "RADIO8", "RADIO9", "RADIO10", "RADIO11"};
          click(kMain, options[pick(5)]);
          click(kMain, "BUTTON1");
        } else if (r < 0.90) {
          const Place& f = fields[pick(fields.size())];
          if (!isShown(f.form())) return notDone();
          if (chance(0.15))
            return pasteInto(f.form(), f.name, pastedTexts()[pick(pastedTexts().size())]);
          const QString text = QString::fromUtf8(kTexts[pick(std::size(kTexts))]);
          if (chance(0.5))
            retype(f.form(), f.name, text);
          else
            typeInto(f.form(), f.name, text);
        } else {
          // Keys on whatever has the focus: through the tab order, presses, deletions.
          QWidget* target = QApplication::focusWidget();
          if (!target) return notDone();
          const Qt::Key keys[] = {Qt::Key_Tab,       Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Space,
                                  Qt::Key_Backspace, Qt::Key_Delete,  Qt::Key_Up,     Qt::Key_Down};
          QTest::keyClick(target, keys[pick(std::size(keys))]);
        }
      });
    }
    s.run();
    named.verify();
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
  std::printf("monkey: seed %d, %d actions over %d runs of the program, %zu message boxes\n", seed,
              done, runs, boxes);
  std::printf("monkey: %d calculations run under the name their screen shows\n", named.checked());
  EXPECT_GT(named.checked(), 0);
}

}  // namespace
}  // namespace suchi::apptest
