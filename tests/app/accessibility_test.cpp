// Every push button, option, edit field and list box is announced by a name of its own.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QWidget>
#include <set>

#include "tests/app/fixture.h"

namespace suchi::apptest {
namespace {

// Plays one session step that asks Qt's accessibility layer for the name of each listed control
// and compares it with a table of expected names. The table holds fixed rows plus generated ones
// for the numbered row fields and lists, and is then checked for names repeated within a form.
std::string accessibleName(Ref form, const std::string& control) {
  QAccessibleInterface* a = QAccessible::queryAccessibleInterface(widget(form, control.c_str()));
  // A control without an interface yields a text that matches no expected name, so it fails the
  // comparison instead of dereferencing null.
  return a ? a->text(QAccessible::Name).toStdString() : std::string("(no interface)");
}

TEST(Accessibility, EveryControlHasItsName) {
  Session s;
  s.step([] {
    struct Named {
      Ref form;
      std::string control;
      std::string name;
    };
    std::vector<Named> expected = {
        {kMain, "BUTTON1", "ＳＴＡＲＴ"},
        {kMain, "BUTTON2", "END"},
        {kMain, "RADIO7", "連立一次方程式　ガウスジョルダンの消去法"},
        {kMain, "RADIO8", "連立一次方程式　完全ピボット法のガウスジョルダンの消去法"},
        {kMain, "RADIO9", "連立一次方程式　ガウス・ザイデルの反復法"},
        {kMain, "RADIO10", "連立一次方程式　ヤコビの反復法"},
        {kMain, "RADIO11", "逆行列の計算"},
        {app::FORM6, "EDIT26", "連立一次方程式の元数(n≦10)：　n＝"},
        {app::FORM6, "EDIT37", "定数の入力：bn"},
        {app::FORM6, "EDIT38", "解に対するコメント"},
        {app::FORM6, "LIST1", "計算結果連立一次方程式の解：Xi"},
        {app::FORM6, "BUTTON3", "INPUT OK"},
        {app::FORM6, "BUTTON4", "計算結果の確認"},
        {app::FORM6, "BUTTON5", "戻る"},
        {app::FORM6, "BUTTON6", "終了"},
        {app::FORM7, "EDIT39", "行列Aの次数（ｎ≦30）：ｎ＝"},
        {app::FORM7, "BUTTON7", "INPUT OK"},
        {app::FORM7, "BUTTON8", "計算結果の確認"},
        {app::FORM7, "BUTTON9", "戻る"},
        {app::FORM7, "BUTTON10", "終了"},
        {app::FORM11, "EDIT50", "解に対するコメント"},
        {app::FORM11, "BUTTON11", "要素を入れ替えて再計算"},
        {app::FORM11, "BUTTON12", "計算方法の選択に戻る"},
        {app::FORM11, "BUTTON13", "END"},
        {app::FORM11, "BUTTON14", "BUTTON14"},
    };
    // Row i maps to consecutive control numbers: i = 1 gives EDIT27, EDIT40 and LIST2, i = 10
    // gives EDIT36, EDIT49 and LIST11.
    for (int i = 1; i <= 10; ++i) {
      const std::string row = " 行 " + std::to_string(i);
      expected.push_back({app::FORM6, "EDIT" + std::to_string(26 + i), "係数の入力" + row});
      expected.push_back({app::FORM7, "EDIT" + std::to_string(39 + i), "行列Aの要素aij" + row});
      expected.push_back(
          {app::FORM7, "LIST" + std::to_string(1 + i), "計算結果逆行列Aの要素Xij" + row});
    }
    for (const Named& n : expected)
      EXPECT_EQ(accessibleName(n.form, n.control), n.name) << n.control;
    // No two controls of a form share a name, so a reader can tell them apart.
    std::set<std::pair<std::uint32_t, std::string>> seen;
    // The form id is part of the key because forms may share a name, as "END" on kMain and FORM11
    // does.
    for (const Named& n : expected)
      EXPECT_TRUE(seen.insert({n.form.id(), n.name}).second) << n.control;
  });
  s.run();
  // The expectations sit inside the step, so a step left unplayed would otherwise pass unnoticed.
  EXPECT_EQ(s.stepsLeft(), 0u);
}

}  // namespace
}  // namespace suchi::apptest
