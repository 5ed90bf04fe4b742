// The controls that the program names are looked up once after the forms are loaded; a form
// without one of them stops the program with a notice that names the form and the control.
#include "app/screens.h"
#include "tests/app/fixture.h"

namespace suchi::apptest {
namespace {

TEST(ScreenControls, AMissingControlIsNamedWithItsForm) {
  Session s;
  s.step([] {
    EXPECT_NO_THROW(app::checkScreenControls());
    // FORM11 in FORM7's place lacks every control of FORM7's; the first one looked up is named.
    const Ref form7 = app::FORM7;
    app::FORM7 = app::FORM11;
    try {
      app::checkScreenControls();
      ADD_FAILURE() << "no error";
    } catch (const RuntimeError& error) {
      EXPECT_EQ(error.code(), err::kNoSuchControl);
      EXPECT_EQ(error.subject(), "FORM7 EDIT40");
      EXPECT_STREQ(error.what(), "runtime error 1013: FORM7 EDIT40");
    }
    app::FORM7 = form7;
  });
  s.run();
  EXPECT_EQ(s.stepsLeft(), 0u);
}

}  // namespace
}  // namespace suchi::apptest
