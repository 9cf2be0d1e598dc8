// The isotope table against a second, independent one: IsoSpec's built-in table (Debian's
// libisospec++-dev), compiled from other evaluations than NIST's. data/README.md lists where
// the two differ, and why the tolerances below are what they are.
#include "element_list.h"
#include "formula/evaluation.h"
#include "formula/isotopes.h"

#include <IsoSpec++/platform.h>
// After platform.h, which defines what element_tables.h's declarations use.
#include <IsoSpec++/element_tables.h>
#include <IsoSpec++/isoSpec++.h>
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// IsoSpec gives many masses of the heavier elements with fewer digits than AME2016, up to
// 9.2e-6 u away from it (98Ru); 1e-5 u is a tenth of what 1 ppm is at mass 100, and a row
// taken from the wrong isotope is about 1 u off.
constexpr double MassTolerance = 1e-5;
// The two tables' compositions differ slightly, as IUPAC's evaluations do. The largest
// difference is 4.8e-4 (10B and 11B, 0.199 against 0.19948); the largest relative one 9 %
// (36S, 0.0001 against 0.00011), where the source gives one significant digit. Both bounds
// together still catch two rare isotopes swapped.
constexpr double AbundanceTolerance = 1e-3;
constexpr double RelativeAbundanceTolerance = 0.12;

struct ReferenceIsotope {
    int massNumber;
    double mass;
    double abundance;
};

// IsoSpec's isotopes of element `atomicNumber` by mass number. Its table also holds
// pseudo-elements (the electron, a proton) under identifiers of 1000 and up: left out.
std::vector<ReferenceIsotope> IsoSpecIsotopes(int atomicNumber) {
    std::vector<ReferenceIsotope> isotopes;
    for (std::size_t i = 0; i < IsoSpec::isospec_number_of_isotopic_entries; ++i) {
        if (IsoSpec::elem_table_ID[i] == atomicNumber &&
            IsoSpec::elem_table_atomicNo[i] == atomicNumber) {
            isotopes.push_back({static_cast<int>(std::lround(IsoSpec::elem_table_massNo[i])),
                                IsoSpec::elem_table_mass[i], IsoSpec::elem_table_probability[i]});
        }
    }
    std::sort(isotopes.begin(), isotopes.end(),
              [](const ReferenceIsotope& a, const ReferenceIsotope& b) {
                  return a.massNumber < b.massNumber;
              });
    return isotopes;
}

TEST(IsotopeReference, SameIsotopesWithMassesAndAbundancesWithinTolerance) {
    for (int z = 1; z <= 103; ++z) {
        const char* symbol = Elements[z - 1].symbol;
        const auto ours = NaturalIsotopes(z);
        const auto theirs = IsoSpecIsotopes(z);
        ASSERT_EQ(ours.size(), theirs.size()) << symbol;
        for (std::size_t i = 0; i < ours.size(); ++i) {
            ASSERT_EQ(ours[i].massNumber, theirs[i].massNumber) << symbol;
            const double largerAbundance = std::max(ours[i].abundance, theirs[i].abundance);
            const double abundanceDifference = std::abs(ours[i].abundance - theirs[i].abundance);
            EXPECT_NEAR(ours[i].mass, theirs[i].mass, MassTolerance)
                << symbol << "-" << ours[i].massNumber;
            EXPECT_LE(abundanceDifference, AbundanceTolerance)
                << symbol << "-" << ours[i].massNumber;
            EXPECT_LE(abundanceDifference, RelativeAbundanceTolerance * largerAbundance)
                << symbol << "-" << ours[i].massNumber;
        }
    }
}

// Where the two compositions differ, they still agree on which isotope is the most abundant,
// so the monoisotopic masses name the same isotope.
TEST(IsotopeReference, SameMostAbundantIsotope) {
    for (int z = 1; z <= 103; ++z) {
        const auto theirs = IsoSpecIsotopes(z);
        if (theirs.empty()) {
            continue;
        }
        const auto top = std::max_element(theirs.begin(), theirs.end(),
                                          [](const ReferenceIsotope& a, const ReferenceIsotope& b) {
                                              return a.abundance < b.abundance;
                                          });
        EXPECT_EQ(MonoisotopicMassNumber(z), top->massNumber) << Elements[z - 1].symbol;
    }
}

// The monoisotopic masses of random formulas of the elements of organic chemistry, ours
// against IsoSpec's own sum: where the two tables agree to 5e-8 u an atom (Cl's difference),
// formulas of up to a few thousand atoms agree to 1e-4 u, a thirtieth of a ppm at mass 3000.
TEST(IsotopeReference, MonoisotopicMassesOfRandomFormulas) {
    const char* const symbols[] = {"C", "H", "N", "O", "P", "S", "Cl", "Na", "K", "F"};
    std::mt19937 random(27);
    std::uniform_int_distribution<int> pickSymbol(0, 9);
    std::uniform_int_distribution<int> pickCount(1, 300);
    for (int round = 0; round < 500; ++round) {
        std::string formula;
        for (int terms = 1 + round % 6; terms > 0; --terms) {
            formula += symbols[pickSymbol(random)];
            formula += std::to_string(pickCount(random));
        }
        const FormulaOutcome ours = EvaluateFormula(formula, {.mass = MassKind::Monoisotopic});
        ASSERT_FALSE(ours.failed) << formula;
        EXPECT_NEAR(ours.mass, IsoSpec::Iso(formula.c_str()).getMonoisotopicPeakMass(), 1e-4)
            << formula;
    }
}

} // namespace
