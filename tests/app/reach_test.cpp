// What a user can reach: every button, option, field and list of each form can be clicked
// where it stands, with no other control drawn over it.
#include <QWidget>

#include "tests/app/fixture.h"

namespace suchi::apptest {
namespace {

struct Reachable {
  Ref (*form)();
  std::vector<std::string> controls;
};

// Both ends count: numbered("EDIT", 25, 38) gives 14 names, EDIT25 to EDIT38; a first above last
// gives none.
std::vector<std::string> numbered(const char* prefix, int first, int last) {
  std::vector<std::string> names;
  for (int i = first; i <= last; ++i) names.push_back(prefix + std::to_string(i));
  return names;
}

std::vector<Reachable> reachable() {
  std::vector<Reachable> r = {
      {mainForm, {"BUTTON1", "BUTTON2", "RADIO7", "RADIO8", "RADIO9", "RADIO10", "RADIO11"}},
      {form6, {"BUTTON3", "BUTTON4", "BUTTON5", "BUTTON6", "LIST1"}},
      {form7, {"BUTTON7", "BUTTON8", "BUTTON9", "BUTTON10"}},
      {form11, {"BUTTON11", "BUTTON12", "BUTTON13", "BUTTON14", "EDIT50"}},
  };
  // r[1] is form6 and r[2] is form7 only by their place in the table above, so a row put before
  // them would send these names to the wrong form.
  for (const std::string& n : numbered("EDIT", 25, 38)) r[1].controls.push_back(n);
  for (const std::string& n : numbered("EDIT", 39, 49)) r[2].controls.push_back(n);
  for (const std::string& n : numbered("LIST", 2, 11)) r[2].controls.push_back(n);
  return r;
}

TEST(Reach, EveryControlCanBeClickedWhereItStands) {
  Session s;
  s.step([] {
    for (const Reachable& r : reachable()) {
      QWidget* form = formWidget(r.form());
      for (const std::string& name : r.controls) {
        QWidget* control = widget(r.form(), name.c_str());
        const QPoint centre = control->mapTo(form, control->rect().center());
        // childAt gives the innermost visible child at the point, so a control drawn over this one
        // is returned in its place.
        QWidget* hit = form->childAt(centre);
        // A hit on a child of the control, such as the viewport of a list, still reaches the
        // control.
        EXPECT_TRUE(hit == control || control->isAncestorOf(hit))
            << name << " is covered by " << (hit ? hit->metaObject()->className() : "nothing")
            << " " << (hit ? hit->objectName().toStdString() : "");
      }
    }
  });
  s.run();
  // The checks sit inside the step, so a run that ended before it would otherwise pass with
  // nothing tested.
  EXPECT_EQ(s.stepsLeft(), 0u);
}

}  // namespace
}  // namespace suchi::apptest
