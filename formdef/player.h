// Playing a form definition: the commands of a stored script carried out on a Target.
#pragma once

#include <cstdint>
#include <span>

#include "formdef/target.h"

namespace suchi::formdef {

struct PlayResult {
  Window form = nullptr;  // the first form window created by the play (nullptr on failure)
  int showState = 0;      // the show state after the play's show-state commands
  int error = 0;          // 0 on success, else the runtime error code of the failed command
};

// Plays `script` (header included; the header is not checked) with `parent` as the outermost
// block's parent and `showState` as the loader's show state (1 shown, 0 hidden). A failing
// command shows its "PlayScript" message through the target and stops the play.
PlayResult play(std::span<const std::uint8_t> script, Target& target, Window parent,
                int showState);

}  // namespace suchi::formdef
