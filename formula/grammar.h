// Formula grammar and the evaluator's entry point, CalculateWeight, beneath the library's
// door (evaluation.h).
//
//   formula: { term }, ending at the end of the text or at a closing parenthesis
//   term:    ( "(" formula ")" | element ) [ count ]
//   count:   digits [ "." { digit } ]
//
// Examples: H2O, Ca(OH)2, (NH4)2SO4, CuSO4.5H2O (read as Cu, S, O x 4.5, H x 2, O).
// No blanks, brackets, charges or leading numbers. The weight of a level is summed from
// its last term back to its first, each step adding count x weight of a term to the sum
// of everything to its right, in double precision.
//
// An evaluation reads the text forwards to check it and find the first error. A formula of
// ordinary size is summed on the way (term_products.h); a longer one is summed afterwards by
// reading it backwards (backward_reader.h), which keeps one entry per open group. Neither
// pass recurses: memory and native stack do not grow with the number of terms.
#pragma once

#include "formula/elements.h"

#include <cstdint>
#include <string_view>

// Evaluates `formula`, which ends at its first NUL. On return `errorCode` is 0, or 1 with
// the message of the first error in ScanState.ErrorText (readable until the next call).
// After an error `weight` holds a partial sum of no use. Leading blanks are ignored; any
// other blank is an error.
void CalculateWeight(const char* formula, double& weight, std::int32_t& errorCode);

// The same for a formula whose length is known, which spares the search for its end:
// `formula` holds no NUL, and a NUL follows it in memory.
void CalculateWeight(std::string_view formula, double& weight, std::int32_t& errorCode);

// CalculateWeight summing the masses of `masses` in place of the atomic weights (an exact
// mass), the same way and with the same errors.
void CalculateMass(std::string_view formula, const MassTable& masses, double& mass,
                   std::int32_t& errorCode);

// The steps of an evaluation around reading its top level, which the composition shares, on
// the scan state of the thread (CurrentScanState()).
struct TScanState;
class TermRecord;
// Resets the scan state for `formula` (no NUL inside, a NUL after it in memory) and loads
// its first character; false when the formula is empty, which weighs 0 without error.
bool StartEvaluation(TScanState& state, std::string_view formula);
// Checks the text from the lookahead to the end of the current level (the end of the text or
// a closing parenthesis that closes no group), recording the terms of a formula of ordinary
// size, and leaves the scanner there or at the first error, recorded. Returns the text it
// accepted.
std::string_view CheckLevel(TScanState& state, TermRecord& record);
// Records the unmatched ")" where the top level stopped before the end; returns the error
// code.
std::int32_t FinishEvaluation(TScanState& state);

// Releases the scan state's strings; called once when the program ends.
void ReleaseScanState();
