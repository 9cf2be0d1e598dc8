/*
 * Reopens stdout and stderr on the parent process's console, each only if its standard handle was
 * null before attaching; on other platforms the function is empty.
 */
#include "ui/parent_console.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <cstdio>
#include <windows.h>

void UseParentConsoleForUnconnectedStreams() {
    const bool outputUnconnected = GetStdHandle(STD_OUTPUT_HANDLE) == nullptr;
    const bool errorUnconnected = GetStdHandle(STD_ERROR_HANDLE) == nullptr;
    // Attaching fails if the parent has no console; both streams then stay untouched.
    if ((!outputUnconnected && !errorUnconnected) || !AttachConsole(ATTACH_PARENT_PROCESS)) {
        return;
    }
    if (outputUnconnected) {
        std::freopen("CONOUT$", "w", stdout);
    }
    if (errorUnconnected) {
        std::freopen("CONOUT$", "w", stderr);
    }
}

#else

void UseParentConsoleForUnconnectedStreams() {}

#endif
