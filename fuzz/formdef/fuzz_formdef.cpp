// Plays arbitrary bytes as a form definition on the recording target: no crash, no hang, no
// sanitizer report, and a play that does not succeed is refused with one of the play's codes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "fake_target.h"
#include "formdef/player.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  suchi::formdef::testing::FakeTarget target;
  target.handlers = {"BUTTON1_ON", "BUTTON13_ON", "F_START"};
  const suchi::formdef::PlayResult r = suchi::formdef::play(std::span(data, size), target, nullptr, 1);
  if (r.error == 0) {
    if (!target.messages.empty()) std::abort();  // a message box always means a refused play
    return 0;
  }
  // An invalid command (also a script cut short), a text screen that cannot be fetched, memory;
  // a bitmap only from a real target.
  namespace err = suchi::err;
  if (r.error != err::kInvalidCommand && r.error != err::kCannotUse && r.error != err::kOutOfMemory)
    std::abort();
  if (target.messages.size() != 1 || r.form != nullptr) std::abort();
  return 0;
}
