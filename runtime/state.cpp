#include "runtime/state.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "base/names.h"
#include "runtime/fonts.h"
#include "runtime/qt_target.h"

namespace suchi::rt::detail {

State& State::get() {
  static State state;
  return state;
}

State::State() : target_(std::make_unique<QtTarget>()) {}

QtTarget& State::target() { return *target_; }

Ref State::enroll(QWidget* window, int type) {
  const Ref ref = Ref::fromId(nextId_++);
  objects[ref.id()] = Object{window, type};
  return ref;
}

const Object* State::find(Ref ref) const {
  const auto it = objects.find(ref.id());
  return it == objects.end() ? nullptr : &it->second;
}

FormWindow* State::formFor(Ref form) const {
  if (form.empty()) {
    if (!main) throw RuntimeError(err::kNoObject);
    return main;
  }
  const Object* o = find(form);
  if (!o) throw RuntimeError(err::kNoObject);
  if (o->type != 0) throw RuntimeError(err::kWrongKind);
  auto* f = qobject_cast<FormWindow*>(o->window.data());
  if (!f) throw RuntimeError(err::kNoObject);
  return f;
}

void State::queue(Handler handler, FormWindow* form) {
  events.push_back({handler, form->isMain ? Ref() : form->self().ref});
}

Handler findHandler(std::string_view name) {
  for (const auto& [n, h] : State::get().handlers)
    if (equalNoCase(n, name)) return h;
  return nullptr;
}

void ensureSetUp() {
  auto* app = QCoreApplication::instance();
  if (!app || app->property("suchi.setUp").toBool()) return;
  app->setProperty("suchi.setUp", true);
  installFontSubstitutes();
  // The standard buttons of the message boxes read as a Japanese user expects.
  auto* translator = new QTranslator(app);
  if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                       QStringLiteral("_"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(translator);
  else
    delete translator;
  if (auto* gui = qobject_cast<QGuiApplication*>(app)) gui->setQuitOnLastWindowClosed(false);
}

void destroyAllForms() {
  State& s = State::get();
  // Every form but the main window, the last created first, then the main window.
  for (auto it = s.forms.rbegin(); it != s.forms.rend(); ++it)
    if (*it && *it != s.main) delete it->data();
  delete s.main.data();
  s.forms.clear();
  s.main = nullptr;
  s.hadMain = false;
  s.mainClosed = false;
  s.objects.clear();
  s.events.clear();
  s.inHandler = false;
}

}  // namespace suchi::rt::detail
