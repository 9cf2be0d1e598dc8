// The monoisotopic mass of a formula and the m/z of some of its ions, with their texts for
// people to read: the window's tool tip and the page show them below the composition.
#pragma once

#include "formula/evaluation.h"

#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct IonRow {
    std::string_view Name; // "[M+H]+", as KnownAdducts spells it (static storage)
    double MassToCharge;
    std::string MassToChargeText; // with the decimals
};

struct ExactMassTable {
    // NaN, and its text empty, when the formula has none.
    double MonoisotopicMass = std::numeric_limits<double>::quiet_NaN();
    std::string MonoisotopicMassText;
    // One row per ion asked for, in that order; empty when the formula has no monoisotopic
    // mass.
    std::vector<IonRow> Ions;
    // Why the formula has no monoisotopic mass, the evaluator's whole message ("Reason:
    // ...!"); empty when it has one.
    std::string Problem;
};

// The monoisotopic mass of `formula` (EvaluateFormula's) and the m/z of each ion of
// `ionNames` (AdductMassToCharge's; names that FindAdduct knows), each with its text written
// like the weight (FormatWeight) with `decimals` decimals and `decimalSymbol`.
ExactMassTable MakeExactMassTable(const FormulaText& formula,
                                  std::span<const std::string_view> ionNames, int decimals,
                                  char decimalSymbol);
