// One formula's weight, the quickest way the library has, and its error when there is one:
// what every call of the module, for one formula or a batch, does with a formula.
#pragma once

#include "formula/evaluation.h"

// Sets `weight` and returns true when `formula` reads; otherwise returns false with the error
// in `outcome`, whose storage is used again from one formula to the next.
inline bool WeighOrExplain(const FormulaText& formula, double& weight, FormulaOutcome& outcome) {
    if (WeighFormula(formula, weight)) {
        return true;
    }
    EvaluateFormula(formula, {}, outcome);
    weight = outcome.mass;
    return !outcome.failed;
}
