// Element symbols and their standard atomic weights (elements 1 to 103).
#pragma once

#include <array>

// Atomic weights indexed by atomic number; entry 0 is what a failed recognition yields.
extern const std::array<double, 104> AtomicWeights;

// Recognises the element symbol at the lookahead, consumes it and returns its atomic
// weight, or records an error and returns 0.0 without moving the scanner.
// Expects no recorded error and an upper-case letter in the lookahead.
//
// Symbols are case-sensitive: C followed by o is cobalt, C followed by O is carbon then
// oxygen. U, V and W never look at the next character; J and Q are no element.
double ReadElement();
