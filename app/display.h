// Start-up without a display: one clear line instead of the toolkit's own advice and an abort.
#pragma once

namespace suchi::app {

// When no display is named (neither DISPLAY nor WAYLAND_DISPLAY) and no toolkit platform is
// chosen (QT_QPA_PLATFORM), prints one line in Japanese and English to standard error and
// returns 1; else returns 0. Called before the toolkit starts.
int refuseWithoutDisplay();

}  // namespace suchi::app
