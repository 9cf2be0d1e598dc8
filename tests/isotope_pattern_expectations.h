// What the isotope pattern's tests expect of a pattern against a reference one.
#pragma once

#include "formula/evaluation.h"
#include "isotope_pattern_reference.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

inline constexpr double ProbabilityTolerance = 1e-9;
inline constexpr double MassTolerance = 1e-6;

inline std::vector<ElementShare> Composition(const std::string& formula) {
    FormulaOutcome outcome = EvaluateFormula(FormulaText(formula), {.composition = true});
    EXPECT_FALSE(outcome.failed) << formula << ": " << outcome.message;
    return outcome.composition;
}

inline IsotopePatternOutcome Pattern(const std::string& formula, PatternOptions options,
                                     const Adduct* ion = nullptr) {
    IsotopePatternOutcome outcome = ComputeIsotopePattern(Composition(formula), ion, options);
    EXPECT_FALSE(outcome.failed) << formula << ": " << outcome.message;
    return outcome;
}

inline PatternOptions Threshold(double relativeThreshold, double resolvingPower = 0.0) {
    PatternOptions options;
    options.relativeThreshold = relativeThreshold;
    options.resolvingPower = resolvingPower;
    return options;
}

inline double Tallest(const std::vector<IsotopePeak>& peaks) {
    double tallest = 0.0;
    for (const IsotopePeak& peak : peaks) {
        tallest = std::max(tallest, peak.probability);
    }
    return tallest;
}

inline const IsotopePeak* Nearest(const std::vector<IsotopePeak>& peaks, double massToCharge) {
    const IsotopePeak* nearest = nullptr;
    for (const IsotopePeak& peak : peaks) {
        if (nearest == nullptr || std::abs(peak.massToCharge - massToCharge) <
                                      std::abs(nearest->massToCharge - massToCharge)) {
            nearest = &peak;
        }
    }
    return nearest;
}

// Our peaks are the reference's down to `relativeThreshold` of the tallest: each reference
// peak above it is ours within the tolerances, and each of ours is one of those (a peak
// within the probability tolerance of the cut may be on either side). The masses are
// compared from `massesFrom` of the tallest on, where the reference's are reliable.
inline void ExpectSamePeaks(const std::vector<IsotopePeak>& ours,
                            const std::vector<IsotopePeak>& reference, double relativeThreshold,
                            const std::string& what, double massesFrom = 0.0) {
    const double cut = Tallest(reference) * relativeThreshold;
    const double massCut = Tallest(reference) * massesFrom;
    for (const IsotopePeak& expected : reference) {
        if (expected.probability < cut + ProbabilityTolerance) {
            continue;
        }
        const IsotopePeak* found = Nearest(ours, expected.massToCharge);
        ASSERT_NE(found, nullptr) << what;
        const double massTolerance = expected.probability >= massCut ? MassTolerance : 0.5;
        EXPECT_NEAR(found->massToCharge, expected.massToCharge, massTolerance)
            << what << ", peak at " << expected.massToCharge;
        EXPECT_NEAR(found->probability, expected.probability, ProbabilityTolerance)
            << what << ", peak at " << expected.massToCharge;
    }
    for (const IsotopePeak& peak : ours) {
        const IsotopePeak* found = Nearest(reference, peak.massToCharge);
        const double massTolerance = peak.probability >= massCut ? MassTolerance : 0.5;
        const bool known = found != nullptr &&
                           std::abs(found->massToCharge - peak.massToCharge) <= massTolerance &&
                           found->probability >= cut - ProbabilityTolerance;
        EXPECT_TRUE(known) << what << ": no such peak in the reference, " << peak.massToCharge
                           << " at " << peak.probability;
    }
    EXPECT_TRUE(std::is_sorted(
        ours.begin(), ours.end(),
        [](const IsotopePeak& a, const IsotopePeak& b) { return a.massToCharge < b.massToCharge; }))
        << what;
}
