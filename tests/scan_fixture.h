// Puts a text into the scan state the way an evaluation starts, so that the scanner and
// element routines can be driven one step at a time.
#pragma once

#include "formula/scanner.h"

#include <string>

// The scan state views the text; this copy keeps it alive until the next call.
inline void StartScanning(const std::string& source) {
    static std::string text;
    text = source;
    ScanState.Source = text;
    ScanState.Position = 0;
    ScanState.Failed = 0;
    ScanState.ErrorText.clear();
    NextChar();
}
