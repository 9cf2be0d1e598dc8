// Formula grammar and the evaluator's entry point, the one operation the rest of the
// program calls.
//
//   formula: { term }, ending at the end of the text or at a closing parenthesis
//   term:    ( "(" formula ")" | element ) [ count ]
//   count:   digits [ "." { digit } ]
//
// Examples: H2O, Ca(OH)2, (NH4)2SO4, CuSO4.5H2O (read as Cu, S, O x 4.5, H x 2, O).
// No blanks, brackets, charges or leading numbers. The weight of a level is summed from
// its last term back to its first, each step adding count x weight of a term to the sum
// of everything to its right, in double precision.
#pragma once

#include <cstdint>

// Evaluates from the lookahead to the end of the current level (the end of the text or a
// closing parenthesis that closes no group of this call) and returns its weight. Groups
// are kept on a heap stack, so neither the number of terms nor the depth of nesting
// grows the native stack.
double ParseFormula();

// Evaluates `formula`, which ends at its first NUL. On return `errorCode` is 0, or 1 with
// the message of the first error in ScanState.ErrorText (readable until the next call).
// After an error `weight` holds a partial sum of no use. Leading blanks are ignored; any
// other blank is an error.
void CalculateWeight(const char* formula, double& weight, std::int32_t& errorCode);

// Releases the scan state's strings; called once when the program ends.
void ReleaseScanState();
