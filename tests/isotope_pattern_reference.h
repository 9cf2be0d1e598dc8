// Slow, obviously correct isotope patterns for the tests, written apart from the library's:
// every isotopologue of a small formula by convolving its atoms one at a time, then added up
// by nominal mass or centroided at a resolving power, each in the plainest way.
#pragma once

#include "formula/isotopes.h"
#include "isotope_pattern/isotope_pattern.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

// So many atoms of one element; `count` whole.
struct ReferenceAtoms {
    int atomicNumber;
    int count;
};

// One isotopologue, or several of one nominal mass.
struct ReferenceLine {
    std::int64_t nominal;
    double mass;
    double probability;
};

// Every isotopologue of `atoms`: atom after atom, each isotopologue so far times each isotope,
// those with the same isotope counts added up. Its probability is a product of abundances
// and a sum over orders of atoms, exact to some rounding per atom.
inline std::vector<ReferenceLine> ReferenceIsotopologues(const std::vector<ReferenceAtoms>& atoms) {
    // Isotope counts (one entry per isotope of every element) -> probability.
    std::map<std::vector<int>, double> states{{{}, 1.0}};
    std::vector<const Isotope*> isotopes;
    for (const ReferenceAtoms& element : atoms) {
        const auto natural = NaturalIsotopes(element.atomicNumber);
        const std::size_t first = isotopes.size();
        for (const Isotope& isotope : natural) {
            isotopes.push_back(&isotope);
        }
        std::map<std::vector<int>, double> widened;
        for (const auto& [counts, probability] : states) {
            std::vector<int> longer = counts;
            longer.resize(isotopes.size(), 0);
            widened[longer] = probability;
        }
        states = std::move(widened);
        for (int atom = 0; atom < element.count; ++atom) {
            std::map<std::vector<int>, double> next;
            for (const auto& [counts, probability] : states) {
                for (std::size_t i = first; i < isotopes.size(); ++i) {
                    std::vector<int> more = counts;
                    ++more[i];
                    next[more] += probability * isotopes[i]->abundance;
                }
            }
            states = std::move(next);
        }
    }
    std::vector<ReferenceLine> lines;
    for (const auto& [counts, probability] : states) {
        ReferenceLine line{0, 0.0, probability};
        for (std::size_t i = 0; i < counts.size(); ++i) {
            line.nominal += std::int64_t{counts[i]} * isotopes[i]->massNumber;
            line.mass += counts[i] * isotopes[i]->mass;
        }
        lines.push_back(line);
    }
    return lines;
}

// The lines of `parts`, each taken with its weight: a mixture of molecules.
inline std::vector<ReferenceLine>
ReferenceMixture(const std::vector<std::pair<double, std::vector<ReferenceAtoms>>>& parts) {
    std::vector<ReferenceLine> lines;
    for (const auto& [weight, atoms] : parts) {
        for (ReferenceLine line : ReferenceIsotopologues(atoms)) {
            line.probability *= weight;
            lines.push_back(line);
        }
    }
    return lines;
}

// The lines as an ion of charge `charge` sees them: m/z = (mass - charge x electron) / |charge|.
inline std::vector<ReferenceLine> AsIon(std::vector<ReferenceLine> lines, int charge) {
    for (ReferenceLine& line : lines) {
        line.mass = (line.mass - charge * ElectronMass) / std::abs(charge);
    }
    return lines;
}

// One peak per nominal mass: the probabilities added, the mass their weighted mean.
inline std::vector<IsotopePeak> ReferenceNominalPeaks(const std::vector<ReferenceLine>& lines) {
    std::map<std::int64_t, std::pair<double, double>> byNominal;
    for (const ReferenceLine& line : lines) {
        auto& [probability, moment] = byNominal[line.nominal];
        probability += line.probability;
        moment += line.probability * line.mass;
    }
    std::vector<IsotopePeak> peaks;
    for (const auto& [nominal, sums] : byNominal) {
        peaks.push_back({sums.second / sums.first, sums.first});
    }
    return peaks;
}

// Centroiding as isotope_pattern/centroiding.h describes it, peak by peak: from the most
// probable line down, each joins the nearest peak if less than m/R away, else starts one.
inline std::vector<IsotopePeak> ReferenceCentroids(std::vector<ReferenceLine> lines,
                                                   double resolvingPower) {
    std::sort(lines.begin(), lines.end(), [](const ReferenceLine& a, const ReferenceLine& b) {
        return a.probability > b.probability;
    });
    struct Peak {
        double mass;
        double probability;
        double moment;
    };
    std::vector<Peak> peaks;
    for (const ReferenceLine& line : lines) {
        Peak* nearest = nullptr;
        for (Peak& peak : peaks) {
            if (nearest == nullptr ||
                std::abs(peak.mass - line.mass) < std::abs(nearest->mass - line.mass)) {
                nearest = &peak;
            }
        }
        if (nearest != nullptr &&
            std::abs(nearest->mass - line.mass) < line.mass / resolvingPower) {
            nearest->probability += line.probability;
            nearest->moment += line.probability * line.mass;
            nearest->mass = nearest->moment / nearest->probability;
        } else {
            peaks.push_back({line.mass, line.probability, line.probability * line.mass});
        }
    }
    std::sort(peaks.begin(), peaks.end(),
              [](const Peak& a, const Peak& b) { return a.mass < b.mass; });
    std::vector<IsotopePeak> result;
    for (const Peak& peak : peaks) {
        result.push_back({peak.mass, peak.probability});
    }
    return result;
}

// The average mass of `atoms` from the same isotope table: what the pattern's mean must be.
inline double ReferenceAverageMass(const std::vector<std::pair<int, double>>& counts) {
    double mass = 0.0;
    for (const auto& [atomicNumber, count] : counts) {
        double average = 0.0;
        for (const Isotope& isotope : NaturalIsotopes(atomicNumber)) {
            average += isotope.abundance * isotope.mass;
        }
        mass += count * average;
    }
    return mass;
}
