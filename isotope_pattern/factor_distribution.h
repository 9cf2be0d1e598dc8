// The nominal masses of one factor of a pattern on its own: so many draws of a PatternFactor,
// for the factors that the joint recurrence (joint_power.h) leaves out.
#pragma once

#include "isotope_pattern/nominal_distribution.h"
#include "isotope_pattern/pattern_atoms.h"

// The terms of one draw, to `visit(offset, probability, moment)`: share x abundance at each
// isotope's mass number counted from the factor's base (BaseMassNumber), with share x
// abundance x mass defect as its moment, then 1 - share at offset 0 for no atom (moment 0)
// when the atom may be missing. The offset of the heaviest isotope comes first in
// `degree`.
template <typename Visit> void ForEachDrawTerm(const PatternFactor& factor, Visit visit) {
    const auto isotopes = factor.Isotopes();
    const int base = factor.BaseMassNumber();
    for (const Isotope& isotope : isotopes) {
        const double probability = factor.share * isotope.abundance;
        visit(static_cast<std::size_t>(isotope.massNumber - base), probability,
              probability * (isotope.mass - isotope.massNumber));
    }
    if (factor.share != 1.0) {
        visit(std::size_t{0}, 1.0 - factor.share, 0.0);
    }
}

// The highest offset of a draw's terms.
inline std::size_t DrawDegree(const PatternFactor& factor) {
    return static_cast<std::size_t>(factor.Isotopes().back().massNumber - factor.BaseMassNumber());
}

// One draw (ForEachDrawTerm) as a distribution.
NominalDistribution DrawDistribution(const PatternFactor& factor);

// All the factor's draws, trimmed at NegligibleRatio: for whole atoms of two isotopes the
// binomial distribution from its mode outwards, otherwise the joint recurrence on this factor
// alone, or where its mean lies too far (RecurrenceMeanLimit: 9 x 10^8 vanadium atoms) or it gives
// up, repeated squaring, whose time grows with the square of the width.
NominalDistribution FactorDistribution(const PatternFactor& factor);
