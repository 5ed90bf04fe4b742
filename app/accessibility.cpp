#include "app/accessibility.h"

#include <QAbstractButton>
#include <QString>
#include <QWidget>
#include <span>

#include "app/screens.h"
#include "app/state.h"
#include "runtime/forms.h"
#include "runtime/widgets.h"
#include "textconv/sjis.h"

namespace suchi::app {
namespace {

void name(rt::Ref form, const char* control, const QString& accessibleName) {
  rt::widgetOf(rt::controlByName(form, control))->setAccessibleName(accessibleName);
}

// A button or option is named by its caption, as played from its form's definition.
void nameByCaption(rt::Ref form, std::span<const char* const> controls) {
  for (const char* control : controls) {
    QWidget* w = rt::widgetOf(rt::controlByName(form, control));
    if (auto* button = qobject_cast<QAbstractButton*>(w)) w->setAccessibleName(button->text());
  }
}

// The text of a label as its form shows it, less `unsaid`, a closing part that names one
// element of the column ("ann") rather than the column.
QString labelText(rt::Ref form, const char* label, std::string_view unsaid = {}) {
  QString text = QString::fromStdString(fromShiftJis(rt::CONTROLTEXT(form, label)));
  const QString tail = QString::fromUtf8(unsaid.data(), static_cast<qsizetype>(unsaid.size()));
  if (!tail.isEmpty() && text.endsWith(tail)) text.chop(tail.size());
  return text;
}

// Row i of a column of ten row fields or lists: the label of the column, then "行 i".
void nameRows(rt::Ref form, std::span<const char* const> rows, const QString& label) {
  for (std::size_t i = 0; i < rows.size(); ++i)
    name(form, rows[i], label + QString::fromUtf8(" 行 ") + QString::number(i + 1));
}

}  // namespace

void nameControlsForAssistiveTools() {
  const rt::Ref main = rt::mainWindow();
  nameByCaption(main, std::array{mainform::kStart, mainform::kEnd});
  nameByCaption(main, mainform::kMethods);

  {
    using namespace form6;
    nameByCaption(FORM6, std::array{kInputOk, kShowResults, kBack, kEnd});
    // The method field has no label: its name says what the field shows.
    name(FORM6, kMethod, QString::fromUtf8("連立一次方程式 計算方法"));
    name(FORM6, kOrder, labelText(FORM6, kOrderLabel));
    nameRows(FORM6, kRowFields, labelText(FORM6, kRowFieldsLabel, "ann"));
    name(FORM6, kRightHandSides, labelText(FORM6, kRightHandSidesLabel));
    name(FORM6, kComment, labelText(FORM6, kCommentLabel));
    name(FORM6, kSolution, labelText(FORM6, kSolutionLabel));
  }
  {
    using namespace form7;
    nameByCaption(FORM7, std::array{kInputOk, kShowResults, kBack, kEnd});
    name(FORM7, kOrder, labelText(FORM7, kOrderLabel));
    nameRows(FORM7, kRowFields, labelText(FORM7, kRowFieldsLabel));
    nameRows(FORM7, kInverseRows, labelText(FORM7, kInverseRowsLabel));
  }
  nameByCaption(FORM11, form11::kButtons);
  name(FORM11, form11::kComment, labelText(FORM11, form11::kCommentLabel));
}

}  // namespace suchi::app
