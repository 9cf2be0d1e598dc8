#include "isotope_pattern/peak_selection.h"

#include <algorithm>
#include <cstddef>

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
// sum reaches `coverage`.
PatternLimit KeepCovering(std::vector<IsotopePeak>& peaks, double coverage) {
    const PatternLimit limit =
        coverage > MaximumCoverage ? PatternLimit::CoverageAboveMaximum : PatternLimit::None;
    const double target = std::min(coverage, MaximumCoverage);
    std::vector<std::size_t> order(peaks.size());
    for (std::size_t i = 0; i < order.size(); ++i) {
        order[i] = i;
    }
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return peaks[a].probability > peaks[b].probability ||
               (peaks[a].probability == peaks[b].probability && a < b);
    });
    double sum = 0.0;
    std::size_t taken = 0;
    while (taken < order.size() && sum < target) {
        sum += peaks[order[taken]].probability;
        ++taken;
    }
    order.resize(taken);
    std::sort(order.begin(), order.end());
    std::vector<IsotopePeak> kept;
    kept.reserve(taken);
    for (const std::size_t i : order) {
        kept.push_back(peaks[i]);
    }
    peaks = std::move(kept);
    return limit;
}

} // namespace

PatternLimit SelectPeaks(std::vector<IsotopePeak>& peaks, const PatternOptions& options) {
    if (options.coverage.has_value()) {
        return KeepCovering(peaks, *options.coverage);
    }
    return KeepAboveThreshold(peaks, options.relativeThreshold);
}
