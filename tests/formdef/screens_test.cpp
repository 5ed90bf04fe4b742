// The four screens played on the recording target: every control of the layout tables, in
// definition order, with its settings, and the events the definitions declare and bind.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "fake_target.h"
#include "formdef/command.h"
#include "formdef/player.h"
#include "screens/control_table.h"
#include "screens/resources.h"
#include "textconv/sjis.h"

namespace suchi::formdef {
namespace {

using testing::FakeTarget;
using testing::FakeWindow;

using testing::ControlRow;
using testing::controlRows;

// Plays each form's compiled definition into a fresh FakeTarget and compares the windows and calls
// it recorded with expected tables. kForms holds what differs between the forms and drives the
// loops, while controlRows() supplies the per-control values. Two tests examine the played
// windows, one decodes the script bytes directly to see which handlers are declared, and the last
// gives the target a set of handler names to see which declarations become bound. Success of
// play() is asserted before its windows are inspected.
struct FormRow {
  const char* name;
  const char* caption;
  int x, y;
  std::size_t controls;
};

// Captions are UTF-8 here and converted with toShiftJis before comparing. The size, 648 by 459, is
// the same for all four forms and so is checked in the test instead of listed.
const std::vector<FormRow> kForms = {
    {"MAINFORM", "数値計算", 229, 164, 9},
    {"FORM6", "連立一次方程式", 201, 188, 32},
    {"FORM7", "逆行列の計算", 228, 153, 39},
    {"FORM11", "逆行列", 191, 223, 6},
};

// A missing resource records a failure and yields an empty span; ASSERT cannot be used here
// because the function returns a value.
std::span<const std::uint8_t> definition(const char* name) {
  const auto r = findResource(name);
  EXPECT_TRUE(r.has_value()) << name;
  return r.value_or(std::span<const std::uint8_t>{});
}

// Gives BUTTON1_ON to BUTTON13_ON. BUTTON14 on FORM11 is left out on purpose of the count, so its
// declared handler has to stay unbound.
std::set<Text> buttonHandlers() {
  std::set<Text> names;
  for (int i = 1; i <= 13; ++i) names.insert("BUTTON" + std::to_string(i) + "_ON");
  return names;
}

TEST(Screens, FormsHaveTheirCommonSettings) {
  for (const FormRow& f : kForms) {
    SCOPED_TRACE(f.name);
    for (int show : {0, 1}) {
      FakeTarget t;
      const PlayResult r = play(definition(f.name), t, nullptr, show);
      ASSERT_EQ(r.error, 0);
      EXPECT_EQ(r.showState, show);  // shown or kept hidden as the load asks
      ASSERT_NE(r.form, nullptr);
      const FakeWindow& form = *t.at(r.form);
      EXPECT_EQ(form.className, f.name);
      // 0x00CF0115 | 0x02000000 (WS_CLIPCHILDREN) = 0x02CF0115. WS_VISIBLE, 0x10000000, is absent
      // for show 1 too, so showing must not alter the creation style.
      EXPECT_EQ(form.style, 0x02CF0115u);  // 0x00CF0115, created hidden and clipping its children
      EXPECT_EQ(form.exStyle, 0u);
      EXPECT_EQ(form.title, toShiftJis(f.caption));
      EXPECT_EQ(form.name, f.name);
      EXPECT_EQ(form.fontSize, 18);
      EXPECT_EQ(form.face, "FixedSys");
      EXPECT_EQ(form.charset, 128);
      EXPECT_EQ(form.pitchFamily, 0);
      EXPECT_EQ(form.mode, 0);
      EXPECT_EQ(form.x, f.x);
      EXPECT_EQ(form.y, f.y);
      EXPECT_EQ(form.width, 648);
      EXPECT_EQ(form.height, 459);
      EXPECT_FALSE(form.disabled);
      EXPECT_EQ(form.children.size(), f.controls);
      const std::string w = t.id(r.form);
      // The log also holds the controls' calls, so the form's id is part of each string. A count
      // of exactly 1 catches a repeated call as well as a missing one.
      for (const std::string& call :
           {"setRedrawMode " + w + " 1", "setAxis " + w + " 0", "setTextColorIndex " + w + " 0",
            "setForeColorIndex " + w + " 0", "setBackColorIndex " + w + " 15", "addCopyMenu " + w,
            "setDisabled " + w + " 0", "applySizeRule " + w})
        EXPECT_EQ(std::count(t.log.begin(), t.log.end(), call), 1) << call;
      // Being last in the log puts the size rule after everything recorded for the controls.
      EXPECT_EQ(t.log.back(), "applySizeRule " + w);
      EXPECT_TRUE(t.messages.empty());
    }
  }
}

TEST(Screens, EveryControlInDefinitionOrder) {
  std::map<std::string, std::vector<const ControlRow*>> byForm;
  // Only pointers to the rows are kept, so the table behind controlRows() must outlive this loop.
  for (const ControlRow& row : controlRows()) byForm[row.form].push_back(&row);
  for (const FormRow& f : kForms) {
    SCOPED_TRACE(f.name);
    FakeTarget t;
    const PlayResult r = play(definition(f.name), t, nullptr, 1);
    ASSERT_EQ(r.error, 0);
    const std::vector<FakeWindow*>& children = t.at(r.form)->children;
    const std::vector<const ControlRow*>& rows = byForm[f.name];
    // Stops before children[i] could be read past its end.
    ASSERT_EQ(children.size(), rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const ControlRow& row = *rows[i];
      const FakeWindow& c = *children[i];
      SCOPED_TRACE(row.name);
      // Checks the table itself: order counts from 1 within each form, so index 0 needs order 1.
      EXPECT_EQ(row.order, static_cast<int>(i) + 1);
      EXPECT_EQ(c.name, row.name);
      EXPECT_EQ(c.type, row.type);
      EXPECT_EQ(c.style, row.style);
      EXPECT_EQ(c.exStyle, 0u);
      EXPECT_EQ(c.title, toShiftJis(row.text));
      EXPECT_EQ(c.mode, 0);
      EXPECT_EQ(c.x, row.x);
      EXPECT_EQ(c.y, row.y);
      EXPECT_EQ(c.width, row.width);
      EXPECT_EQ(c.height, row.height);
      EXPECT_EQ(c.textColour, row.textColour);
      EXPECT_EQ(c.backColour, 0xFFFFFFu);
      EXPECT_EQ(c.fontSize, row.fontSize);
      EXPECT_EQ(c.italic, row.italic);
      EXPECT_EQ(c.underline, row.underline);
      EXPECT_FALSE(c.bold);
      EXPECT_EQ(c.face, toShiftJis("ＭＳ Ｐゴシック"));
      EXPECT_EQ(c.charset, 1);
      EXPECT_EQ(c.pitchFamily, 0);
      EXPECT_TRUE(c.items.empty());
      EXPECT_EQ(c.value, row.type == 4 ? 0 : -1);      // options start unmarked
      EXPECT_EQ(c.limit, row.type == 7 ? 32767 : -1);  // edit fields only
      EXPECT_EQ(c.imeMode, row.type == 7 ? 0 : -1);
    }
  }
}

// The handler names each control's __EVENT declares, by decoding the definition.
std::map<std::string, std::vector<std::pair<int, std::string>>> declaredEvents(
    std::span<const std::uint8_t> script) {
  // Walks the commands and files each event list under the control name read most recently, so a
  // name must precede its __EVENT. The form's own events are found under the form's name in the
  // same way.
  std::map<std::string, std::vector<std::pair<int, std::string>>> out;
  std::string name;
  for (std::size_t pos = kHeaderSize;;) {
    const Decoded d = decode(script, pos);
    EXPECT_EQ(d.status, DecodeStatus::kOk);
    // EXPECT does not leave the loop, and after a failed decode there is no reliable next
    // position.
    if (d.status != DecodeStatus::kOk) break;
    if (d.command.code == code::kControlName) name = d.command.texts[0];
    if (d.command.code == code::kEvent) {
      EXPECT_EQ(d.command.numbers[0], 1);
      // Appending keeps the declared order, and a second __EVENT for one name would lengthen its
      // list and fail the comparison.
      for (const EventEntry& e : d.command.events) out[name].emplace_back(e.code, e.handler);
    }
    pos = d.next;
    if (pos >= script.size()) break;
  }
  return out;
}

TEST(Screens, DeclaredEventsByKind) {
  // Order matters, since whole vectors are compared: 119 stands before 118, as in the definitions.
  const std::vector<std::pair<int, std::string>> formEvents = {
      {103, "_START"},      {104, "_END"},       {105, "_SETFOCUS"},   {106, "_KILLFOCUS"},
      {107, "_RESIZE"},     {108, "_CLICK"},     {109, "_DBLCLICK"},   {110, "_MOUSEDOWN"},
      {111, "_MOUSEUP"},    {112, "_MOUSEMOVE"}, {117, "_QUERYCLOSE"}, {119, "_DROPFILES"},
      {118, "_NOTIFYICON"}, {120, "_MOUSEWHEEL"}};
  // Keyed by control type. Type 6 has no entry and must be skipped before the lookup, because at()
  // throws on an absent key.
  const std::map<int, std::vector<std::pair<int, std::string>>> byKind = {
      {3, {{101, "_ON"}}},
      {4, {{101, "_ON"}}},
      {7, {{102, "_CHANGE"}, {105, "_SETFOCUS"}, {106, "_KILLFOCUS"}}},
      {8, {{108, "_CLICK"}, {109, "_DBLCLICK"}}},
      {9,
       {{102, "_CHANGE"},
        {105, "_SETFOCUS"},
        {106, "_KILLFOCUS"},
        {108, "_CLICK"},
        {109, "_DBLCLICK"}}},
  };
  // Joins prefix and suffix: BUTTON1 with {101, "_ON"} gives {101, "BUTTON1_ON"}.
  const auto named = [](const std::string& prefix,
                        const std::vector<std::pair<int, std::string>>& suffixes) {
    std::vector<std::pair<int, std::string>> out;
    for (const auto& [c, s] : suffixes) out.emplace_back(c, prefix + s);
    return out;
  };
  for (const FormRow& f : kForms) {
    SCOPED_TRACE(f.name);
    const auto declared = declaredEvents(definition(f.name));
    // FORM11 declares its handlers under another prefix, FORM4_START and so on, though its list is
    // still found under FORM11. The std::string makes this a comparison of text, not of pointers.
    const std::string formPrefix = std::string(f.name) == "FORM11" ? "FORM4" : f.name;
    EXPECT_EQ(declared.at(f.name), named(formPrefix, formEvents));
    // Starts at 1 for the form's own list; the final size check then catches declarations under a
    // name the table lacks.
    std::size_t lists = 1;
    for (const ControlRow& row : controlRows()) {
      if (std::string(row.form) != f.name) continue;
      if (row.type == 6) {
        EXPECT_EQ(declared.count(row.name), 0u) << row.name;  // the group frame declares none
        continue;
      }
      ++lists;
      EXPECT_EQ(declared.at(row.name), named(row.name, byKind.at(row.type))) << row.name;
    }
    EXPECT_EQ(declared.size(), lists);
  }
}

TEST(Screens, OnlyTheThirteenButtonHandlersAreBound) {
  std::vector<std::string> bound;
  for (const FormRow& f : kForms) {
    FakeTarget t;
    // Every form is offered all thirteen names, so a handler bound on the wrong form would show up
    // as a duplicate.
    t.handlers = buttonHandlers();
    ASSERT_EQ(play(definition(f.name), t, nullptr, 1).error, 0);
    for (const auto& w : t.windows) {
      EXPECT_EQ(w->eventGroups, w->events.empty() ? 0 : 1) << w->name;
      for (const auto& [event, handler] : w->events) {
        // The bound event number is 1, not the code 101 under which _ON is declared.
        EXPECT_EQ(event, 1);
        EXPECT_EQ(handler, w->name + "_ON");
        bound.push_back(handler);
      }
    }
  }
  // The set iterates in text order, with BUTTON10_ON before BUTTON1_ON because '0' sorts before
  // '_', so bound is sorted to match. It stays a vector so that a handler bound twice makes the
  // lengths differ.
  std::sort(bound.begin(), bound.end());
  const std::set<Text> expected = buttonHandlers();
  EXPECT_EQ(bound, std::vector<std::string>(expected.begin(), expected.end()));
}

}  // namespace
}  // namespace suchi::formdef
