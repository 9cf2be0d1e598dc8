/*
 * Switches the console to UTF-8 on construction and back on destruction; elsewhere both do
 * nothing.
 */
#include "cli/io/utf8_console.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

Utf8Console::Utf8Console() {
    const UINT current = GetConsoleOutputCP(); // 0 without a console
    // Remembered only after a successful switch, so the destructor undoes no other change.
    if (current != 0 && current != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) {
        previousCodePage_ = current;
    }
}

Utf8Console::~Utf8Console() {
    if (previousCodePage_ != 0) {
        SetConsoleOutputCP(previousCodePage_);
    }
}

#else

Utf8Console::Utf8Console() = default;
Utf8Console::~Utf8Console() = default;

#endif
