// Playing a form definition: the commands of a stored script carried out on a Target.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "base/errors.h"
#include "formdef/command.h"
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
PlayResult play(std::span<const std::uint8_t> script, Target& target, Window parent, int showState);

// Receives each decoded command before it runs: its offset, its block depth (0 for the script
// itself) and the command in the assembler's syntax (printer.h).
using TraceFn = std::function<void(std::size_t offset, int depth, std::string_view line)>;

// As play, tracing every command.
PlayResult play(std::span<const std::uint8_t> script, Target& target, Window parent, int showState,
                const TraceFn& trace);

// A command that decoded, with where the next one begins: what a play reads of it and no more,
// so that the stored records stay small.
struct StoredCommand {
  Command command;
  std::size_t next = 0;
};

// A script decoded once, for a definition that is played again and again: its commands in
// the order a play reads them, up to the block end that closes the script or up to the first
// command that does not decode (a play decodes that one again to refuse it). Playing it does
// what playing the script does, without decoding anew. The script's bytes must outlive it.

class DecodedScript {
 public:
  explicit DecodedScript(std::span<const std::uint8_t> script);
  std::span<const std::uint8_t> script() const { return script_; }
  const std::vector<StoredCommand>& commands() const { return commands_; }

 private:
  std::span<const std::uint8_t> script_;
  std::vector<StoredCommand> commands_;
};

PlayResult play(const DecodedScript& script, Target& target, Window parent, int showState);

// The show state s combined with the value v (show state, minimized, maximized commands).
int combineShowState(int s, int v);

// A script cut short: the error code of the refused play. Its message names the command and
// the offset where that command begins.
inline constexpr int kTruncatedScriptError = err::kInvalidCommand;

}  // namespace suchi::formdef
