// Plays arbitrary bytes as a form definition into live widgets on the offscreen platform, the
// "PlayScript" boxes answered at once: no crash, no hang, no sanitizer report, and a play that
// does not succeed is refused with one of the play's codes.
#include <QApplication>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "formdef/player.h"
#include "runtime/forms.h"
#include "runtime/qt_target.h"
#include "runtime/state.h"

namespace {

void pressed(suchi::rt::Ref) {}

void setUp() {
  static int argc = 1;
  static char name[] = "fuzz_formdef_qt";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc, argv);
  suchi::rt::detail::ensureSetUp();
  suchi::rt::registerHandler("BUTTON1_ON", pressed);
  suchi::rt::setMessageBoxHook(
      [](const suchi::rt::MessageBoxRequest&) { return suchi::rt::mb::kAnswerOk; });
}

}  // namespace

// Fontconfig loses some of the patterns it makes while Qt matches the many face names that
// arbitrary definitions ask for; that memory is the library's own, not the runtime's.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = (setUp(), true);
  (void)ready;
  auto& state = suchi::rt::detail::State::get();
  // As the loader plays: the target collects font and colour changes until each object ends.
  const suchi::formdef::PlayResult r = [&] {
    const suchi::rt::detail::Collecting collecting(state.target());
    return suchi::formdef::play(std::span(data, size), state.target(), nullptr, 0);
  }();
  suchi::rt::detail::destroyAllForms();
  namespace err = suchi::err;
  if (r.error != 0 && r.error != err::kInvalidCommand && r.error != err::kCannotUse &&
      r.error != err::kOutOfMemory && r.error != err::kBitmapNotLoaded)
    std::abort();
  return 0;
}
