#include "formula/formula_outcome.h"

#include "formula/error_column.h"
#include "formula/grammar.h"
#include "formula/scanner.h"

#include <string>

namespace {

using namespace std::string_literals;

// What the evaluator says of a character that cannot start a term, for the NUL.
const std::string NulMessage = "Reason: Atomic number for  \0 not found!"s;

} // namespace

void EvaluateLine(std::string_view line, bool withComposition, bool mayHoldNul,
                  FormulaOutcome& outcome) {
    std::int32_t errorCode = 0;
    // Up to the first NUL, as the evaluator reads a formula; the NUL is dealt with below.
    const std::string_view formula = mayHoldNul ? std::string_view(line.data()) : line;
    if (withComposition) {
        CalculateComposition(formula, outcome.weight, errorCode, outcome.composition);
    } else {
        CalculateWeight(formula, outcome.weight, errorCode);
        outcome.composition.clear();
    }
    outcome.failed = errorCode != 0;
    outcome.message = outcome.failed ? std::string_view(ScanState.ErrorText) : std::string_view();
    outcome.column = outcome.failed ? ErrorColumn(line) : 0;

    const std::size_t nul = mayHoldNul ? line.find('\0') : line.npos;
    if (nul == line.npos) {
        return;
    }
    // The evaluation saw the text before the NUL only. Its error stands if it lies further
    // left; one at the end of that text (an unclosed group, "A" alone) would have met the
    // NUL first.
    const std::int64_t nulColumn = CharacterColumn(line, nul);
    if (!outcome.failed || outcome.column >= nulColumn) {
        outcome.failed = true;
        outcome.message = NulMessage;
        outcome.column = nulColumn;
        outcome.composition.clear();
    }
}
