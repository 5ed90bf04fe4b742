/*
 * Hands out references to windows, queues and runs the user's events, finds handlers by name and
 * destroys the forms. An event enters through queue with its handler and a form reference, waits
 * in events_, and runs when runNextEvent takes it; formFor turns such a reference back into a
 * form. Windows are held through QPointer, so a destroyed one reads as null and ends in kNoObject.
 */
#include "runtime/state.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "base/names.h"
#include "runtime/accessible.h"
#include "runtime/fonts.h"
#include "runtime/qt_target.h"

namespace suchi::rt::detail {
namespace {

// Names equal without regard to case have the same length and, folded, the same last byte
// (a trail byte is the same byte in both).
std::uint64_t shapeBit(std::string_view name) {
  unsigned last = name.empty() ? 0 : static_cast<unsigned char>(name.back());
  if (last >= 'A' && last <= 'Z') last += 'a' - 'A';
  // Length and ending share 64 bits, so different names can meet: "OK" gives 2 + 7 * 107 = 751,
  // and 751 & 63 is bit 47.
  return std::uint64_t{1} << ((name.size() + 7 * last) & 63);
}

}  // namespace

State::State() : target_(std::make_unique<QtTarget>()) {}
State::~State() = default;

QtTarget& State::target() {
  return *target_;
}

Ref State::enroll(QWidget* window, int type) {
  objects_.push_back(Object{window, type});
  return Ref::fromId(nextId_++);
}

FormWindow* State::formFor(Ref form) const {
  if (form.empty()) {
    if (!main_) throw RuntimeError(err::kNoObject);
    return main_;
  }
  const Object* o = find(form);
  if (!o) throw RuntimeError(err::kNoObject);
  if (o->type != formdef::kForm) throw RuntimeError(err::kWrongKind);
  auto* f = qobject_cast<FormWindow*>(o->window.data());
  if (!f) throw RuntimeError(err::kNoObject);
  return f;
}

void State::queue(Handler handler, FormWindow* form) {
  events_.push_back({handler, form->isMain ? Ref() : form->self().ref});
}

bool State::runNextEvent() {
  if (events_.empty()) return false;
  // Copied and popped before the call, since the handler may itself queue events or clear the
  // queue.
  const QueuedEvent e = events_.front();
  events_.pop_front();
  inHandler_ = true;
  // The destructor resets the flag even when the handler throws.
  struct Done {
    bool& inHandler;
    ~Done() { inHandler = false; }
  } done{inHandler_};
  e.handler(e.form);
  return true;
}

void State::setMain(FormWindow* form) {
  form->isMain = true;
  main_ = form;
  hadMain_ = true;
}

void State::registerHandler(std::string_view name, Handler handler) {
  const auto nameAt = handlerNameAt();
  // The index stores position + 1, so 0 can mean missing.
  if (std::uint32_t at = handlerNames_.empty() ? 0 : handlerNames_.find(name, nameAt)) {
    handlers_[at - 1].second = handler;
    return;
  }
  handlers_.emplace_back(Text(name), handler);
  handlerShapes_ |= shapeBit(name);
  if (handlerNames_.hasRoomFor(handlers_.size())) {
    handlerNames_.slot(name, nameAt) = static_cast<std::uint32_t>(handlers_.size());
    return;
  }
  handlerNames_.reset(handlers_.size());
  for (std::uint32_t i = 0; i < handlers_.size(); ++i)
    handlerNames_.slot(handlers_[i].first, nameAt) = i + 1;
}

Handler State::findHandler(std::string_view name) const {
  // A clear bit proves the name missing; a set one may come from another name, so the index
  // decides.
  if ((handlerShapes_ & shapeBit(name)) == 0) return nullptr;
  const std::uint32_t at = handlerNames_.find(name, handlerNameAt());
  return at != 0 ? handlers_[at - 1].second : nullptr;
}

void ensureSetUp() {
  // Once per application: a test may make another after the first is gone.
  static QPointer<QCoreApplication> setUp;
  auto* app = QCoreApplication::instance();
  // The QPointer turns null with its application, so a later one is set up even at the same
  // address.
  if (!app || setUp == app) return;
  setUp = app;
  installFontSubstitutes();
  installAccessibleInterfaces();
  // The standard buttons of the message boxes read as a Japanese user expects.
  auto* translator = new QTranslator(app);
  if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"),
                       QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    QCoreApplication::installTranslator(translator);
  else
    delete translator;
  if (auto* gui = qobject_cast<QGuiApplication*>(app)) gui->setQuitOnLastWindowClosed(false);
}

const formdef::DecodedScript& State::decodedDefinition(std::span<const std::uint8_t> script) {
  // Matched by address and length, not by bytes: a script's storage must stay unchanged while its
  // entry is cached.
  for (const auto& d : decoded_)
    if (d->script().data() == script.data() && d->script().size() == script.size()) return *d;
  return *decoded_.emplace_back(std::make_unique<formdef::DecodedScript>(script));
}

void State::reset() {
  destroyAllForms();
  decoded_.clear();
}

void State::destroyAllForms() {
  // Every form but the main window, the last created first, then the main window.
  for (auto it = forms_.rbegin(); it != forms_.rend(); ++it)
    if (*it && *it != main_) delete it->data();
  delete main_.data();
  forms_.clear();
  main_ = nullptr;
  hadMain_ = false;
  mainClosed_ = false;
  objects_.clear();
  // Ids go on from here: after 1 to 3, firstId_ becomes 4, and find rejects an old 2 instead of
  // giving it a new object.
  firstId_ = nextId_;
  events_.clear();
  inHandler_ = false;
}

}  // namespace suchi::rt::detail
