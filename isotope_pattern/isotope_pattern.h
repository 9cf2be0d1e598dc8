// The isotope pattern of a formula, or of one of its ions: the peaks a mass spectrum shows,
// each with its m/z and its share of the molecules. A front end evaluates the formula with its
// composition (formula/evaluation.h) and passes the composition here.
//
//   ComputeIsotopePattern(composition, nullptr, {})          one peak per nominal mass, down
//                                                            to 0.1 % of the tallest
//   ComputeIsotopePattern(composition, &adduct, options)     the ion's ("[M+H]+"), the peaks
//                                                            `options` asks for
//
// Each peak gathers isotopologues: with `resolvingPower` 0, those of one nominal mass (the sum
// of the atoms' mass numbers), the view of low- and medium-resolution instruments; otherwise
// the fine structure, where isotopologues closer than m/R are merged. A peak's m/z is the
// probability-weighted mean of its isotopologues' (mass - z x electron mass) / |z|, its
// probability their share, from the isotope table of formula/isotopes.h.
//
// Decimal counts: an isotope pattern is that of whole molecules, so a count x = n + f that is
// not whole (C2.5, or (H2O)0.5) is read as a mixture: every molecule has n atoms of that
// element and one more with probability f, element by element, independently. A mixture
// keeps the average: the pattern's mean mass is the formula's average mass from the isotope
// table. An ion of m molecules ([2M+H]+) draws the extra atom for each molecule.
//
// The work grows with the width of the pattern, not with the number of atoms: a pattern
// whose nominal masses spread with a standard deviation over MaximumSpread is refused with a
// reason. Only additions, multiplications, divisions and square roots of doubles are used, in
// a fixed order, so that every build gives the same bits; no logarithm or exponential, whose
// last bits differ between libraries.
#pragma once

#include "formula/adducts.h"
#include "formula/composition.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The smallest relative threshold, and the largest coverage short of 1 by as much, that the
// computation answers in full: it drops at each step what lies below 1e-15 of the largest
// probability, which could shift a peak at 1e-10 of the tallest by a few parts in 10^5.
inline constexpr double MinimumRelativeThreshold = 1e-10;
inline constexpr double MaximumCoverage = 1.0 - 1e-10;

// The widest pattern computed: the standard deviation of its nominal masses, in u. About 15
// times that many nominal masses are worked out; 10^8 carbon atoms spread by 1,029 u.
inline constexpr double MaximumSpread = 1500.0;

struct PatternOptions {
    // The peaks down to this fraction of the tallest (from 0 to 1) ...
    double relativeThreshold = 0.001;
    // ... or, when set, the fewest peaks whose probabilities add up to at least this (above
    // 0, at most 1); ties go to the lighter peak.
    std::optional<double> coverage;
    // 0 for one peak per nominal mass; otherwise the fine structure at this resolving power,
    // m/R at m/z m being the width under which peaks merge.
    double resolvingPower = 0.0;
};

struct IsotopePeak {
    double massToCharge;
    double probability;
};

// What made the peaks differ from what was asked.
enum class PatternLimit {
    None,
    // The threshold was below MinimumRelativeThreshold: the peaks are those down to it.
    ThresholdBelowMinimum,
    // The coverage was above MaximumCoverage: the peaks are those that cover it.
    CoverageAboveMaximum,
};

struct IsotopePatternOutcome {
    bool failed = false;
    // Why there is no pattern, "Reason: ...!", after a failure.
    std::string message;
    // By m/z, each once.
    std::vector<IsotopePeak> peaks;
    // The peaks' probabilities added up, in their order.
    double coveredProbability = 0.0;
    PatternLimit limit = PatternLimit::None;
    // Whether a count was read as a mixture (above).
    bool mixture = false;
};

// The isotope pattern of the molecule with `composition` (as EvaluateFormula gives it), or of
// its ion `ion` when not null, with the peaks `options` asks for. Fails, with the reason, for
// an element without a natural isotopic composition, an ion that takes away atoms the formula
// lacks, options out of range, a pattern wider than MaximumSpread, or a fine structure with
// more peaks than the computation holds (MaximumFinePeaks).
IsotopePatternOutcome ComputeIsotopePattern(std::span<const ElementShare> composition,
                                            const Adduct* ion, const PatternOptions& options);

// The probability of the tallest of `peaks`, which relative intensities divide by; 0 for none.
double TallestPeakProbability(std::span<const IsotopePeak> peaks);

// A sentence for a front end to show where a limit applied, empty for PatternLimit::None.
std::string_view PatternLimitNote(PatternLimit limit);

// The sentence a front end shows where a count was read as a mixture (`mixture`).
inline constexpr std::string_view PatternMixtureNote =
    "A count with a fraction is read as a mixture of whole molecules (C2.5: half C2, half C3)";
