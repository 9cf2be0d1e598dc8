// The isotope pattern against the slow reference of isotope_pattern_reference.h: one peak per
// nominal mass and the fine structure for small formulas, every element with a natural
// composition, decimal counts, ions, the options, and hostile sizes.
#include "case_name.h"
#include "element_list.h"
#include "formula/evaluation.h"
#include "isotope_pattern_expectations.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// The atoms are written out by hand, so the reference does not depend on how the library reads the
// formula.
struct SmallFormula {
    const char* name;
    const char* formula;
    // Atomic number and count, with groups multiplied out: Fe2(SO4)3 has 3 x 4 = 12 oxygen atoms.
    // List an element once only, since the reference treats a second entry as other isotopes and
    // splits one isotopologue over several lines.
    std::vector<ReferenceAtoms> atoms;
};

// Lets GoogleTest show the formula in a failure message; it must stay in the namespace of its type
// to be found.
void PrintTo(const SmallFormula& c, std::ostream* out) {
    *out << c.formula;
}

// Each element's path through the library: two isotopes (binomial), several with the
// lightest commonest (O, S, Se), several without (Fe, Sn, Hg, Pt: repeated squaring), one
// isotope (F, Na, P), and groups.
const SmallFormula SmallFormulas[] = {
    {"Hydrogen", "H2", {{1, 2}}},
    {"Methane", "CH4", {{6, 1}, {1, 4}}},
    {"Chlorobenzene", "C6H5Cl", {{6, 6}, {1, 5}, {17, 1}}},
    {"Dibromobenzene", "C6H4Br2", {{6, 6}, {1, 4}, {35, 2}}},
    {"Caffeine", "C8H10N4O2", {{6, 8}, {1, 10}, {7, 4}, {8, 2}}},
    {"TertButanolInGroups", "(CH3)3COH", {{6, 4}, {1, 10}, {8, 1}}},
    {"IronSulfate", "Fe2(SO4)3", {{26, 2}, {16, 3}, {8, 12}}},
    {"TinChlorideHydrate", "SnCl2(H2O)2", {{50, 1}, {17, 2}, {1, 4}, {8, 2}}},
    {"MercuryBromide", "HgBr2", {{80, 1}, {35, 2}}},
    {"Selenomethionine", "C5H11NO2Se", {{6, 5}, {1, 11}, {7, 1}, {8, 2}, {34, 1}}},
    {"Cisplatin", "Pt(NH3)2Cl2", {{78, 1}, {7, 2}, {1, 6}, {17, 2}}},
    {"SodiumFluorophosphate", "Na2PO3F", {{11, 2}, {15, 1}, {8, 3}, {9, 1}}},
};

class SmallFormulaTest : public testing::TestWithParam<SmallFormula> {};

TEST_P(SmallFormulaTest, NominalPeaksAreTheExhaustiveReference) {
    const SmallFormula& c = GetParam();
    // Threshold leaves the resolving power at 0, which asks for one peak per nominal mass.
    const IsotopePatternOutcome outcome = Pattern(c.formula, Threshold(MinimumRelativeThreshold));
    ExpectSamePeaks(outcome.peaks, ReferenceNominalPeaks(ReferenceIsotopologues(c.atoms)),
                    MinimumRelativeThreshold, c.formula);
    // Asking for exactly the minimum threshold is still within range, so no limit is reported.
    // Whole counts make no mixture.
    EXPECT_EQ(outcome.limit, PatternLimit::None);
    EXPECT_FALSE(outcome.mixture);
}

TEST_P(SmallFormulaTest, FineStructureIsTheReferenceCentroided) {
    const SmallFormula& c = GetParam();
    // Lines closer than m/R join. For caffeine, at about 194 u, that is 0.065 u at 3000 and
    // 0.00002 u at 1e7, so the values run from coarse merging to nearly separate isotopologues.
    for (const double resolvingPower : {3000.0, 1e5, 1e7}) {
        const IsotopePatternOutcome outcome = Pattern(c.formula, Threshold(1e-6, resolvingPower));
        ExpectSamePeaks(outcome.peaks,
                        ReferenceCentroids(ReferenceIsotopologues(c.atoms), resolvingPower), 1e-6,
                        std::string(c.formula) + " at R " + std::to_string(resolvingPower));
    }
}

INSTANTIATE_TEST_SUITE_P(IsotopePattern, SmallFormulaTest, testing::ValuesIn(SmallFormulas),
                         CaseName());

// Three atoms of each: every isotope, pairs and triples of them.
TEST(IsotopePattern, EveryNaturalElementMatchesTheReference) {
    // Elements is indexed from 0, so the element with atomic number z is at z - 1.
    for (int z = 1; z <= 103; ++z) {
        const std::string formula = std::string(Elements[z - 1].symbol) + "3";
        // Called directly because Pattern records a test failure when the outcome failed, which is
        // the right outcome for some of these elements.
        IsotopePatternOutcome outcome = ComputeIsotopePattern(Composition(formula), nullptr,
                                                              Threshold(MinimumRelativeThreshold));
        // The formula itself must still evaluate, as Composition checks; only the pattern is
        // refused, and the message names the element.
        if (!HasNaturalComposition(z)) {
            EXPECT_TRUE(outcome.failed) << formula;
            EXPECT_EQ(outcome.message, "Reason: No isotope pattern for " +
                                           std::string(Elements[z - 1].symbol) +
                                           ": it has no natural isotopic composition!");
            continue;
        }
        ExpectSamePeaks(outcome.peaks, ReferenceNominalPeaks(ReferenceIsotopologues({{z, 3}})),
                        MinimumRelativeThreshold, formula);
    }
}

// A decimal count is a mixture of the whole counts on either side, element by element.
struct MixtureCase {
    const char* name;
    const char* formula;
    // Each part is the share of molecules and their whole atom counts. The shares must add up to
    // 1, since ReferenceMixture does not scale them.
    std::vector<std::pair<double, std::vector<ReferenceAtoms>>> parts;
};

void PrintTo(const MixtureCase& c, std::ostream* out) {
    *out << c.formula;
}

// The shares give back the decimal count: 0.75 x 3 + 0.25 x 4 = 3.25 hydrogens. A group's count is
// multiplied in first, so (H2O)0.5 has one whole H and half an O: half the molecules are H and
// half are HO. Two decimal elements vary independently, so C1.5Cl0.5 has four parts of 0.5 x 0.5 =
// 0.25.
const MixtureCase MixtureCases[] = {
    {"HalfCarbon", "C2.5", {{0.5, {{6, 2}}}, {0.5, {{6, 3}}}}},
    {"QuarterHydrogen", "CH3.25", {{0.75, {{6, 1}, {1, 3}}}, {0.25, {{6, 1}, {1, 4}}}}},
    {"HalfWaterInAGroup", "(H2O)0.5", {{0.5, {{1, 1}}}, {0.5, {{1, 1}, {8, 1}}}}},
    {"TwoElementsIndependently",
     "C1.5Cl0.5",
     {{0.25, {{6, 1}}}, {0.25, {{6, 2}}}, {0.25, {{6, 1}, {17, 1}}}, {0.25, {{6, 2}, {17, 1}}}}},
};

class MixtureTest : public testing::TestWithParam<MixtureCase> {};

TEST_P(MixtureTest, DecimalCountIsAMixtureOfWholeOnes) {
    const MixtureCase& c = GetParam();
    // A resolving power of 0 is compared with the nominal peaks, any other with the centroids,
    // both made from the same mixture lines.
    for (const double resolvingPower : {0.0, 1e5}) {
        const IsotopePatternOutcome outcome =
            Pattern(c.formula, Threshold(MinimumRelativeThreshold, resolvingPower));
        const std::vector<ReferenceLine> lines = ReferenceMixture(c.parts);
        ExpectSamePeaks(outcome.peaks,
                        resolvingPower == 0.0 ? ReferenceNominalPeaks(lines)
                                              : ReferenceCentroids(lines, resolvingPower),
                        MinimumRelativeThreshold, c.formula);
        EXPECT_TRUE(outcome.mixture);
    }
}

INSTANTIATE_TEST_SUITE_P(IsotopePattern, MixtureTest, testing::ValuesIn(MixtureCases), CaseName());

// Every adduct of caffeine: its atoms as the adduct counts them, its electrons, its charge.
TEST(IsotopePattern, IonsOfCaffeineAreTheirAtomsWithTheirCharge) {
    const std::vector<ReferenceAtoms> caffeine{{6, 8}, {1, 10}, {7, 4}, {8, 2}};
    for (const Adduct& adduct : KnownAdducts()) {
        // A map starts an element that caffeine lacks at zero, so an adduct can bring in new ones.
        std::map<int, int> counts;
        for (const ReferenceAtoms& atoms : caffeine) {
            // The molecules are multiplied before the adduct's own atoms are counted: with two
            // molecules there would be 16 carbons, while added and removed atoms count once per
            // ion.
            counts[atoms.atomicNumber] += adduct.moleculeCount * atoms.count;
        }
        for (const AtomCount& added : adduct.added) {
            counts[added.atomicNumber] += added.count;
        }
        for (const AtomCount& removed : adduct.removed) {
            counts[removed.atomicNumber] -= removed.count;
        }
        std::vector<ReferenceAtoms> ion;
        for (const auto& [atomicNumber, count] : counts) {
            ion.push_back({atomicNumber, count});
        }
        // AsIon changes the mass to m/z but leaves the nominal mass alone, so lines are still
        // grouped by nucleon count and a doubly charged ion has peaks half a unit apart. The
        // centroids join lines by their distance in m/z.
        const std::vector<ReferenceLine> lines = AsIon(ReferenceIsotopologues(ion), adduct.charge);
        for (const double resolvingPower : {0.0, 1e5}) {
            const IsotopePatternOutcome outcome =
                Pattern("C8H10N4O2", Threshold(1e-8, resolvingPower), &adduct);
            ExpectSamePeaks(outcome.peaks,
                            resolvingPower == 0.0 ? ReferenceNominalPeaks(lines)
                                                  : ReferenceCentroids(lines, resolvingPower),
                            1e-8, std::string(adduct.name));
        }
    }
}

TEST(IsotopePattern, IonTakingAwayAnAtomTheMoleculeLacksFails) {
    const std::optional<Adduct> deprotonated = FindAdduct("[M-H]-");
    // Stops the test here if the adduct is unknown, since the optional is dereferenced below.
    ASSERT_TRUE(deprotonated.has_value());
    // CCl4 has no hydrogen at all. H0.5Cl is half Cl and half HCl, so one hydrogen can be taken
    // from only half the molecules, and that is refused too.
    for (const char* formula : {"CCl4", "H0.5Cl"}) {
        const IsotopePatternOutcome outcome =
            ComputeIsotopePattern(Composition(formula), &*deprotonated, {});
        EXPECT_TRUE(outcome.failed) << formula;
        EXPECT_EQ(outcome.message, "Reason: [M-H]- takes away H that not every molecule has!");
    }
}

// The pattern's mean m/z is the average mass from the same table, whatever the path: large
// counts, decimal counts, ions, the fine structure.
TEST(IsotopePattern, MeanMassIsTheAverageMassOfTheIsotopeTable) {
    struct Case {
        const char* formula;
        // Counts are doubles so that a decimal one can be given as it is: CuSO4.5H2O holds 4.5 + 1
        // = 5.5 oxygens.
        std::vector<std::pair<int, double>> counts;
        double resolvingPower;
    };
    const Case cases[] = {
        {"C254H377N65O75S6", {{6, 254}, {1, 377}, {7, 65}, {8, 75}, {16, 6}}, 0.0},
        {"C2934H4615N781O897S39", {{6, 2934}, {1, 4615}, {7, 781}, {8, 897}, {16, 39}}, 0.0},
        {"C2934H4615N781O897S39", {{6, 2934}, {1, 4615}, {7, 781}, {8, 897}, {16, 39}}, 1e5},
        // Read as Cu, S, O x 4.5, H x 2, O.
        {"CuSO4.5H2O", {{29, 1}, {16, 1}, {8, 5.5}, {1, 2}}, 0.0},
        {"Zn10000Fe300Sn100", {{30, 10000}, {26, 300}, {50, 100}}, 0.0},
        {"O1000000", {{8, 1000000}}, 0.0},
        {"C100000000", {{6, 100000000}}, 0.0},
        {"H10000000000", {{1, 10000000000.0}}, 0.0},
    };
    for (const Case& c : cases) {
        PatternOptions options;
        // Asks for as much of the pattern as can be had, because a missing tail on one side would
        // shift the mean.
        options.coverage = MaximumCoverage;
        options.resolvingPower = c.resolvingPower;
        const IsotopePatternOutcome outcome = Pattern(c.formula, options);
        double moment = 0.0;
        for (const IsotopePeak& peak : outcome.peaks) {
            moment += peak.probability * peak.massToCharge;
        }
        const double average = ReferenceAverageMass(c.counts);
        // Dividing by the covered probability gives the mean of the peaks shown, whose
        // probabilities need not add up to 1. The tolerance grows with the mass: about 0.000006 u
        // for the first formula, about 10 u for ten billion hydrogens.
        EXPECT_NEAR(moment / outcome.coveredProbability, average, 1e-9 * average) << c.formula;
        EXPECT_GE(outcome.coveredProbability, MaximumCoverage) << c.formula;
    }
}

TEST(IsotopePattern, ThresholdKeepsThePeaksDownToItsShareOfTheTallest) {
    // The lower threshold gives the full list, from which each higher threshold must select.
    const IsotopePatternOutcome all = Pattern("C254H377N65O75S6", Threshold(1e-10));
    for (const double threshold : {0.5, 0.01, 0.001}) {
        const IsotopePatternOutcome outcome = Pattern("C254H377N65O75S6", Threshold(threshold));
        const double cut = threshold * Tallest(all.peaks);
        std::vector<IsotopePeak> expected;
        std::copy_if(all.peaks.begin(), all.peaks.end(), std::back_inserter(expected),
                     [&](const IsotopePeak& peak) { return peak.probability >= cut; });
        // Must stop on a difference, since the loop below indexes both lists with the same number.
        ASSERT_EQ(outcome.peaks.size(), expected.size()) << threshold;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            // Exact equality: a threshold may only choose peaks and must not change the values of
            // those it keeps.
            EXPECT_EQ(outcome.peaks[i].massToCharge, expected[i].massToCharge);
            EXPECT_EQ(outcome.peaks[i].probability, expected[i].probability);
        }
    }
}

// The fewest peaks: dropping the least probable one shown would leave less than asked.
TEST(IsotopePattern, CoverageTakesTheFewestPeaks) {
    for (const double coverage : {0.5, 0.9, 0.9999, 0.99999999}) {
        for (const double resolvingPower : {0.0, 1e6}) {
            PatternOptions options;
            options.coverage = coverage;
            options.resolvingPower = resolvingPower;
            const IsotopePatternOutcome outcome = Pattern("C254H377N65O75S6", options);
            // Starts at 1, the highest a probability can be, so the first peak brings it down.
            double least = 1.0;
            for (const IsotopePeak& peak : outcome.peaks) {
                least = std::min(least, peak.probability);
            }
            EXPECT_GE(outcome.coveredProbability, coverage);
            // With peaks of 0.5, 0.3 and 0.15 and a coverage of 0.9, the sum 0.95 is enough and
            // 0.95 - 0.15 = 0.80 is not, so no peak could be left out.
            EXPECT_LT(outcome.coveredProbability - least, coverage);
            EXPECT_EQ(outcome.limit, PatternLimit::None);
        }
    }
}

// A request for few peaks computes less of the tail: its peaks are still the most probable
// ones of the whole pattern, to rounding (where the whole recurrence gives up on its tail
// and convolves instead, the last bits differ).
TEST(IsotopePattern, CoverageTakesItsPeaksFromTheWholePattern) {
    for (const char* formula : {"C6H4Br2", "C8H10N4O2", "C254H377N65O75S6", "SnCl2(H2O)2"}) {
        const IsotopePatternOutcome all = Pattern(formula, Threshold(MinimumRelativeThreshold));
        std::vector<IsotopePeak> byProbability = all.peaks;
        // The sort is stable and the peaks come in order of mass, so of two equally probable peaks
        // the lighter stays first, as the library chooses them.
        std::stable_sort(byProbability.begin(), byProbability.end(),
                         [](const IsotopePeak& a, const IsotopePeak& b) {
                             return a.probability > b.probability;
                         });
        for (const double coverage : {0.9, 0.9999, 0.999999}) {
            PatternOptions options;
            options.coverage = coverage;
            const IsotopePatternOutcome outcome = Pattern(formula, options);
            std::vector<IsotopePeak> expected;
            double sum = 0.0;
            // Takes peaks from the most probable down until the coverage is reached. The whole
            // pattern must add up to at least that much, or the index would run past its end.
            while (sum < coverage) {
                expected.push_back(byProbability[expected.size()]);
                sum += expected.back().probability;
            }
            // Back to order of mass, the order of the outcome's peaks, so that the two lists can
            // be compared index by index.
            std::sort(expected.begin(), expected.end(),
                      [](const IsotopePeak& a, const IsotopePeak& b) {
                          return a.massToCharge < b.massToCharge;
                      });
            ASSERT_EQ(outcome.peaks.size(), expected.size()) << formula << " " << coverage;
            for (std::size_t i = 0; i < expected.size(); ++i) {
                EXPECT_NEAR(outcome.peaks[i].massToCharge, expected[i].massToCharge, 1e-9);
                // The tolerance is relative to each peak, so the small ones are held to the same
                // number of digits as the tallest.
                EXPECT_NEAR(outcome.peaks[i].probability, expected[i].probability,
                            1e-11 * expected[i].probability)
                    << formula << " " << coverage;
            }
        }
    }
}

// CF0.5: half the molecules carry the fluorine atom, so each peak has a twin 19 u heavier,
// the tallest two exactly as probable; of two alike the lighter is taken first.
TEST(IsotopePattern, CoverageTieGoesToTheLighterPeak) {
    // Carbon is about 99% carbon-12, so the peaks at 12 and 31 have about 0.49 each and those at
    // 13 and 32 about 0.005 each. The first two reach about 0.989, enough for 0.9 but not for
    // 0.99, which takes 13 as the lighter of the second pair.
    const struct {
        double coverage;
        std::vector<double> nominalMasses;
    } cases[] = {{0.4, {12}}, {0.9, {12, 31}}, {0.99, {12, 13, 31}}, {1.0, {12, 13, 31, 32}}};
    for (const auto& c : cases) {
        PatternOptions options;
        options.coverage = c.coverage;
        const IsotopePatternOutcome outcome = Pattern("CF0.5", options);
        ASSERT_EQ(outcome.peaks.size(), c.nominalMasses.size()) << c.coverage;
        for (std::size_t i = 0; i < outcome.peaks.size(); ++i) {
            // The tolerance leaves room for the difference between real and nominal masses: the
            // heaviest peak lies near 32.002.
            EXPECT_NEAR(outcome.peaks[i].massToCharge, c.nominalMasses[i], 0.01) << c.coverage;
        }
    }
}

TEST(IsotopePattern, RequestsBeyondTheComputationSaySo) {
    PatternOptions everything;
    // A coverage of 1 is a valid request, but more than MaximumCoverage. The pattern is computed
    // up to the maximum and the limit says so, without a failure.
    everything.coverage = 1.0;
    const IsotopePatternOutcome covered = Pattern("C8H10N4O2", everything);
    EXPECT_EQ(covered.limit, PatternLimit::CoverageAboveMaximum);
    EXPECT_GE(covered.coveredProbability, MaximumCoverage);
    EXPECT_FALSE(PatternLimitNote(covered.limit).empty());

    // A threshold of 0 is likewise raised to the minimum, so it must give as many peaks as asking
    // for the minimum itself.
    const IsotopePatternOutcome below = Pattern("C8H10N4O2", Threshold(0.0));
    EXPECT_EQ(below.limit, PatternLimit::ThresholdBelowMinimum);
    EXPECT_EQ(below.peaks.size(),
              Pattern("C8H10N4O2", Threshold(MinimumRelativeThreshold)).peaks.size());
    EXPECT_FALSE(PatternLimitNote(below.limit).empty());
    EXPECT_TRUE(PatternLimitNote(PatternLimit::None).empty());
}

TEST(IsotopePattern, OptionsOutOfRangeAreRefused) {
    struct Case {
        double threshold;
        // Left empty where the row is about another option, so that no coverage is asked for.
        std::optional<double> coverage;
        double resolvingPower;
        const char* message;
    };
    // Not-a-number makes every ordered comparison false, so a check that only looks for values
    // below or above the range would let it through.
    const double nan = std::nan("");
    const double infinity = HUGE_VAL;
    // Each row puts one option out of range and keeps the others valid, so the message can only
    // come from that one.
    const Case cases[] = {
        {-0.1, {}, 0.0, "Reason: The threshold must be from 0 to 1!"},
        {1.5, {}, 0.0, "Reason: The threshold must be from 0 to 1!"},
        {nan, {}, 0.0, "Reason: The threshold must be from 0 to 1!"},
        {0.001, 0.0, 0.0, "Reason: The coverage must be above 0 and at most 1!"},
        {0.001, 1.01, 0.0, "Reason: The coverage must be above 0 and at most 1!"},
        {0.001, nan, 0.0, "Reason: The coverage must be above 0 and at most 1!"},
        {0.001, {}, -1.0, "Reason: The resolving power must be 0 or a positive number!"},
        {0.001, {}, infinity, "Reason: The resolving power must be 0 or a positive number!"},
        {0.001, {}, nan, "Reason: The resolving power must be 0 or a positive number!"},
    };
    for (const Case& c : cases) {
        PatternOptions options;
        options.relativeThreshold = c.threshold;
        options.coverage = c.coverage;
        options.resolvingPower = c.resolvingPower;
        // Called directly, because Pattern would record the expected refusal as a test failure.
        const IsotopePatternOutcome outcome =
            ComputeIsotopePattern(Composition("CH4"), nullptr, options);
        EXPECT_TRUE(outcome.failed);
        EXPECT_EQ(outcome.message, c.message);
    }
}

// Huge counts: a single isotope needs no width; a spread too wide to compute is refused
// before any work; 10^8 atoms of carbon spread by 1,029 u and are computed.
TEST(IsotopePattern, HugeCountsGiveAPatternOrAReason) {
    // Fluorine has one natural isotope, so even 10^12 atoms give a single peak.
    const IsotopePatternOutcome fluorine = Pattern("F1000000000000", {});
    ASSERT_EQ(fluorine.peaks.size(), 1u);
    // Doubles near 1.9e13 lie about 0.004 apart, so this tolerance in effect asks for the very
    // same double.
    EXPECT_NEAR(fluorine.peaks[0].massToCharge, 1e12 * MonoisotopicMass(9), 1e-3);

    // Beyond some 10^14 u a double no longer tells neighbouring peaks apart.
    for (const char* formula : {"Ho1000000000000000000PbH2O", "F1000000000000000000H"}) {
        // Holmium and fluorine have one natural isotope each, so these huge counts add mass but no
        // width, and the weight is the reason for the refusal.
        const IsotopePatternOutcome outcome =
            ComputeIsotopePattern(Composition(formula), nullptr, {});
        EXPECT_TRUE(outcome.failed) << formula;
        EXPECT_EQ(outcome.message, "Reason: Formula too heavy for an isotope pattern!") << formula;
    }

    // The nested groups multiply to 999^4, about 10^12 carbons. The 10^20 carbons also weigh far
    // more than 10^14 u, yet the reason given is the width, so the width has to be judged before
    // the weight.
    for (const char* formula : {"S1000000000000", "C99999999999999999999", "(((C999)999)999)999"}) {
        const IsotopePatternOutcome outcome =
            ComputeIsotopePattern(Composition(formula), nullptr, {});
        EXPECT_TRUE(outcome.failed) << formula;
        // Only the start is compared, since the message goes on with the computed deviation.
        EXPECT_TRUE(
            outcome.message.starts_with("Reason: Isotope pattern too wide (standard deviation "))
            << outcome.message;
    }

    // A normal curve falls to a thousandth of its height at sqrt(2 ln 1000) = 3.72 standard
    // deviations, which gives about 7656 peaks; the 20 allows for rounding at both ends.
    const IsotopePatternOutcome carbon = Pattern("C100000000", {});
    // Within 3.72 standard deviations of the mean: 2 x 3.72 x 1,029 nominal masses.
    EXPECT_NEAR(static_cast<double>(carbon.peaks.size()), 7650.0, 20.0);
}

// What a front end prints comes from these doubles: every build must give the same bits. The
// values are the native build's (GCC and Clang at -O2 and -O3, aarch64 and i686 under SSE2
// gave them too); the cross builds run this on their own processors.
TEST(IsotopePattern, SameBitsOnEveryBuild) {
    struct Case {
        const char* formula;
        double resolvingPower;
        // Null stands for the neutral molecule.
        const char* ion;
        // Index from 0 in order of mass, among the peaks that pass the 0.001 threshold below.
        // Another threshold could drop light peaks and shift it.
        std::size_t peak;
        double massToCharge;
        double probability;
    };
    // Hexadecimal floating-point literals give each double exactly, with no decimal rounding. The
    // first row is caffeine's second peak, at about 195.08 with a probability of about 0.093.
    const Case cases[] = {
        {"C8H10N4O2", 0.0, nullptr, 1, 0x1.862a6e5b17853p+7, 0x1.7b6476ad53f57p-4},
        {"C254H377N65O75S6", 0.0, nullptr, 4, 0x1.6659c1a374977p+12, 0x1.6b841e37ae517p-3},
        {"C2934H4615N781O897S39", 0.0, nullptr, 30, 0x1.0386fa8d56e56p+16, 0x1.1b282a22d351fp-5},
        {"C8H10N4O2", 1e5, nullptr, 2, 0x1.862adfb30749bp+7, 0x1.415bb317f136bp-4},
        {"C8H10N4O2", 0.0, "[M+2H]2+", 1, 0x1.8a31e2eff68fcp+6, 0x1.7c26dfb4335b3p-4},
        {"CuSO4.5H2O", 0.0, nullptr, 2, 0x1.65c7ad5a4681p+7, 0x1.4cf14f96b4f43p-3},
        {"C100000000", 0.0, nullptr, 3000, 0x1.1e5ba9f3a9d4bp+30, 0x1.2794c41f5558bp-12},
    };
    for (const Case& c : cases) {
        // An adduct name that is not found also gives an empty optional, so the neutral pattern
        // would be computed and the m/z comparison would fail.
        const std::optional<Adduct> ion =
            c.ion != nullptr ? FindAdduct(c.ion) : std::optional<Adduct>();
        const IsotopePatternOutcome outcome =
            Pattern(c.formula, Threshold(0.001, c.resolvingPower), ion ? &*ion : nullptr);
        // Guards the indexing below: a pattern with too few peaks ends the test here.
        ASSERT_GT(outcome.peaks.size(), c.peak) << c.formula;
        // Compared with no tolerance, so a change in the order of additions or in a rounding step
        // anywhere in the computation can fail this test even if the result is just as accurate.
        EXPECT_EQ(outcome.peaks[c.peak].massToCharge, c.massToCharge) << c.formula;
        EXPECT_EQ(outcome.peaks[c.peak].probability, c.probability) << c.formula;
    }
}

} // namespace
