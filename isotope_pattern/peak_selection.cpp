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

// The peaks' probabilities from the largest down, into `out`. A pattern mostly rises to one
// tallest peak and falls after it: its two sides are then merged from there outwards, in a
// tenth of a sort's work; any other is sorted.
void SortDescending(const std::vector<IsotopePeak>& peaks, std::span<double> out) {
    const std::size_t count = peaks.size();
    std::size_t tallest = 0;
    while (tallest + 1 < count && peaks[tallest + 1].probability >= peaks[tallest].probability) {
        ++tallest;
    }
    std::size_t fall = tallest;
    while (fall + 1 < count && peaks[fall + 1].probability <= peaks[fall].probability) {
        ++fall;
    }
    if (fall + 1 < count) {
        for (std::size_t i = 0; i < count; ++i) {
            out[i] = peaks[i].probability;
        }
        std::sort(out.begin(), out.end(), std::greater<>());
        return;
    }
    std::size_t left = tallest; // the next to take below it is left - 1
    std::size_t right = tallest + 1;
    out[0] = peaks[tallest].probability;
    for (std::size_t n = 1; n < count; ++n) {
        if (right == count ||
            (left > 0 && peaks[left - 1].probability >= peaks[right].probability)) {
            out[n] = peaks[--left].probability;
        } else {
            out[n] = peaks[right++].probability;
        }
    }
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
    SortDescending(peaks, probabilities);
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
