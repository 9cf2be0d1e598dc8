// The working form of the fine structure: groups of isotopologues by nominal mass and, within
// one, by mass defect (mass - nominal mass), each with its probability and its
// probability-weighted mean defect. After every step, the groups of one nominal mass whose
// defects fall in one bin of a merging width (counted from the lowest) are merged.
//
// Until a step forms more than ExactStepProducts products, the width is ExactMergingWidth: only
// one isotopologue reached by several paths is merged, and the lines are the isotopologues.
// From that step on (`merging` then stays true: the product of merged groups is no line), as
// in proteins, the width is the caller's: a small fraction of what the resolving
// power merges (ComputeIsotopePattern takes 1/64 of it at the pattern's lightest m/z), so that
// the work grows with the lines an instrument tells apart rather than with the isotopologues;
// centroiding the groups then gives the peaks that centroiding the isotopologues would,
// except for an isotopologue lying within some such fractions of m/R of where two peaks
// divide, which may go to the other one.
#pragma once

#include "isotope_pattern/pattern_atoms.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

struct FinePeak {
    // Counted from the factors' base mass numbers (PatternFactor::BaseMassNumber).
    std::int64_t nominal;
    double defect;
    double probability;
};

// By nominal mass, then by defect.
using FineDistribution = std::vector<FinePeak>;

// Isotopologues of one nominal mass differ in mass by 1e-5 u and more; the rounding of one
// reached by several paths, by some 1e-13 u.
inline constexpr double ExactMergingWidth = 1e-9;
inline constexpr std::size_t ExactStepProducts = std::size_t{1} << 12;

// The most products one step may form before merging (each 24 bytes): a fine structure that
// needs more is refused rather than computed for minutes.
inline constexpr std::size_t MaximumFineProducts = std::size_t{1} << 24;

// All the factor's draws, less groups that hold at most `negligible` together: what a power
// drops is lost again, doubled, at each squaring after it, so each step drops at most
// `negligible` divided by twice the power of two above the count. Nothing when a step would
// pass MaximumFineProducts.
std::optional<FineDistribution> FactorFineDistribution(const PatternFactor& factor,
                                                       double mergingWidth, double negligible,
                                                       bool& merging);

// The sums of independent draws from `a` and `b`, merged by bins of ExactMergingWidth or
// `mergingWidth` (above 0) as above, less products and groups that hold at most `negligible`
// together (the least probable of each), into `out`; false, with `out` undefined, when there
// would be more than MaximumFineProducts products. Each group adds its members in one fixed
// order.
bool ConvolveFine(const FineDistribution& a, const FineDistribution& b, double mergingWidth,
                  double negligible, bool& merging, FineDistribution& out);
