// How the program names itself to the desktop: its name, version, desktop entry and icon.
#pragma once

namespace suchi::app {

// The version the program answers to --version.
const char* programVersion();

// The application's name, version and desktop file name ("suchi", matching the installed
// suchi.desktop). Safe before the application object exists, so that the main window is
// matched to its menu entry from its first appearance.
void nameProgram();

// nameProgram, and the icon embedded in the program as the window icon of every form and box.
// Needs the application object.
void identifyProgram();

}  // namespace suchi::app
