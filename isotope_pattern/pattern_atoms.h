// The atoms whose isotopes make a pattern: those of a molecule, or of its ion (so many
// molecules, with the adduct's atoms added and taken away), as factors of the pattern's
// generating polynomial. A decimal count (isotope_pattern.h) is a factor of whole atoms and a
// factor of one atom present with the count's fraction as its probability, once a molecule.
#pragma once

#include "formula/adducts.h"
#include "formula/composition.h"
#include "formula/isotopes.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

// `count` independent draws, each an atom of element `atomicNumber` with probability `share`
// (from its natural composition) and nothing otherwise.
struct PatternFactor {
    int atomicNumber;
    double share;
    // A whole number.
    double count;

    std::span<const Isotope> Isotopes() const { return NaturalIsotopes(atomicNumber); }
    // Where a draw's nominal mass is counted from: the lightest isotope's mass number for
    // whole atoms, 0 (no atom) for an atom that may be missing.
    int BaseMassNumber() const { return share == 1.0 ? Isotopes().front().massNumber : 0; }
};

// The mean and variance of a pattern's nominal mass above the factors' base mass numbers.
struct NominalSpread {
    double mean = 0.0;
    double variance = 0.0;
};

NominalSpread FactorsSpread(std::span<const PatternFactor> factors);

struct PatternAtoms {
    // The composition's elements in its order, then those only the adduct brings; each
    // element's whole atoms, then its extra atom where its count is not whole.
    std::vector<PatternFactor> factors;
    // The ion's charge, 0 for the molecule.
    int charge = 0;
    // Whether a count was not whole.
    bool mixture = false;
    // Empty, or why there is no pattern: "Reason: ...!".
    std::string error;
};

// The atoms of the molecule with `composition`, or of its ion `ion` when not null.
PatternAtoms CollectPatternAtoms(std::span<const ElementShare> composition, const Adduct* ion);

// "Reason: `text`!", the evaluator's form of a message.
std::string ReasonMessage(std::string_view text);
