// The evaluation of one line of text, as zephrane-cli's formats and the page report it.
#pragma once

#include "formula/composition.h"

#include <cstdint>
#include <string_view>
#include <vector>

struct FormulaOutcome {
    double weight = 0.0;
    bool failed = false;
    // The whole message of the error, "Reason: ...!"; valid until the next evaluation.
    std::string_view message;
    // The column of the error, in characters from 1.
    std::int64_t column = 0;
    // Each element with its count, mass and share, when asked for; empty after an error.
    std::vector<ElementShare> composition;
};

// Evaluates the formula `line`, after which a NUL must follow in memory, filling `outcome`
// (its composition only `withComposition`). The evaluator reads a formula up to its first
// NUL, so a NUL inside the line would cut the formula short: it is an error at its column
// instead, unless the text before it has an error further left. `mayHoldNul` false promises
// that the line holds no NUL, which saves looking for one.
void EvaluateLine(std::string_view line, bool withComposition, bool mayHoldNul,
                  FormulaOutcome& outcome);
