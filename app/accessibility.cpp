#include "app/accessibility.h"

#include <QAbstractButton>
#include <QString>
#include <QWidget>
#include <string>

#include "app/state.h"
#include "runtime/forms.h"
#include "runtime/widgets.h"

namespace suchi::app {
namespace {

void name(rt::Ref form, const char* control, const QString& accessibleName) {
  rt::widgetOf(rt::controlByName(form, control))->setAccessibleName(accessibleName);
}

// A button or option is named by its caption, as played from its form's definition.
void nameByCaption(rt::Ref form, const char* control) {
  QWidget* w = rt::widgetOf(rt::controlByName(form, control));
  if (auto* button = qobject_cast<QAbstractButton*>(w)) w->setAccessibleName(button->text());
}

std::string numbered(const char* prefix, int number) { return prefix + std::to_string(number); }

// Row i of a column of ten row fields or lists: the label of the column, then "行 i".
void nameRows(rt::Ref form, const char* prefix, int first, const char* label) {
  for (int i = 1; i <= 10; ++i) {
    name(form, numbered(prefix, first + i - 1).c_str(),
         QString::fromUtf8(label) + QString::fromUtf8(" 行 ") + QString::number(i));
  }
}

}  // namespace

void nameControlsForAssistiveTools() {
  const rt::Ref main = rt::mainWindow();
  for (const char* c : {"BUTTON1", "BUTTON2", "RADIO7", "RADIO8", "RADIO9", "RADIO10", "RADIO11"})
    nameByCaption(main, c);

  for (const char* c : {"BUTTON3", "BUTTON4", "BUTTON5", "BUTTON6"}) nameByCaption(FORM6, c);
  name(FORM6, "EDIT25", QString::fromUtf8("連立一次方程式 計算方法"));
  name(FORM6, "EDIT26", QString::fromUtf8("連立一次方程式の元数(n≦10)：　n＝"));
  nameRows(FORM6, "EDIT", 27, "係数の入力");
  name(FORM6, "EDIT37", QString::fromUtf8("定数の入力：bn"));
  name(FORM6, "EDIT38", QString::fromUtf8("解に対するコメント"));
  name(FORM6, "LIST1", QString::fromUtf8("計算結果連立一次方程式の解：Xi"));

  for (const char* c : {"BUTTON7", "BUTTON8", "BUTTON9", "BUTTON10"}) nameByCaption(FORM7, c);
  name(FORM7, "EDIT39", QString::fromUtf8("行列Aの次数（ｎ≦30）：ｎ＝"));
  nameRows(FORM7, "EDIT", 40, "行列Aの要素aij");
  nameRows(FORM7, "LIST", 2, "計算結果逆行列Aの要素Xij");

  for (const char* c : {"BUTTON11", "BUTTON12", "BUTTON13", "BUTTON14"}) nameByCaption(FORM11, c);
  name(FORM11, "EDIT50", QString::fromUtf8("解に対するコメント"));
}

}  // namespace suchi::app
