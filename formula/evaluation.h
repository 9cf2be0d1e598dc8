// The way into the formula library: what one formula weighs, or why it cannot be read, as a
// value. The window, zephrane-cli and the page all come in here; the scanner, the grammar and
// the quick reading of usual formulas behind it are the evaluator's own workings.
//
//   EvaluateFormula(text)                   the weight, or the error with its message and column
//   EvaluateFormula(text, {kind, true})     an exact mass, with the composition
//   WeighFormula(text, weight)              the weight alone, for a program weighing millions
//   WeighFormula(text, kind, mass)          the same for an exact mass
#pragma once

#include "formula/composition.h"
#include "formula/grammar.h"
#include "formula/mass_kinds.h"
#include "formula/usual_formula.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A formula as a front end holds it.
struct FormulaText {
    FormulaText(std::string_view formula) : text(formula) {}
    FormulaText(const char* formula) : text(formula) {}
    FormulaText(const std::string& formula) : text(formula) {}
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

// What to work out of a formula.
struct EvaluationRequest {
    MassKind mass = MassKind::Average;
    bool composition = false;
};

struct FormulaOutcome {
    // The mass asked for: the molecular weight unless an exact mass was asked for.
    double mass = 0.0;
    bool failed = false;
    // The whole message of the error, "Reason: ...!"; empty without one. It may hold a NUL
    // (the letter A alone), where a one-line display ends it.
    std::string message;
    // The column of the error in characters from 1 (a well-formed UTF-8 sequence is one, any
    // other byte is one), leading blanks included; one past the last character when the
    // error is at the end; 0 without an error.
    std::int64_t column = 0;
    // Each element with its count, its mass (of the kind asked for) and share, in Hill order,
    // when asked for; empty after an error.
    std::vector<ElementShare> composition;
};

// Evaluates `formula`: the mass asked for, or the first error with its message and column, and
// the composition when asked for. The error is the evaluator's where the formula cannot be
// read; for an exact mass, also an element without a natural isotopic composition, and for
// the nominal mass a count that is not whole (FindMassProblem).
FormulaOutcome EvaluateFormula(const FormulaText& formula, EvaluationRequest request = {});

// The same into `outcome`, whose storage is used again: no allocation from one formula to the
// next once the composition's room has grown.
void EvaluateFormula(const FormulaText& formula, EvaluationRequest request,
                     FormulaOutcome& outcome);

// Sets `mass` to the `kind` of mass EvaluateFormula gives `formula` and returns true when that
// has no error and the formula holds no NUL (mayHoldNul false); false otherwise, and
// EvaluateFormula then gives its outcome. Inline, as it runs once a line of a batch.
inline bool WeighFormula(const FormulaText& formula, MassKind kind, double& mass) {
    if (formula.mayHoldNul) {
        return false;
    }
    const MassTable& masses = MassesOf(kind);
    bool weighed = formula.readableAfter >= QuickReadingSlack &&
                   WeighUsualFormula(formula.text.data(), formula.text.size(), masses, mass);
    if (!weighed) {
        std::int32_t errorCode = 0;
        CalculateMass(formula.text, masses, mass, errorCode);
        weighed = errorCode == 0;
    }
    // An exact mass is NaN where an element has none, and a nominal mass wants whole counts:
    // both are rare, and their reasons are EvaluateFormula's to find.
    return weighed && (kind == MassKind::Average ||
                       (mass == mass && (kind != MassKind::Nominal ||
                                         formula.text.find('.') == std::string_view::npos)));
}

// The molecular weight alone.
inline bool WeighFormula(const FormulaText& formula, double& weight) {
    return WeighFormula(formula, MassKind::Average, weight);
}
