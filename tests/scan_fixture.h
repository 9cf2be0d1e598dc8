// Puts a text into the scan state the way an evaluation starts, so that the scanner and
// element routines can be driven one step at a time, and reads counts and symbols at the
// lookahead the way the grammar does.
#pragma once

#include "formula/elements.h"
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

// Reads a count at the lookahead (ReadCountAt) and moves the scanner past it; records
// "Integer Expected" without a digit there. Returns 0 once an error is recorded.
inline double ReadCount() {
    if (ScanState.Failed != 0) {
        return 0.0;
    }
    if (!IsDecimalDigit(ScanState.Lookahead)) {
        ReportExpected("Integer");
        return 0.0;
    }
    const char* const first = ScanState.Source.data() + (ScanState.Position - 1);
    const CountReading count = ReadCountAt(first);
    StandAt(ScanState.Position + (count.end - first));
    return count.value;
}

// Recognises the element symbol at the lookahead (an upper-case letter, no error recorded),
// consumes it and returns its atomic weight, or records the grammar's error and returns 0.0
// without moving the scanner.
inline double ReadElement() {
    const char letter = ScanState.Lookahead;
    const SymbolReading symbol =
        RecognizeSymbol(ScanState.Source.data() + (ScanState.Position - 1));
    StandAt(ScanState.Position + symbol.length);
    if (symbol.atomicNumber == 0) {
        ReportUnknownSymbol(letter);
    }
    return AtomicWeights[static_cast<std::size_t>(symbol.atomicNumber)];
}
