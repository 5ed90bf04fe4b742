/*
 * Judges by environment variables alone and tries no connection, so a variable naming an
 * unreachable display still lets start-up go on.
 */
#include "app/display.h"

#include <cstdio>
#include <cstdlib>

namespace suchi::app {
namespace {

// A variable set to an empty string counts as unset.
bool isSet(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && *value != '\0';
}

}  // namespace

int refuseWithoutDisplay() {
  if (isSet("DISPLAY") || isSet("WAYLAND_DISPLAY") || isSet("QT_QPA_PLATFORM")) return 0;
  std::fputs(
      "suchi: 画面がありません (DISPLAY も WAYLAND_DISPLAY も設定されていません) / "
      "no display: neither DISPLAY nor WAYLAND_DISPLAY is set\n",
      stderr);
  return 1;
}

}  // namespace suchi::app
