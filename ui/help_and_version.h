// The window's command line: --help and --version, and Qt's own options, which the
// application object takes out of the arguments itself.
#pragma once

#include <optional>

// Answers --help and --version, and rejects anything else that is not one of Qt's options,
// without opening a display. Returns the exit status when the program should end here
// (0 after help or version, 2 after a usage error), or nothing when the window should
// start. Creates no application object of its own outside this call.
std::optional<int> HandleCommandLine(int argc, char* argv[]);
