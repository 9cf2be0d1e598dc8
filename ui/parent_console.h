// Where the window program's help and messages go on Windows.
#pragma once

// A Windows program built as a window has no console, so what it writes to standard output
// and error would be lost when a user runs `zephrane --help` in a command prompt: takes the
// prompt's console for the streams that lead nowhere. Streams redirected to a file or pipe
// stay as they are. Does nothing elsewhere.
void UseParentConsoleForUnconnectedStreams();
