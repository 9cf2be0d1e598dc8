// Puts a text into the scan state the way an evaluation starts, so that the scanner and
// element routines can be driven one step at a time.
#pragma once

#include "formula/scanner.h"

#include <string>

inline void StartScanning(const std::string& source) {
    ScanState.Source = source;
    ScanState.Position = 0;
    ScanState.Failed = 0;
    ScanState.ErrorText.clear();
    NextChar();
}
