// Exact masses through the library's door: the monoisotopic and the nominal mass of formulas,
// against values from the literature and sums worked out in exact decimal arithmetic from the
// isotope table's source, and the reasons a formula has none.
#include "element_list.h"
#include "formula/adducts.h"
#include "formula/evaluation.h"
#include "formula/isotopes.h"
#include "random_formula.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace {

struct KnownMass {
    const char* formula;
    double monoisotopic;
    // Absolute tolerance in u: published values carry their own last digit.
    double tolerance;
    double nominal; // NaN where the formula has no nominal mass
};

const double NoNominal = std::nan("");

// Published monoisotopic masses (water, caffeine, glucose, insulin to the digits commonly
// given), and for the others the sums of the source's decimal masses, exact to 1e-11 u, which
// a double holds to about 1e-14 relative.
const KnownMass KnownMasses[] = {
    {"H2O", 18.010564684, 1e-9, 18},
    {"C8H10N4O2", 194.08037558, 1e-8, 194},
    {"C6H12O6", 180.06338810, 1e-8, 180},
    {"C254H377N65O75S6", 5729.6008710, 1e-6, 5727},
    {"Ca(OH)2", 73.96807016660, 1e-11, 74},
    {"(NH4)2SO4", 132.02047791938, 1e-11, 132},
    {"UO2(NO3)2", 394.01625336542, 1e-11, 394},
    {"  C6H5Cl", 112.00797784315, 1e-11, 112},
    {"CuSO4.5H2O", 184.889349366495, 1e-11, NoNominal},
};

TEST(ExactMass, KnownFormulas) {
    for (const KnownMass& known : KnownMasses) {
        SCOPED_TRACE(known.formula);
        const FormulaOutcome mono =
            EvaluateFormula(known.formula, {.mass = MassKind::Monoisotopic});
        ASSERT_FALSE(mono.failed) << mono.message;
        EXPECT_NEAR(mono.mass, known.monoisotopic, known.tolerance);
        const FormulaOutcome nominal = EvaluateFormula(known.formula, {.mass = MassKind::Nominal});
        if (std::isnan(known.nominal)) {
            EXPECT_TRUE(nominal.failed);
        } else {
            ASSERT_FALSE(nominal.failed) << nominal.message;
            EXPECT_EQ(nominal.mass, known.nominal);
        }
    }
}

// The m/z of caffeine's protonated ion as mass spectrometrists quote it.
TEST(ExactMass, CaffeineProtonated) {
    const FormulaOutcome caffeine = EvaluateFormula("C8H10N4O2", {.mass = MassKind::Monoisotopic});
    EXPECT_NEAR(AdductMassToCharge(*FindAdduct("[M+H]+"), caffeine.mass), 195.087652031, 1e-9);
}

// Every element once: its own monoisotopic mass, or the reason it has none, at its column.
TEST(ExactMass, EveryElement) {
    for (int z = 1; z <= 103; ++z) {
        const std::string formula = std::string("  ") + Elements[z - 1].symbol;
        SCOPED_TRACE(formula);
        const FormulaOutcome outcome = EvaluateFormula(formula, {.mass = MassKind::Monoisotopic});
        if (HasNaturalComposition(z)) {
            ASSERT_FALSE(outcome.failed) << outcome.message;
            EXPECT_EQ(outcome.mass, MonoisotopicMass(z));
            EXPECT_EQ(EvaluateFormula(formula, {.mass = MassKind::Nominal}).mass,
                      MonoisotopicMassNumber(z));
        } else {
            EXPECT_TRUE(outcome.failed);
            EXPECT_EQ(outcome.message, std::string("Reason: ") + Elements[z - 1].symbol +
                                           " has no natural isotopic composition, so no exact "
                                           "mass!");
            EXPECT_EQ(outcome.column, 3);
        }
    }
}

struct Problem {
    const char* formula;
    MassKind kind;
    const char* message;
    std::int64_t column;
};

// The first problem from the left, whichever it is; the evaluator's own errors come first.
const Problem Problems[] = {
    {"NaTcO4", MassKind::Monoisotopic,
     "Reason: Tc has no natural isotopic composition, so no exact mass!", 3},
    {"(H2O)2Pu", MassKind::Nominal,
     "Reason: Pu has no natural isotopic composition, so no exact mass!", 7},
    {"CuSO4.5H2O", MassKind::Nominal, "Reason: A nominal mass needs whole counts!", 5},
    {"(H2O)0.5Tc", MassKind::Nominal, "Reason: A nominal mass needs whole counts!", 6},
    {"Tc(H2O)0.5", MassKind::Nominal,
     "Reason: Tc has no natural isotopic composition, so no exact mass!", 1},
    {"h2oTc", MassKind::Monoisotopic, "Reason: Atomic number for  h not found!", 1},
    {"Tc(", MassKind::Monoisotopic, "Reason: ')' Expected!", 4},
    {"H\xC3\xA9Tc", MassKind::Nominal, "Reason: Atomic number for  \xC3\xA9 not found!", 2},
};

TEST(ExactMass, ProblemsWithTheirColumns) {
    for (const Problem& problem : Problems) {
        SCOPED_TRACE(problem.formula);
        const FormulaOutcome outcome = EvaluateFormula(problem.formula, {.mass = problem.kind});
        EXPECT_TRUE(outcome.failed);
        EXPECT_EQ(outcome.message, problem.message);
        EXPECT_EQ(outcome.column, problem.column);
        double mass = 0.0;
        EXPECT_FALSE(WeighFormula({problem.formula, false, 0}, problem.kind, mass));
    }
    // Whole counts written with a full stop are whole.
    EXPECT_EQ(EvaluateFormula("H2.0O1.", {.mass = MassKind::Nominal}).mass, 18.0);
}

// The quick way of a batch gives EvaluateFormula's masses, bit for bit, on random formulas
// with groups and decimal counts, for every kind of mass.
TEST(ExactMass, WeighFormulaAgreesWithEvaluateFormula) {
    RandomFormula generator(20261218);
    for (int round = 0; round < 3000; ++round) {
        std::string formula;
        generator.Level(formula, 0);
        std::string buffer = formula;
        buffer.append(QuickReadingSlack + 1, '\0');
        const FormulaText text(std::string_view(buffer.data(), formula.size()), false,
                               QuickReadingSlack);
        for (const MassKind kind : {MassKind::Average, MassKind::Monoisotopic, MassKind::Nominal}) {
            SCOPED_TRACE(formula);
            const FormulaOutcome outcome = EvaluateFormula(text, {.mass = kind});
            double mass = -1.0;
            if (WeighFormula(text, kind, mass)) {
                ASSERT_FALSE(outcome.failed);
                EXPECT_EQ(std::bit_cast<std::uint64_t>(mass),
                          std::bit_cast<std::uint64_t>(outcome.mass));
            } else {
                EXPECT_TRUE(outcome.failed || kind == MassKind::Nominal) << outcome.message;
            }
        }
    }
}

} // namespace
