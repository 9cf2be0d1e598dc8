// The composition of a formula as a small table of texts, for people to read: the window's
// tool tip and zephrane-cli's plain format show it.
#pragma once

#include "formula/composition.h"

#include <string>
#include <vector>

struct CompositionRow {
    std::string Element; // "C", "Fe"
    std::string Count;   // "6"; a count with a fraction, as in 4.5, with the decimals
    std::string Mass;    // with the decimals
    std::string Percent; // the share of the weight in percent, with the decimals; empty
                         // when the weight is 0
};

// One row per element of `composition`, in its order. Every number is written like the
// weight itself (FormatWeight) with `decimals` decimals and `decimalSymbol`; a whole count
// below 10^15 without decimals.
std::vector<CompositionRow> CompositionTable(const std::vector<ElementShare>& composition,
                                             int decimals, char decimalSymbol);
