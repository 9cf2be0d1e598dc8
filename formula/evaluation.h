// The way into the formula library: what one formula weighs, or why it cannot be read, as a
// value. The window, zephrane-cli and the page all come in here; the scanner, the grammar and
// the quick reading of usual formulas behind it are the evaluator's own workings.
//
//   EvaluateFormula(text)                   the whole outcome, the composition when asked
//   WeighFormula(text, weight)              the weight alone, for a program weighing millions
#pragma once

#include "formula/composition.h"
#include "formula/grammar.h"
#include "formula/usual_formula.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A formula as a front end holds it.
struct FormulaText {
    FormulaText(std::string_view formula) : text(formula) {}
    FormulaText(std::string_view formula, bool holdsNulMaybe, std::size_t readable)
        : text(formula), mayHoldNul(holdsNulMaybe), readableAfter(readable) {}

    // The formula; a NUL follows it in memory (as in a std::string or a C string).
    std::string_view text;
    // False promises that the text holds no NUL, which spares looking for one. A NUL inside
    // is an error at its column: the evaluator would otherwise take the text before it alone.
    bool mayHoldNul = true;
    // How many bytes after that NUL may be read, never written. From QuickReadingSlack on, a
    // short formula is read the quick way, in whole words.
    std::size_t readableAfter = 0;
};

// The bytes after a formula's NUL that the quick reading of short formulas may read.
inline constexpr std::size_t QuickReadingSlack = UsualFormulaReadAhead - 1;

// The longest formula that may be read the quick way.
inline constexpr std::size_t QuickReadingMaxLength = UsualFormulaMaxLength;

struct FormulaOutcome {
    double weight = 0.0;
    bool failed = false;
    // The whole message of the error, "Reason: ...!"; empty without one. It may hold a NUL
    // (the letter A alone), where a one-line display ends it.
    std::string message;
    // The column of the error in characters from 1 (a well-formed UTF-8 sequence is one, any
    // other byte is one), leading blanks included; one past the last character when the
    // error is at the end; 0 without an error.
    std::int64_t column = 0;
    // Each element with its count, mass and share, in Hill order, when asked for; empty
    // after an error.
    std::vector<ElementShare> composition;
};

// Evaluates `formula`: its weight, or the first error with its message and column, and with
// `withComposition` its composition.
FormulaOutcome EvaluateFormula(const FormulaText& formula, bool withComposition = false);

// The same into `outcome`, whose storage is used again: no allocation from one formula to the
// next once the composition's room has grown.
void EvaluateFormula(const FormulaText& formula, bool withComposition, FormulaOutcome& outcome);

// Sets `weight` to what EvaluateFormula gives `formula` and returns true when it reads without
// error and holds no NUL (mayHoldNul false); false otherwise, and EvaluateFormula then gives
// its outcome. Inline, as it runs once a line of a batch.
inline bool WeighFormula(const FormulaText& formula, double& weight) {
    if (formula.mayHoldNul) {
        return false;
    }
    if (formula.readableAfter >= QuickReadingSlack &&
        WeighUsualFormula(formula.text.data(), formula.text.size(), weight)) {
        return true;
    }
    std::int32_t errorCode = 0;
    CalculateWeight(formula.text, weight, errorCode);
    return errorCode == 0;
}
