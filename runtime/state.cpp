#include "runtime/state.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <algorithm>
#include <bit>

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
  const QueuedEvent e = events_.front();
  events_.pop_front();
  inHandler_ = true;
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
  if (std::uint32_t at = handlerSlots_.empty() ? 0 : handlerSlots_[handlerSlot(name)]) {
    handlers_[at - 1].second = handler;
    return;
  }
  handlers_.emplace_back(Text(name), handler);
  handlerShapes_ |= shapeBit(name);
  // At most half full, so that a probe soon meets an empty slot; grown, every name anew.
  if (handlerSlots_.size() < 2 * handlers_.size()) {
    handlerSlots_.assign(std::max<std::size_t>(std::bit_ceil(4 * handlers_.size()), 16), 0);
    for (std::uint32_t i = 0; i < handlers_.size(); ++i)
      handlerSlots_[handlerSlot(handlers_[i].first)] = i + 1;
  } else {
    handlerSlots_[handlerSlot(name)] = static_cast<std::uint32_t>(handlers_.size());
  }
}

std::size_t State::handlerSlot(std::string_view name) const {
  const std::size_t mask = handlerSlots_.size() - 1;
  std::size_t s = hashNoCase(name) & mask;
  for (; handlerSlots_[s] != 0; s = (s + 1) & mask) {
    const Text& n = handlers_[handlerSlots_[s] - 1].first;
    if (n.size() == name.size() && equalNoCase(n, name)) break;
  }
  return s;
}

Handler State::findHandler(std::string_view name) const {
  if ((handlerShapes_ & shapeBit(name)) == 0) return nullptr;
  const std::uint32_t at = handlerSlots_[handlerSlot(name)];
  return at != 0 ? handlers_[at - 1].second : nullptr;
}

void ensureSetUp() {
  // Once per application: a test may make another after the first is gone.
  static QPointer<QCoreApplication> setUp;
  auto* app = QCoreApplication::instance();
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
  firstId_ = nextId_;
  events_.clear();
  inHandler_ = false;
}

}  // namespace suchi::rt::detail
