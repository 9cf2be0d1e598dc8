#include "isotope_pattern/isotope_pattern.h"

#include "formula/isotopes.h"
#include "isotope_pattern/centroiding.h"
#include "isotope_pattern/fine_structure.h"
#include "isotope_pattern/nominal_pattern.h"
#include "isotope_pattern/pattern_atoms.h"
#include "isotope_pattern/peak_selection.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <utility>

namespace {

std::string OptionsError(const PatternOptions& options) {
    if (!(options.relativeThreshold >= 0.0 && options.relativeThreshold <= 1.0)) {
        return ReasonMessage("The threshold must be from 0 to 1");
    }
    if (options.coverage.has_value() && !(*options.coverage > 0.0 && *options.coverage <= 1.0)) {
        return ReasonMessage("The coverage must be above 0 and at most 1");
    }
    if (!(options.resolvingPower >= 0.0 &&
          options.resolvingPower < std::numeric_limits<double>::infinity())) {
        return ReasonMessage("The resolving power must be 0 or a positive number");
    }
    return {};
}

std::string SpreadError(double variance) {
    if (variance <= MaximumSpread * MaximumSpread) {
        return {};
    }
    const double spread = std::sqrt(variance);
    std::string text = "Isotope pattern too wide (standard deviation ";
    if (spread < 1e15) {
        text += std::to_string(std::llround(spread)) + " u,";
    } else {
        text += "above";
    }
    text += " at most " + std::to_string(std::llround(MaximumSpread)) + " u)";
    return ReasonMessage(text);
}

double MassToCharge(double mass, int charge) {
    if (charge == 0) {
        return mass;
    }
    return (mass - static_cast<double>(charge) * ElectronMass) /
           static_cast<double>(std::abs(charge));
}

// The heaviest nominal mass whose pattern is worked out. Neighbouring peaks lie about 1 u (of
// m/z: 1/|z|) apart; up to 2^49 u a double holds masses to 1/16 u or better, so that they stay
// distinct and in order. Beyond, a peak would merge with its neighbours by rounding alone; a
// pattern of one peak (F10^30) has none.
constexpr double MaximumBaseNominalMass = 0x1p49;

// The nominal mass every draw of the factors starts from.
double BaseNominalMass(const PatternAtoms& atoms) {
    double mass = 0.0;
    for (const PatternFactor& factor : atoms.factors) {
        mass += factor.count * factor.BaseMassNumber();
    }
    return mass;
}

// The peaks by nominal mass; `uncomputedTail` receives what the heavy end left off may hold.
std::vector<IsotopePeak> NominalPeaks(const PatternAtoms& atoms, NominalSpread spread,
                                      TailAllowance tail, double& uncomputedTail) {
    const NominalDistribution pattern = NominalPattern(atoms.factors, spread, tail);
    uncomputedTail = pattern.uncomputedTail;
    const double base = BaseNominalMass(atoms);
    std::vector<IsotopePeak> peaks;
    peaks.reserve(pattern.size());
    for (std::size_t k = 0; k < pattern.size(); ++k) {
        const double probability = pattern.probability[k];
        if (probability > 0.0) {
            const double nominal =
                base + static_cast<double>(pattern.first + static_cast<std::int64_t>(k));
            const double mass = nominal + pattern.massMoment[k] / probability;
            peaks.push_back({MassToCharge(mass, atoms.charge), probability});
        }
    }
    return peaks;
}

// The heavy tail the aggregated pattern may leave uncomputed. Below a tenth of the threshold
// times the tallest peak so far, it holds no peak shown. Below a hundredth of what the
// request leaves out, 1 - coverage, it holds none of the fewest peaks that cover the request
// unless they reach down to such probabilities, which is checked: the smallest of them is
// some 0.05 x (1 - coverage) for 10^5 carbon atoms, more for fewer, and the tail is only left
// off while the lightest isotopologue's probability is at least 2^-500 (32,000 carbon atoms).
TailAllowance NominalTail(const PatternOptions& options) {
    if (options.coverage.has_value()) {
        return {.mass = (1.0 - std::min(*options.coverage, MaximumCoverage)) * 1e-2};
    }
    return {.ofLargest = std::max(options.relativeThreshold, MinimumRelativeThreshold) * 0.1};
}

// Whether the peaks shown reach down to probabilities that the uncomputed tail may hold.
bool ReachesIntoTail(const std::vector<IsotopePeak>& peaks, double uncomputedTail) {
    return std::any_of(peaks.begin(), peaks.end(),
                       [&](const IsotopePeak& peak) { return peak.probability <= uncomputedTail; });
}

// What early merging takes of the width the resolving power merges.
constexpr double EarlyMergingFraction = 1.0 / 64.0;

// The merging width for the fine structure's groups, in mass: EarlyMergingFraction of what
// the resolving power merges at the pattern's lightest m/z.
double EarlyMergingWidth(const PatternAtoms& atoms, double resolvingPower) {
    double lightestMass = 0.0;
    for (const PatternFactor& factor : atoms.factors) {
        if (factor.share == 1.0) {
            lightestMass += factor.count * factor.Isotopes().front().mass;
        }
    }
    const double charges = atoms.charge == 0 ? 1.0 : std::abs(atoms.charge);
    return charges * MassToCharge(lightestMass, atoms.charge) / resolvingPower *
           EarlyMergingFraction;
}

// The probability that the lines the fine structure drops may hold together: a thousandth of
// what the request leaves out, 1 - coverage, or a ten-thousandth of the threshold (which is
// relative to the tallest peak, itself at most 1).
double FineNegligible(const PatternOptions& options) {
    if (options.coverage.has_value()) {
        return (1.0 - std::min(*options.coverage, MaximumCoverage)) * 1e-3;
    }
    return std::max(options.relativeThreshold, MinimumRelativeThreshold) * 1e-4;
}

// The fine structure at the options' resolving power, or nothing when it would need too many
// products. Each factor, and each step between them, drops its share of FineNegligible.
std::optional<std::vector<IsotopePeak>> FinePeaks(const PatternAtoms& atoms,
                                                  const PatternOptions& options) {
    const double width = EarlyMergingWidth(atoms, options.resolvingPower);
    const double negligible =
        FineNegligible(options) / (2.0 * static_cast<double>(atoms.factors.size()));
    FineDistribution pattern{{0, 0.0, 1.0}};
    FineDistribution scratch;
    bool merging = false;
    for (const PatternFactor& factor : atoms.factors) {
        std::optional<FineDistribution> draws =
            FactorFineDistribution(factor, width, negligible, merging);
        if (!draws || !ConvolveFine(pattern, *draws, width, negligible, merging, scratch)) {
            return std::nullopt;
        }
        std::swap(pattern, scratch);
    }
    const double base = BaseNominalMass(atoms);
    std::vector<IsotopePeak> groups;
    groups.reserve(pattern.size());
    for (const FinePeak& peak : pattern) {
        const double mass = (base + static_cast<double>(peak.nominal)) + peak.defect;
        groups.push_back({MassToCharge(mass, atoms.charge), peak.probability});
    }
    return CentroidAtResolution(std::move(groups), options.resolvingPower);
}

} // namespace

IsotopePatternOutcome ComputeIsotopePattern(std::span<const ElementShare> composition,
                                            const Adduct* ion, const PatternOptions& options) {
    IsotopePatternOutcome outcome;
    const auto fail = [&](std::string message) {
        outcome.failed = true;
        outcome.message = std::move(message);
        return outcome;
    };
    if (std::string error = OptionsError(options); !error.empty()) {
        return fail(std::move(error));
    }
    const PatternAtoms atoms = CollectPatternAtoms(composition, ion);
    if (!atoms.error.empty()) {
        return fail(atoms.error);
    }
    outcome.mixture = atoms.mixture;
    // An infinite mass has no spread to speak of; a finite one too heavy is most often too
    // wide as well, which says more.
    const double baseNominalMass = BaseNominalMass(atoms);
    const NominalSpread spread = FactorsSpread(atoms.factors);
    std::string error = std::isfinite(baseNominalMass) ? SpreadError(spread.variance) : "";
    const bool tooHeavy = !std::isfinite(baseNominalMass) ||
                          (spread.variance > 0.0 && baseNominalMass > MaximumBaseNominalMass);
    if (error.empty() && tooHeavy) {
        error = ReasonMessage("Formula too heavy for an isotope pattern");
    }
    if (!error.empty()) {
        return fail(std::move(error));
    }

    if (options.resolvingPower == 0.0) {
        double uncomputedTail = 0.0;
        outcome.peaks = NominalPeaks(atoms, spread, NominalTail(options), uncomputedTail);
        outcome.limit = SelectPeaks(outcome.peaks, options);
        if (uncomputedTail > 0.0 && ReachesIntoTail(outcome.peaks, uncomputedTail)) {
            outcome.peaks = NominalPeaks(atoms, spread, {}, uncomputedTail);
            outcome.limit = SelectPeaks(outcome.peaks, options);
        }
    } else if (auto peaks = FinePeaks(atoms, options)) {
        outcome.peaks = std::move(*peaks);
        outcome.limit = SelectPeaks(outcome.peaks, options);
    } else {
        return fail(ReasonMessage("Fine structure too detailed to compute at this resolving "
                                  "power; a lower one merges more"));
    }
    for (const IsotopePeak& peak : outcome.peaks) {
        outcome.coveredProbability += peak.probability;
    }
    return outcome;
}

double TallestPeakProbability(std::span<const IsotopePeak> peaks) {
    double tallest = 0.0;
    for (const IsotopePeak& peak : peaks) {
        tallest = std::max(tallest, peak.probability);
    }
    return tallest;
}

std::string_view PatternLimitNote(PatternLimit limit) {
    switch (limit) {
    case PatternLimit::ThresholdBelowMinimum:
        return "Peaks below 1e-10 of the tallest are not computed";
    case PatternLimit::CoverageAboveMaximum:
        return "Coverage computed to 1 - 1e-10 at most";
    case PatternLimit::None:
        break;
    }
    return {};
}
