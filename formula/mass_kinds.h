// Which mass of a formula is summed: what a chemist weighs out, or what a mass spectrometer
// sees of its most abundant isotopes.
#pragma once

#include "formula/elements.h"
#include "formula/isotopes.h"

#include <cstddef>
#include <string_view>

enum class MassKind {
    // The standard atomic weights: the molecular weight.
    Average,
    // The mass of each element's most abundant isotope (isotopes.h).
    Monoisotopic,
    // The mass numbers of those isotopes, for whole counts only.
    Nominal,
};

// The mass numbers of the most abundant isotopes (MonoisotopicMassNumbers) as doubles, for the
// evaluator to sum; NaN where there is none.
extern const MassTable NominalMasses;

// The table CalculateMass sums for `kind`. The exact masses hold NaN for the elements without
// a natural isotopic composition, so that a formula holding one sums to NaN.
inline const MassTable& MassesOf(MassKind kind) {
    switch (kind) {
    case MassKind::Monoisotopic:
        return MonoisotopicMasses;
    case MassKind::Nominal:
        return NominalMasses;
    case MassKind::Average:
        break;
    }
    return AtomicWeights;
}

// Why `formula` (a formula the evaluator accepts, a NUL after it in memory) has no `kind` of
// mass, and where.
struct MassProblem {
    // The whole message, "Reason: ...!".
    std::string_view message;
    // The byte of `formula` at which the problem stands.
    std::size_t byteIndex;
};

// The first problem in `formula`, from its left, for a mass of `kind`: an element without a
// natural isotopic composition for an exact mass, a count that is not a whole number for the
// nominal mass. `message` views storage of this thread that the next call overwrites. False
// when there is none.
bool FindMassProblem(std::string_view formula, MassKind kind, MassProblem& problem);
