#include "formula/evaluation.h"

#include "formula/error_column.h"
#include "formula/scanner.h"

#include <string>

namespace {

using namespace std::string_literals;

// What the evaluator says of a character that cannot start a term, for the NUL.
const std::string NulMessage = "Reason: Atomic number for  \0 not found!"s;

void SetWeight(FormulaOutcome& outcome, double weight) {
    outcome.weight = weight;
    outcome.failed = false;
    outcome.message.clear();
    outcome.column = 0;
}

void SetError(FormulaOutcome& outcome, std::string_view message, std::int64_t column) {
    outcome.failed = true;
    outcome.message.assign(message);
    outcome.column = column;
    outcome.composition.clear();
}

} // namespace

void EvaluateFormula(const FormulaText& formula, bool withComposition, FormulaOutcome& outcome) {
    const std::string_view line = formula.text;
    double weight = 0.0;
    if (withComposition) {
        if (!formula.mayHoldNul && formula.readableAfter >= QuickReadingSlack &&
            CalculateUsualComposition(line.data(), line.size(), weight, outcome.composition)) {
            SetWeight(outcome, weight);
            return;
        }
    } else {
        outcome.composition.clear();
    }

    // Up to the first NUL, as the evaluator reads a formula; the NUL is dealt with below.
    const std::string_view beforeNul = formula.mayHoldNul ? std::string_view(line.data()) : line;
    std::int32_t errorCode = 0;
    if (withComposition) {
        CalculateComposition(beforeNul, weight, errorCode, outcome.composition);
    } else {
        CalculateWeight(beforeNul, weight, errorCode);
    }
    if (errorCode == 0) {
        SetWeight(outcome, weight);
    } else {
        outcome.weight = weight;
        SetError(outcome, ScanState.ErrorText, ErrorColumn(line));
    }

    const std::size_t nul = formula.mayHoldNul ? line.find('\0') : line.npos;
    if (nul == line.npos) {
        return;
    }
    // The evaluation saw the text before the NUL only. Its error stands if it lies further
    // left; one at the end of that text (an unclosed group, "A" alone) would have met the
    // NUL first.
    const std::int64_t nulColumn = CharacterColumn(line, nul);
    if (!outcome.failed || outcome.column >= nulColumn) {
        SetError(outcome, NulMessage, nulColumn);
    }
}

FormulaOutcome EvaluateFormula(const FormulaText& formula, bool withComposition) {
    FormulaOutcome outcome;
    EvaluateFormula(formula, withComposition, outcome);
    return outcome;
}
