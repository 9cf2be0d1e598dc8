// Element symbols and their standard atomic weights (elements 1 to 103).
#pragma once

#include <array>
#include <string_view>

// Atomic weights indexed by atomic number; entry 0 is what a failed recognition yields.
extern const std::array<double, 104> AtomicWeights;

// Recognises the element symbol at the lookahead, consumes it and returns its atomic
// weight, or records an error and returns 0.0 without moving the scanner.
// Expects no recorded error and an upper-case letter in the lookahead.
//
// Symbols are case-sensitive: C followed by o is cobalt, C followed by O is carbon then
// oxygen. U, V and W never look at the next character; J and Q are no element.
double ReadElement();

// What the text at an upper-case letter names, read as ReadElement reads it.
struct SymbolReading {
    // 0 when the letter starts no symbol here.
    int atomicNumber = 0;
    // Letters taken by the symbol; after a failure, the letters read before the error
    // (0 for J and Q, 1 otherwise).
    int length = 0;
};

// Reads the symbol at `text`, which starts with an upper-case letter and ends with a NUL.
SymbolReading RecognizeSymbol(const char* text);

// Records the error for an upper-case letter that starts no symbol, with the scanner where
// recognition stopped (RecognizeSymbol's length after the letter).
void ReportUnknownSymbol(char letter);

// The symbol of elements 1 to 103 ("H", "Fe"), in static storage; empty for 0.
std::string_view ElementSymbol(int atomicNumber);
