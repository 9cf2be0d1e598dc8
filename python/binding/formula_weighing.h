// One formula's mass, the quickest way the library has, and its error when there is one: what
// every call of the module, for one formula or a batch, does with a formula.
#pragma once

#include "formula/evaluation.h"
#include "python/binding/mass_request.h"

// The number `request` asks for once the formula's mass of `request.kind` is known: the mass
// itself, or its ion's m/z.
inline double RequestedNumber(const MassRequest& request, double mass) {
    return request.ion ? AdductMassToCharge(*request.ion, mass) : mass;
}

// Sets `number` to what `request` asks of `formula` and returns true when the formula reads and
// has that mass; otherwise returns false with the error in `outcome`, whose storage is used
// again from one formula to the next.
inline bool WeighOrExplain(const FormulaText& formula, const MassRequest& request, double& number,
                           FormulaOutcome& outcome) {
    double mass = 0.0;
    if (!WeighFormula(formula, request.kind, mass)) {
        EvaluateFormula(formula, {request.kind}, outcome);
        if (outcome.failed) {
            return false;
        }
        mass = outcome.mass;
    }
    number = RequestedNumber(request, mass);
    return true;
}
