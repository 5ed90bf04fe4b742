// The four screens played into live widgets by the Qt target: kinds, names, texts, geometry,
// colours, fonts, tab order, and nothing entered or marked after loading.
#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <map>
#include <string>
#include <vector>

#include "runtime/form_window.h"
#include "screen_table.h"
#include "runtime/loader.h"
#include "runtime/state.h"
#include "textconv/sjis.h"

namespace suchi::formdef {
namespace {

using rt::detail::FormWindow;

using testing::ControlRow;
using testing::controlRows;

const std::map<std::string, std::vector<std::string>> kTabOrder = {
    {"MAINFORM", {"BUTTON1", "BUTTON2", "RADIO7", "RADIO8", "RADIO9", "RADIO10", "RADIO11"}},
    {"FORM6", {"EDIT26", "EDIT27", "EDIT37", "EDIT38", "BUTTON3", "BUTTON6", "EDIT28", "EDIT29", "EDIT30", "EDIT31",
               "EDIT32", "EDIT33", "EDIT34", "EDIT35", "EDIT36", "EDIT25", "LIST1", "BUTTON4", "BUTTON5"}},
    {"FORM7", {"EDIT39", "EDIT40", "BUTTON7", "BUTTON10", "EDIT41", "EDIT42", "EDIT43", "EDIT44", "EDIT45", "EDIT46",
               "EDIT47", "EDIT48", "EDIT49", "BUTTON9", "BUTTON8", "LIST2", "LIST3", "LIST4", "LIST5", "LIST6", "LIST7",
               "LIST8", "LIST9", "LIST10", "LIST11"}},
    {"FORM11", {"EDIT50", "BUTTON11", "BUTTON12", "BUTTON13", "BUTTON14"}},
};

const std::map<std::string, const char*> kCaptions = {
    {"MAINFORM", "数値計算"}, {"FORM6", "連立一次方程式"}, {"FORM7", "逆行列の計算"}, {"FORM11", "逆行列"}};

QColor colour(std::uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

QString shownText(QWidget* w, int type) {
  switch (type) {
    case 3: return qobject_cast<QPushButton*>(w)->text();
    case 4: return qobject_cast<QRadioButton*>(w)->text();
    case 6: return qobject_cast<QGroupBox*>(w)->title();
    case 8: return qobject_cast<QLabel*>(w)->text();
    default: return {};
  }
}

class Widgets : public ::testing::Test {
 protected:
  void TearDown() override { rt::detail::destroyAllForms(); }
};

TEST_F(Widgets, EveryControlAsTheLayoutGivesIt) {
  for (const auto& [formName, caption] : kCaptions) {
    SCOPED_TRACE(formName);
    FormWindow* form = rt::detail::playDefinition(formName, 0);
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->isVisible());  // loaded hidden stays hidden
    EXPECT_EQ(form->windowTitle(), QString::fromUtf8(caption));
    EXPECT_LE(form->outerSize().width(), 648);
    EXPECT_LE(form->outerSize().height(), 459);
    EXPECT_EQ(form->palette().color(QPalette::Window), QColor(Qt::white));
    const auto& records = form->controls();
    std::vector<const ControlRow*> rows;
    for (const ControlRow& r : controlRows())
      if (formName == r.form) rows.push_back(&r);
    ASSERT_EQ(records.size(), rows.size() + 1);
    std::map<int, int> pixelsOfPoints;
    for (std::size_t i = 0; i < rows.size(); ++i) {
      const ControlRow& row = *rows[i];
      const auto& rec = records[i + 1];
      SCOPED_TRACE(row.name);
      QWidget* w = rec.window;
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(rec.name, row.name);
      EXPECT_EQ(w->objectName(), QString::fromUtf8(row.name));
      EXPECT_EQ(rec.type, row.type);
      EXPECT_EQ(w->parentWidget(), form);
      EXPECT_EQ(w->geometry(), QRect(row.x, row.y, row.width, row.height));
      switch (row.type) {
        case 3: EXPECT_NE(qobject_cast<QPushButton*>(w), nullptr); break;
        case 4:
          ASSERT_NE(qobject_cast<QRadioButton*>(w), nullptr);
          EXPECT_FALSE(qobject_cast<QRadioButton*>(w)->isChecked());
          break;
        case 6: EXPECT_NE(qobject_cast<QGroupBox*>(w), nullptr); break;
        case 7:
          if ((row.style & 0x4) != 0) {
            ASSERT_NE(qobject_cast<QPlainTextEdit*>(w), nullptr);
            EXPECT_TRUE(qobject_cast<QPlainTextEdit*>(w)->toPlainText().isEmpty());
          } else {
            ASSERT_NE(qobject_cast<QLineEdit*>(w), nullptr);
            EXPECT_TRUE(qobject_cast<QLineEdit*>(w)->text().isEmpty());
          }
          break;
        case 8: EXPECT_NE(qobject_cast<QLabel*>(w), nullptr); break;
        case 9:
          ASSERT_NE(qobject_cast<QListWidget*>(w), nullptr);
          EXPECT_EQ(qobject_cast<QListWidget*>(w)->count(), 0);
          break;
        default: ADD_FAILURE() << "kind " << row.type;
      }
      EXPECT_EQ(shownText(w, row.type), QString::fromUtf8(row.text));
      EXPECT_EQ(w->palette().color(QPalette::WindowText), colour(row.textColour));
      EXPECT_EQ(w->palette().color(QPalette::Text), colour(row.textColour));
      if (row.type != 3) {
        EXPECT_EQ(w->palette().color(QPalette::Base), QColor(Qt::white));
      }
      EXPECT_EQ(w->font().italic(), row.italic);
      EXPECT_EQ(w->font().underline(), row.underline);
      EXPECT_FALSE(w->font().bold());
      EXPECT_EQ(w->font().families().value(0), QString::fromUtf8("ＭＳ Ｐゴシック"));
      const auto [it, fresh] = pixelsOfPoints.emplace(row.fontSize, w->font().pixelSize());
      EXPECT_EQ(it->second, w->font().pixelSize()) << "one height for " << row.fontSize << " points";
    }
    // Larger point sizes give taller fonts.
    int last = 0;
    for (const auto& [points, pixels] : pixelsOfPoints) {
      EXPECT_GT(pixels, last) << points;
      last = pixels;
    }
  }
}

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
      EXPECT_TRUE(topIndex != 0 && topIndex <= i) << w->objectName().toStdString() << " under "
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
