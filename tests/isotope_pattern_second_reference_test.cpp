// The isotope pattern against IsoSpec (Debian's libisospec++-dev), an independent second
// reference for formulas too large to enumerate: its isotopologues, from our isotope table,
// until they cover all but 1e-11 of the probability, added up by nominal mass (from their
// isotope counts) or centroided as the library describes. What IsoSpec leaves out moves the
// mean masses of the smallest peaks (by 1e-5 u at 1e-9 of the tallest: the exhaustive
// reference agrees with ours there), so their masses are compared from 1e-5 of the tallest.
#include "element_list.h"
#include "isotope_pattern_expectations.h"

#include <IsoSpec++/fixedEnvelopes.h>
#include <IsoSpec++/isoSpec++.h>
#include <cstdint>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double IsoSpecCoverage = 1.0 - 1e-11;
constexpr double ReliableMasses = 1e-5;

std::vector<ReferenceLine> IsoSpecLines(const std::vector<ReferenceAtoms>& atoms) {
    std::vector<int> isotopeCounts;
    std::vector<int> atomCounts;
    std::vector<double> masses;
    std::vector<double> abundances;
    std::vector<int> massNumbers;
    for (const ReferenceAtoms& element : atoms) {
        const auto isotopes = NaturalIsotopes(element.atomicNumber);
        isotopeCounts.push_back(static_cast<int>(isotopes.size()));
        atomCounts.push_back(element.count);
        for (const Isotope& isotope : isotopes) {
            masses.push_back(isotope.mass);
            abundances.push_back(isotope.abundance);
            massNumbers.push_back(isotope.massNumber);
        }
    }
    IsoSpec::Iso molecule(static_cast<int>(atoms.size()), isotopeCounts.data(), atomCounts.data(),
                          masses.data(), abundances.data());
    const IsoSpec::FixedEnvelope envelope =
        IsoSpec::FixedEnvelope::FromTotalProb(std::move(molecule), IsoSpecCoverage, false, true);
    std::vector<ReferenceLine> lines;
    for (std::size_t i = 0; i < envelope.confs_no(); ++i) {
        const int* counts = envelope.conf(i);
        std::int64_t nominal = 0;
        for (std::size_t j = 0; j < massNumbers.size(); ++j) {
            nominal += std::int64_t{counts[j]} * massNumbers[j];
        }
        lines.push_back({nominal, envelope.mass(i), envelope.prob(i)});
    }
    return lines;
}

std::string FormulaOf(const std::vector<ReferenceAtoms>& atoms) {
    std::string formula;
    for (const ReferenceAtoms& element : atoms) {
        formula +=
            std::string(Elements[element.atomicNumber - 1].symbol) + std::to_string(element.count);
    }
    return formula;
}

const std::vector<ReferenceAtoms> Insulin{{6, 254}, {1, 377}, {7, 65}, {8, 75}, {16, 6}};

TEST(IsotopePatternAgainstIsoSpec, InsulinByNominalMass) {
    const IsotopePatternOutcome outcome = Pattern(FormulaOf(Insulin), Threshold(1e-9));
    ExpectSamePeaks(outcome.peaks, ReferenceNominalPeaks(IsoSpecLines(Insulin)), 1e-9, "insulin",
                    ReliableMasses);
}

// Where lines merge on the way (isotope_pattern/fine_structure.h), as in insulin, the peaks
// are those of the isotopologues up to resolving powers of 1e5. (At 1e6 a line near where two
// peaks divide may go to the other one: up to 1.2e-5 of probability moved in insulin.)
TEST(IsotopePatternAgainstIsoSpec, InsulinFineStructure) {
    const std::vector<ReferenceLine> lines = IsoSpecLines(Insulin);
    for (const double resolvingPower : {2e4, 1e5}) {
        const IsotopePatternOutcome outcome =
            Pattern(FormulaOf(Insulin), Threshold(1e-6, resolvingPower));
        ExpectSamePeaks(outcome.peaks, ReferenceCentroids(lines, resolvingPower), 1e-6,
                        "insulin at R " + std::to_string(resolvingPower));
    }
}

// Formulas of up to five elements of the kinds molecules hold, with counts up to a few
// hundred for C, H, N, O and a few of one other element (IsoSpec's isotopologues of several
// many-isotope elements at once, Hg5Zn5, outgrow the memory).
TEST(IsotopePatternAgainstIsoSpec, GeneratedFormulasByNominalMass) {
    const int common[] = {6, 1, 7, 8};
    const int others[] = {16, 15, 17, 35, 9, 11, 19, 26, 29, 30, 34, 14, 12, 53, 50, 80};
    std::mt19937 random(27);
    const auto pick = [&](int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random);
    };
    for (int formula = 0; formula < 40; ++formula) {
        std::vector<ReferenceAtoms> atoms;
        for (const int z : common) {
            if (pick(0, 3) != 0) {
                atoms.push_back({z, pick(1, z == 1 || z == 6 ? 300 : 60)});
            }
        }
        if (pick(0, 3) != 0) {
            atoms.push_back({others[pick(0, std::size(others) - 1)], pick(1, 4)});
        }
        if (atoms.empty()) {
            continue;
        }
        const std::string text = FormulaOf(atoms);
        ExpectSamePeaks(Pattern(text, Threshold(1e-9)).peaks,
                        ReferenceNominalPeaks(IsoSpecLines(atoms)), 1e-9, text, ReliableMasses);
    }
}

} // namespace
