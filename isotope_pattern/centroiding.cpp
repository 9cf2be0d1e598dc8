/*
 * Merges isotopologues greedily into a list of peaks kept in order of m/z, so that a binary search
 * finds the neighbours of each one. Every merge moves a peak's mean and with it what later
 * isotopologues can reach, so the initial sort by probability decides the outcome. The order of
 * the list is restored after each merge, before the next search relies on it.
 */
#include "isotope_pattern/centroiding.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <utility>

namespace {

struct Peak {
    double massToCharge;
    double probability;
    double moment; // probability x m/z, added up
};

} // namespace

std::vector<IsotopePeak> CentroidAtResolution(std::vector<IsotopePeak> isotopologues,
                                              double resolvingPower) {
    std::sort(isotopologues.begin(), isotopologues.end(),
              [](const IsotopePeak& a, const IsotopePeak& b) {
                  // Entries that tie on both values are interchangeable, so an unstable sort is
                  // enough.
                  return a.probability > b.probability ||
                         (a.probability == b.probability && a.massToCharge < b.massToCharge);
              });
    std::vector<Peak> peaks; // by m/z
    for (const IsotopePeak& isotopologue : isotopologues) {
        const double here = isotopologue.massToCharge;
        // Index of the first peak at or above this m/z, or the list's size when there is none.
        const auto above =
            static_cast<std::size_t>(std::lower_bound(peaks.begin(), peaks.end(), here,
                                                      [](const Peak& peak, double massToCharge) {
                                                          return peak.massToCharge < massToCharge;
                                                      }) -
                                     peaks.begin());
        // The nearer of the peaks on either side; the lighter where both are as near.
        std::size_t nearest = above;
        if (above > 0 && (above == peaks.size() || here - peaks[above - 1].massToCharge <=
                                                       peaks[above].massToCharge - here)) {
            nearest = above - 1;
        }
        // At m/z 500 and resolving power 10000 the reach is 0.05: a peak 0.04 away is joined, one
        // 0.06 away is not. An empty list ends at the first test, before any peak is read.
        if (nearest == peaks.size() ||
            !(std::abs(peaks[nearest].massToCharge - here) < here / resolvingPower)) {
            peaks.insert(peaks.begin() + static_cast<std::ptrdiff_t>(above),
                         Peak{here, isotopologue.probability, isotopologue.probability * here});
            continue;
        }
        Peak& peak = peaks[nearest];
        peak.probability += isotopologue.probability;
        peak.moment += isotopologue.probability * here;
        // A peak of 0.6 at 500.00 joined by 0.2 at 500.04 has moment 400.008 and probability 0.8,
        // so it moves to 500.01. The reference names a slot in the list, which may hold another
        // peak after the swaps below.
        peak.massToCharge = peak.moment / peak.probability;
        // The mean moves towards the isotopologue: keep the peaks in order of m/z.
        for (; nearest > 0 && peaks[nearest - 1].massToCharge > peaks[nearest].massToCharge;
             --nearest) {
            std::swap(peaks[nearest - 1], peaks[nearest]);
        }
        for (; nearest + 1 < peaks.size() &&
               peaks[nearest + 1].massToCharge < peaks[nearest].massToCharge;
             ++nearest) {
            std::swap(peaks[nearest + 1], peaks[nearest]);
        }
    }
    // The peaks are already in order of m/z, so copying them without their moments is enough;
    // empty input gives an empty result.
    std::vector<IsotopePeak> result;
    result.reserve(peaks.size());
    for (const Peak& peak : peaks) {
        result.push_back({peak.massToCharge, peak.probability});
    }
    return result;
}
