// The aggregated pattern's distribution: every factor's draws together, one entry per nominal
// mass, with the mass moments.
#pragma once

#include "isotope_pattern/joint_power.h"
#include "isotope_pattern/nominal_distribution.h"
#include "isotope_pattern/pattern_atoms.h"

#include <span>

// Most often one joint recurrence (joint_power.h) takes every factor at once, those with one
// nominal mass (single-isotope elements) too. Otherwise those add their mass defect to every
// entry and the others go into the joint recurrence, but for those whose mean lies beyond
// RecurrenceMeanLimit (9 x 10^8 vanadium atoms), which the recurrence would have to walk up
// to. Should it give up on the error of its tail, the factor whose (count + 1) x its
// smallest step in mass number reaches least far (how far its share of the coefficients stays
// positive) is left out and it runs again. The factors left out are convolved in, each on its
// own (factor_distribution.h), in their order. The recurrence may leave off the tail that
// `tail` allows when it takes every factor that spreads; then nothing is convolved after it.
NominalDistribution NominalPattern(std::span<const PatternFactor> factors, NominalSpread spread,
                                   TailAllowance tail = {});
