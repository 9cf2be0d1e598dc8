// The aggregated pattern's distribution: every factor's draws together, one entry per nominal
// mass, with the mass moments.
#pragma once

#include "isotope_pattern/nominal_distribution.h"
#include "isotope_pattern/pattern_atoms.h"

#include <span>

// The factors with one nominal mass (single-isotope elements) add their mass defect to every
// entry. Of the others, those of many draws go into one joint recurrence (joint_power.h): each
// whose (count + 1) x its smallest step in mass number reaches past the pattern's mean by 14
// standard deviations and 16 (`spread`; the tails of small patterns are longer than a normal
// distribution's), and past MinimumJointCount, which keeps its share of the recurrence's
// coefficients positive over the whole pattern; should the recurrence still turn unstable, the
// factor with the smallest such reach is left out and it runs again. The factors left out are
// convolved in, each on its own (factor_distribution.h), in their order.
NominalDistribution NominalPattern(std::span<const PatternFactor> factors, NominalSpread spread);
