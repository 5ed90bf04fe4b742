// The command line of a desktop program: --help and --version answered on standard output,
// anything else refused on standard error, all before any window exists (and so without a
// display). The program itself takes no arguments.
#pragma once

#include <optional>

namespace suchi::app {

// The exit code when the command line asked for an answer (0) or was refused (2); nothing when
// the program should start. Qt's own options (-platform, -style, ...) pass through to the
// application object.
std::optional<int> answerCommandLine(int argc, char** argv);

}  // namespace suchi::app
