#include "isotope_pattern/peak_selection.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <functional>
#include <span>

namespace {

PatternLimit KeepAboveThreshold(std::vector<IsotopePeak>& peaks, double relativeThreshold) {
    const PatternLimit limit = relativeThreshold < MinimumRelativeThreshold
                                   ? PatternLimit::ThresholdBelowMinimum
                                   : PatternLimit::None;
    double tallest = 0.0;
    for (const IsotopePeak& peak : peaks) {
        tallest = std::max(tallest, peak.probability);
    }
    const double cut = tallest * std::max(relativeThreshold, MinimumRelativeThreshold);
    std::erase_if(peaks, [&](const IsotopePeak& peak) { return peak.probability < cut; });
    return limit;
}

// Takes the peaks from the most probable down (of two alike, the lighter first) until their
// sum reaches `coverage`: those above the last probability taken, and of those equal to it
// the lightest as many as were taken.
PatternLimit KeepCovering(std::vector<IsotopePeak>& peaks, double coverage) {
    const PatternLimit limit =
        coverage > MaximumCoverage ? PatternLimit::CoverageAboveMaximum : PatternLimit::None;
    const double target = std::min(coverage, MaximumCoverage);
    // On the stack for the usual few peaks.
    std::array<double, 128> few;
    std::vector<double> many;
    if (peaks.size() > few.size()) {
        many.resize(peaks.size());
    }
    const std::span<double> probabilities =
        many.empty() ? std::span<double>(few).first(peaks.size()) : std::span<double>(many);
    for (std::size_t i = 0; i < peaks.size(); ++i) {
        probabilities[i] = peaks[i].probability;
    }
    std::sort(probabilities.begin(), probabilities.end(), std::greater<>());
    double sum = 0.0;
    std::size_t taken = 0;
    while (taken < probabilities.size() && sum < target) {
        sum += probabilities[taken];
        ++taken;
    }
    if (taken == 0) {
        peaks.clear();
        return limit;
    }
    const double last = probabilities[taken - 1];
    std::size_t equalTaken = 0;
    while (equalTaken < taken && probabilities[taken - 1 - equalTaken] == last) {
        ++equalTaken;
    }
    std::size_t kept = 0;
    for (const IsotopePeak& peak : peaks) {
        const bool equal = peak.probability == last && equalTaken > 0;
        if (peak.probability > last || equal) {
            equalTaken -= equal ? 1 : 0;
            peaks[kept++] = peak;
        }
    }
    peaks.resize(kept);
    return limit;
}

} // namespace

PatternLimit SelectPeaks(std::vector<IsotopePeak>& peaks, const PatternOptions& options) {
    if (options.coverage.has_value()) {
        return KeepCovering(peaks, *options.coverage);
    }
    return KeepAboveThreshold(peaks, options.relativeThreshold);
}
