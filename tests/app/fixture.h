// Common steps of the program tests: reaching each screen, filling the entry fields, and a
// snapshot of everything a handler could change.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/state.h"
#include "numeric/workspace.h"
#include "runtime/forms.h"
#include "tests/app/harness.h"
#include "tests/app/sjis_texts.h"
#include "tests/support/bits.h"

namespace suchi::apptest {

using rt::Ref;
namespace mb = rt::mb;

inline const Ref kMain{};  // handlers and helpers take the empty reference for the main window

// The boxes a test expects, compared byte for byte.
struct Expected {
  Ref owner;
  std::string title;
  std::string text;
  int buttons;
  int icon;
};

inline std::string hexOf(const std::string& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string out;
  for (unsigned char c : bytes) {
    out.push_back(digits[c >> 4]);
    out.push_back(digits[c & 15]);
  }
  return out;
}

inline void expectBox(const Box& box, const Expected& e) {
  EXPECT_EQ(box.owner, e.owner) << "owner " << box.owner.id() << " != " << e.owner.id();
  EXPECT_EQ(hexOf(box.title), hexOf(e.title));
  EXPECT_EQ(hexOf(box.text), hexOf(e.text));
  EXPECT_EQ(box.buttons, e.buttons);
  EXPECT_EQ(box.icon, e.icon);
}

inline void expectBoxes(const Session& s, const std::vector<Expected>& expected) {
  ASSERT_EQ(s.boxes().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("box " + std::to_string(i));
    expectBox(s.boxes()[i], expected[i]);
  }
}

// --- Steps ------------------------------------------------------------------------------

// Marks the option and confirms START with Yes.
inline void choose(Session& s, const char* option) {
  s.step([option] { click(kMain, option); });
  s.step([&s] {
    s.answer(mb::kAnswerYes);
    click(kMain, "BUTTON1");
  });
}

// Fills FORM6 with a system: the order, the rows (one string per row field, lines by '\n')
// and the right-hand sides.
inline void fillLinear(Session& s, const QString& order, std::vector<QString> rows,
                       const QString& rightHandSides) {
  s.step([order, rows, rightHandSides] {
    typeInto(app::FORM6, "EDIT26", order);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const std::string name = "EDIT" + std::to_string(27 + i);
      typeInto(app::FORM6, name.c_str(), rows[i]);
    }
    typeInto(app::FORM6, "EDIT37", rightHandSides);
  });
}

inline void fillInverse(Session& s, const QString& order, std::vector<QString> rows) {
  s.step([order, rows] {
    typeInto(app::FORM7, "EDIT39", order);
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const std::string name = "EDIT" + std::to_string(40 + i);
      typeInto(app::FORM7, name.c_str(), rows[i]);
    }
  });
}

// Presses a button with the answer for its first box.
inline void press(Session& s, Ref (*form)(), const char* button, int answer) {
  s.step([&s, form, button, answer] {
    s.answer(answer);
    click(form(), button);
  });
}

inline Ref form6() {
  return app::FORM6;
}
inline Ref form7() {
  return app::FORM7;
}
inline Ref form11() {
  return app::FORM11;
}
inline Ref mainForm() {
  return kMain;
}

// The inverse screen with a matrix of order 1 holding 0, confirmed: the abort notice.
inline void reachAbortNotice(Session& s) {
  choose(s, "RADIO11");
  fillInverse(s, "1", {"0"});
  press(s, form7, "BUTTON7", mb::kAnswerOk);
}

// Everything a handler may change, for "No changes nothing".
struct Snapshot {
  double screenCode, methodCode;
  std::array<bool, 3> shown;
  std::vector<std::string> fields;
  std::vector<std::vector<std::string>> lists;
  std::vector<bool> marks;
  double n, nc;
  std::vector<double> a;
  bool operator==(const Snapshot&) const = default;
};

inline Snapshot snapshot() {
  Snapshot s;
  s.screenCode = app::SCREENCODE;
  s.methodCode = app::METHODCODE;
  s.shown = {isShown(app::FORM6), isShown(app::FORM7), isShown(app::FORM11)};
  for (int i = 25; i <= 38; ++i)
    s.fields.push_back(fieldText(app::FORM6, ("EDIT" + std::to_string(i)).c_str()));
  for (int i = 39; i <= 49; ++i)
    s.fields.push_back(fieldText(app::FORM7, ("EDIT" + std::to_string(i)).c_str()));
  s.fields.push_back(fieldText(app::FORM11, "EDIT50"));
  s.lists.push_back(items(app::FORM6, "LIST1"));
  for (int i = 2; i <= 11; ++i)
    s.lists.push_back(items(app::FORM7, ("LIST" + std::to_string(i)).c_str()));
  for (const char* r : {"RADIO7", "RADIO8", "RADIO9", "RADIO10", "RADIO11"})
    s.marks.push_back(isChecked(r));
  const num::Workspace& ws = num::workspace();
  s.n = ws.n;
  s.nc = ws.nc;
  for (const auto& row : ws.a) s.a.insert(s.a.end(), row.begin(), row.end());
  return s;
}

}  // namespace suchi::apptest
