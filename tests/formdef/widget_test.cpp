// The four screens played into live widgets by the Qt target: stacking and tab order. Each
// control's kind, text, geometry, colours and font are checked in tests/runtime/screens_test.cpp.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <map>
#include <string>
#include <vector>

#include "runtime/form_window.h"
#include "runtime/loader.h"
#include "runtime/state.h"
#include "textconv/sjis.h"

namespace suchi::formdef {
namespace {

using rt::detail::FormWindow;

const std::map<std::string, std::vector<std::string>> kTabOrder = {
    {"MAINFORM", {"BUTTON1", "BUTTON2", "RADIO7", "RADIO8", "RADIO9", "RADIO10", "RADIO11"}},
    {"FORM6",
     {"EDIT26", "EDIT27", "EDIT37", "EDIT38", "BUTTON3", "BUTTON6", "EDIT28", "EDIT29", "EDIT30",
      "EDIT31", "EDIT32", "EDIT33", "EDIT34", "EDIT35", "EDIT36", "EDIT25", "LIST1", "BUTTON4",
      "BUTTON5"}},
    {"FORM7",
     {"EDIT39", "EDIT40", "BUTTON7", "BUTTON10", "EDIT41",  "EDIT42",  "EDIT43", "EDIT44", "EDIT45",
      "EDIT46", "EDIT47", "EDIT48",  "EDIT49",   "BUTTON9", "BUTTON8", "LIST2",  "LIST3",  "LIST4",
      "LIST5",  "LIST6",  "LIST7",   "LIST8",    "LIST9",   "LIST10",  "LIST11"}},
    {"FORM11", {"EDIT50", "BUTTON11", "BUTTON12", "BUTTON13", "BUTTON14"}},
};

const std::map<std::string, const char*> kCaptions = {{"MAINFORM", "数値計算"},
                                                      {"FORM6", "連立一次方程式"},
                                                      {"FORM7", "逆行列の計算"},
                                                      {"FORM11", "逆行列"}};

class Widgets : public ::testing::Test {
 protected:
  void TearDown() override { rt::detail::destroyAllForms(); }
};

// Controls defined earlier lie above those defined later, so the options stay visible inside
// the group frame that is defined after them (GROUP1 would otherwise hide RADIO7 to RADIO11).
TEST_F(Widgets, EarlierControlsLieAboveLaterOnes) {
  for (const auto& [formName, caption] : kCaptions) {
    SCOPED_TRACE(formName);
    FormWindow* form = rt::detail::playDefinition(formName, 1);
    for (std::size_t i = 1; i < form->controls().size(); ++i) {
      QWidget* w = form->controls()[i].window;
      QWidget* top = form->childAt(w->geometry().center());
      while (top != nullptr && top->parentWidget() != form) top = top->parentWidget();
      const auto& records = form->controls();
      // The topmost control at w's centre is w or one defined before it.
      std::size_t topIndex = 0;
      for (std::size_t j = 1; j < records.size(); ++j)
        if (records[j].window == top) topIndex = j;
      EXPECT_TRUE(topIndex != 0 && topIndex <= i)
          << w->objectName().toStdString() << " under "
          << (top ? top->objectName().toStdString() : "nothing");
    }
    rt::detail::destroyAllForms();
  }
}

TEST_F(Widgets, TabFollowsTheDefinitionOrder) {
  for (const auto& [formName, order] : kTabOrder) {
    SCOPED_TRACE(formName);
    FormWindow* form = rt::detail::playDefinition(formName, 1);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    form->setFocus();
    std::vector<std::string> seen;
    for (std::size_t i = 0; i < order.size() + 2; ++i) {
      QWidget* focus = QApplication::focusWidget();
      ASSERT_NE(focus, nullptr);
      QTest::keyClick(focus, Qt::Key_Tab);
      QWidget* now = QApplication::focusWidget();
      ASSERT_NE(now, nullptr);
      seen.push_back(now == form ? "<form>" : now->objectName().toStdString());
    }
    std::vector<std::string> expected = order;
    expected.push_back("<form>");  // after the last control the form itself
    expected.push_back(order.front());
    EXPECT_EQ(seen, expected);
    rt::detail::destroyAllForms();
  }
}

}  // namespace
}  // namespace suchi::formdef

int main(int argc, char** argv) {
  // Widget tests run off screen, also when the build lists them.
  if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
