// The nominal masses of one factor of a pattern on its own: so many draws of a PatternFactor,
// for the factors that the joint recurrence (joint_power.h) leaves out.
#pragma once

#include "isotope_pattern/nominal_distribution.h"
#include "isotope_pattern/pattern_atoms.h"

// One draw: 1 - share at offset 0 for no atom, and share x abundance at each isotope's mass
// number counted from the factor's base (BaseMassNumber), with share x abundance x mass defect
// as its moment.
NominalDistribution DrawDistribution(const PatternFactor& factor);

// All the factor's draws, trimmed at NegligibleRatio: for whole atoms of two isotopes the
// binomial distribution from its mode outwards, otherwise the joint recurrence on this factor
// alone (from MinimumJointCount draws on), or for fewer draws and where that turns unstable
// (elements whose lightest isotope is not the commonest, Fe, Zn, Sn, ...) repeated squaring,
// whose time grows with the square of the width.
NominalDistribution FactorDistribution(const PatternFactor& factor);
