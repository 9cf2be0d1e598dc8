// The monoisotopic mass of a formula and the m/z of some of its ions as texts for people to
// read: the window's tool tip and the page show them below the composition.
#pragma once

#include "formula/evaluation.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

struct IonRow {
    std::string_view Name;    // "[M+H]+", as KnownAdducts spells it (static storage)
    std::string MassToCharge; // with the decimals
};

struct ExactMassTable {
    // With the decimals; empty when the formula has none.
    std::string MonoisotopicMass;
    // One row per ion asked for, in that order; empty when the formula has no monoisotopic
    // mass.
    std::vector<IonRow> Ions;
    // Why the formula has no monoisotopic mass, the evaluator's whole message ("Reason:
    // ...!"); empty when it has one.
    std::string Problem;
};

// The monoisotopic mass of `formula` (EvaluateFormula's) and the m/z of each ion of
// `ionNames` (AdductMassToCharge's; names that FindAdduct knows), written like the weight
// (FormatWeight) with `decimals` decimals and `decimalSymbol`.
ExactMassTable MakeExactMassTable(const FormulaText& formula,
                                  std::span<const std::string_view> ionNames, int decimals,
                                  char decimalSymbol);
