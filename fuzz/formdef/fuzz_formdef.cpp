// Plays arbitrary bytes as a form definition on the recording target: no crash, no hang, no
// sanitizer report, and a play that does not succeed is refused with one of the play's codes.
// A definition that plays goes through the disassembler and the assembler unchanged: its listing
// assembles to the same bytes (which then list the same).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "fake_target.h"
#include "formdef/assembler.h"
#include "formdef/player.h"
#include "formdef/printer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  suchi::formdef::testing::FakeTarget target;
  target.handlers = {"BUTTON1_ON", "BUTTON13_ON", "F_START"};
  const suchi::formdef::PlayResult r =
      suchi::formdef::play(std::span(data, size), target, nullptr, 1);
  if (r.error == 0) {
    if (!target.messages.empty()) std::abort();  // a message box always means a refused play
    const std::string listing = suchi::formdef::disassemble(std::span(data, size));
    const suchi::formdef::Assembled again = suchi::formdef::assemble(listing, "listing");
    if (!again.error.empty() ||
        !std::equal(again.bytes.begin(), again.bytes.end(), data, data + size))
      std::abort();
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
