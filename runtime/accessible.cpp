/*
 * Answers accessibility queries about forms and option buttons. Qt hands the installed factory a
 * class name and an object, and gets back an adapter that reads the live widget at each query and
 * stores no list of its own. A form's count, child and index answers come from one filtered walk
 * of its control table, so they agree as long as the table does not change between calls.
 */
#include "runtime/accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGroupBox>

#include "runtime/form_window.h"
#include "runtime/window_types.h"

namespace suchi::rt::detail {

namespace {

// The controls of a form that assistive tools see, in definition order.
std::vector<QWidget*> definedControls(FormWindow* form) {
  std::vector<QWidget*> shown;
  // Record 0 is the form itself. A destroyed control leaves a null pointer and is skipped, so
  // indices close up: records form, label, destroyed, edit give label 0 and edit 1.
  for (std::size_t i = 1; i < form->controls().size(); ++i)
    if (QWidget* w = form->controls()[i].window; w && !w->isWindow()) shown.push_back(w);
  return shown;
}

class FormAccessible : public QAccessibleWidget {
 public:
  explicit FormAccessible(FormWindow* form) : QAccessibleWidget(form, QAccessible::Window) {}

  int childCount() const override { return static_cast<int>(definedControls(form()).size()); }
  QAccessibleInterface* child(int index) const override {
    const std::vector<QWidget*> c = definedControls(form());
    // An index taken before a control was destroyed may now lie past the end.
    if (index < 0 || index >= static_cast<int>(c.size())) return nullptr;
    return QAccessible::queryAccessibleInterface(c[static_cast<std::size_t>(index)]);
  }
  int indexOfChild(const QAccessibleInterface* child) const override {
    if (!child) return -1;
    const std::vector<QWidget*> c = definedControls(form());
    // Compares the widgets behind the interfaces, the inverse of child().
    for (std::size_t i = 0; i < c.size(); ++i)
      if (c[i] == child->object()) return static_cast<int>(i);
    return -1;
  }

 private:
  FormWindow* form() const { return static_cast<FormWindow*>(widget()); }
};

class OptionAccessible : public QAccessibleWidget {
 public:
  explicit OptionAccessible(OptionButton* option)
      : QAccessibleWidget(option, QAccessible::RadioButton) {}

  QString text(QAccessible::Text t) const override {
    // An accessible name set on the widget wins over the option's text.
    if (t == QAccessible::Name && option()->accessibleName().isEmpty()) return option()->text();
    return QAccessibleWidget::text(t);
  }
  QAccessible::State state() const override {
    QAccessible::State s = QAccessibleWidget::state();
    s.checkable = true;
    s.checked = option()->isChecked();
    return s;
  }
  QStringList actionNames() const override {
    return QStringList{pressAction()} + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& name) override {
    // Marking through the tool is a click: the option marks itself and clears its group.
    if (name == pressAction() || name == toggleAction()) return option()->click();
    QAccessibleWidget::doAction(name);
  }
  // The group frame that stands round the option labels it.
  QList<QPair<QAccessibleInterface*, QAccessible::Relation>> relations(
      QAccessible::Relation match) const override {
    auto found = QAccessibleWidget::relations(match);
    if (!(match & QAccessible::Labelled)) return found;
    QWidget* parent = option()->parentWidget();
    if (!parent) return found;
    // Siblings share the parent's coordinates, so rectangles compare directly. The option must lie
    // wholly inside: a frame spanning x 10 to 109 does not label one reaching 119.
    for (QObject* o : parent->children())
      if (auto* frame = qobject_cast<QGroupBox*>(o);
          frame && frame->geometry().contains(option()->geometry()))
        found.append({QAccessible::queryAccessibleInterface(frame), QAccessible::Labelled});
    return found;
  }

 private:
  OptionButton* option() const { return static_cast<OptionButton*>(widget()); }
};

// Qt asks again with each base class name, so null lets a plainer interface serve. Qt's cache owns
// what is returned.
QAccessibleInterface* makeInterface(const QString& className, QObject* object) {
  if (className == QLatin1String(FormWindow::staticMetaObject.className()))
    if (auto* f = qobject_cast<FormWindow*>(object)) return new FormAccessible(f);
  if (className == QLatin1String(OptionButton::staticMetaObject.className()))
    if (auto* o = qobject_cast<OptionButton*>(object)) return new OptionAccessible(o);
  return nullptr;
}

}  // namespace

void installAccessibleInterfaces() {
  // Qt caches interfaces per object, so one queried earlier would keep its old interface.
  QAccessible::installFactory(makeInterface);
}

}  // namespace suchi::rt::detail
