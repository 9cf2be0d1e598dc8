#include "formula/evaluation.h"

#include "formula/error_column.h"
#include "formula/scanner.h"

#include <string>

namespace {

using namespace std::string_literals;

// What the evaluator says of a character that cannot start a term, for the NUL.
const std::string NulMessage = "Reason: Atomic number for  \0 not found!"s;

void SetMass(FormulaOutcome& outcome, double mass) {
    outcome.mass = mass;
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

// Evaluates the text before the first NUL of `line`, which the evaluator reads.
void EvaluateBeforeNul(std::string_view line, std::string_view beforeNul,
                       const EvaluationRequest& request, FormulaOutcome& outcome) {
    const MassTable& masses = MassesOf(request.mass);
    double mass = 0.0;
    std::int32_t errorCode = 0;
    if (request.composition) {
        CalculateComposition(beforeNul, masses, mass, errorCode, outcome.composition);
    } else {
        CalculateMass(beforeNul, masses, mass, errorCode);
        outcome.composition.clear();
    }
    if (errorCode != 0) {
        outcome.mass = mass;
        SetError(outcome, ScanState.ErrorText, ErrorColumn(line));
        return;
    }
    MassProblem problem;
    if (request.mass != MassKind::Average && FindMassProblem(beforeNul, request.mass, problem)) {
        // beforeNul starts where the line does.
        SetError(outcome, problem.message, CharacterColumn(line, problem.byteIndex));
        return;
    }
    SetMass(outcome, mass);
}

} // namespace

void EvaluateFormula(const FormulaText& formula, EvaluationRequest request,
                     FormulaOutcome& outcome) {
    const std::string_view line = formula.text;
    if (request.composition && request.mass == MassKind::Average && !formula.mayHoldNul &&
        formula.readableAfter >= QuickReadingSlack) {
        double weight = 0.0;
        if (CalculateUsualComposition(line.data(), line.size(), AtomicWeights, weight,
                                      outcome.composition)) {
            SetMass(outcome, weight);
            return;
        }
    }

    // Up to the first NUL, as the evaluator reads a formula; the NUL is dealt with below.
    EvaluateBeforeNul(line, formula.mayHoldNul ? std::string_view(line.data()) : line, request,
                      outcome);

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

FormulaOutcome EvaluateFormula(const FormulaText& formula, EvaluationRequest request) {
    FormulaOutcome outcome;
    EvaluateFormula(formula, request, outcome);
    return outcome;
}
