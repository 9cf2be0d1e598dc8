#include "element_list.h"
#include "formula/isotopes.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <iterator>

namespace {

// The elements without a natural isotopic composition, to which IUPAC gives no standard atomic
// weight; thorium, protactinium and uranium have one.
constexpr int WithoutNaturalComposition[] = {43, 61, 84, 85, 86, 87,  88,  89,  93, 94,
                                             95, 96, 97, 98, 99, 100, 101, 102, 103};

TEST(Isotopes, ExactlyTheElementsWithANaturalCompositionHaveAMonoisotopicMass) {
    ASSERT_EQ(std::size(Elements), 103u);
    for (int z = 1; z <= 103; ++z) {
        const bool natural =
            std::find(std::begin(WithoutNaturalComposition), std::end(WithoutNaturalComposition),
                      z) == std::end(WithoutNaturalComposition);
        const char* symbol = Elements[z - 1].symbol;
        EXPECT_EQ(HasNaturalComposition(z), natural) << symbol;
        EXPECT_EQ(NaturalIsotopes(z).empty(), !natural) << symbol;
        EXPECT_EQ(std::isnan(MonoisotopicMass(z)), !natural) << symbol;
        EXPECT_EQ(MonoisotopicMassNumber(z) == 0, !natural) << symbol;
    }
    EXPECT_TRUE(std::isnan(MonoisotopicMass(0)));
    EXPECT_TRUE(NaturalIsotopes(0).empty());
}

struct KnownIsotope {
    int atomicNumber;
    int massNumber;
    double mass;
};

// Monoisotopic masses as the literature gives them (NIST, AME2016): the table's decimal text
// must reach the same double, at the right element.
constexpr KnownIsotope KnownMasses[] = {
    {1, 1, 1.00782503223},   {6, 12, 12.0},           {7, 14, 14.00307400443},
    {8, 16, 15.99491461957}, {11, 23, 22.9897692820}, {17, 35, 34.968852682},
};

TEST(Isotopes, MonoisotopicMassesAreTheLiteraturesToTheBit) {
    for (const KnownIsotope& known : KnownMasses) {
        const char* symbol = Elements[known.atomicNumber - 1].symbol;
        EXPECT_EQ(MonoisotopicMass(known.atomicNumber), known.mass) << symbol;
        EXPECT_EQ(MonoisotopicMassNumber(known.atomicNumber), known.massNumber) << symbol;
    }
}

struct MostAbundant {
    int atomicNumber;
    int massNumber;
};

// Elements whose most abundant isotope is not their lightest: the monoisotopic mass follows
// abundance.
constexpr MostAbundant HeavierThanTheLightest[] = {
    {3, 7},    {5, 11},   {26, 56},  {32, 74},  {34, 80},  {42, 98},
    {48, 114}, {50, 120}, {52, 130}, {54, 132}, {64, 158}, {70, 174},
    {74, 184}, {76, 192}, {78, 195}, {80, 202}, {82, 208}, {92, 238},
};

TEST(Isotopes, MonoisotopicIsotopeIsTheMostAbundant) {
    for (const MostAbundant& known : HeavierThanTheLightest) {
        EXPECT_EQ(MonoisotopicMassNumber(known.atomicNumber), known.massNumber)
            << Elements[known.atomicNumber - 1].symbol;
    }
    // And for every element, the arrays agree with the isotope lists they were built from.
    for (int z = 1; z <= 103; ++z) {
        const auto isotopes = NaturalIsotopes(z);
        if (isotopes.empty()) {
            continue;
        }
        const Isotope& top = *std::max_element(
            isotopes.begin(), isotopes.end(),
            [](const Isotope& a, const Isotope& b) { return a.abundance < b.abundance; });
        EXPECT_EQ(MonoisotopicMass(z), top.mass) << Elements[z - 1].symbol;
        EXPECT_EQ(MonoisotopicMassNumber(z), top.massNumber) << Elements[z - 1].symbol;
    }
}

// The source's abundances add up to exactly 1 in decimal; their doubles may be off by half an
// ulp each and the additions by one more rounding each, far below 1e-14 for a dozen isotopes.
TEST(Isotopes, EachCompositionAddsUpToOneAndRunsByMassNumber) {
    for (int z = 1; z <= 103; ++z) {
        const auto isotopes = NaturalIsotopes(z);
        double total = 0.0;
        int previousMassNumber = 0;
        for (const Isotope& isotope : isotopes) {
            EXPECT_GT(isotope.massNumber, previousMassNumber) << Elements[z - 1].symbol;
            EXPECT_GT(isotope.abundance, 0.0) << Elements[z - 1].symbol;
            previousMassNumber = isotope.massNumber;
            total += isotope.abundance;
        }
        if (!isotopes.empty()) {
            EXPECT_NEAR(total, 1.0, 1e-14) << Elements[z - 1].symbol;
        }
    }
}

} // namespace
