#include "composition_outcome.h"
#include "formula/composition.h"
#include "formula/grammar.h"
#include "formula/usual_formula.h"
#include "random_formula.h"

#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <vector>

namespace {

// What follows a line in the command's buffers: its NUL, then the next lines' bytes. These
// would make a symbol, a count or a group of the formula's last characters if they were read
// as part of it.
constexpr std::string_view NextLineBytes = "e9.5)(H2Og7)(Uuq";

// `formula` as a line in a buffer: its NUL, then `after` over the read-ahead.
std::string InBuffer(const std::string& formula, std::string_view after = NextLineBytes) {
    std::string buffer = formula;
    buffer.push_back('\0');
    while (buffer.size() < formula.size() + UsualFormulaReadAhead) {
        buffer.append(after);
    }
    return buffer;
}

// WeighUsualFormula's weight for `formula`, read where the read-ahead holds `after`; nothing
// when it leaves the formula to the evaluator.
std::optional<double> QuickWeight(const std::string& formula,
                                  std::string_view after = NextLineBytes) {
    const std::string buffer = InBuffer(formula, after);
    double weight = -1.0;
    if (!WeighUsualFormula(buffer.data(), formula.size(), AtomicWeights, weight)) {
        return std::nullopt;
    }
    return weight;
}

struct Evaluated {
    double weight = 0.0;
    std::int32_t errorCode = 0;
};

Evaluated Evaluate(const std::string& formula) {
    Evaluated evaluated;
    CalculateWeight(std::string_view(formula), evaluated.weight, evaluated.errorCode);
    return evaluated;
}

// Whatever it accepts, the evaluator accepts too, with the same weight bit for bit.
void ExpectSameAsEvaluator(const std::string& formula, std::optional<double> quick) {
    ASSERT_TRUE(quick.has_value()) << formula;
    const Evaluated evaluated = Evaluate(formula);
    EXPECT_EQ(evaluated.errorCode, 0) << formula;
    EXPECT_EQ(std::bit_cast<std::uint64_t>(*quick), std::bit_cast<std::uint64_t>(evaluated.weight))
        << formula;
}

TEST(UsualFormula, WeighsAsTheEvaluatorDoes) {
    std::vector<std::string> fixed = {
        "H",        "H2O",  "C6H12O6", "(NH4)2SO4", "Ca(OH)2", "CuSO4.5H2O",
        "H0.5",     "Fe2.", "Na2.125", "()",        "(H)",     "((CH3)3C)2O",
        "C999H999", "Co",   "CO",      "K4Fe(CN)6", "Hg2Cl2",  "((((He))))3"};
    fixed.emplace_back(UsualFormulaMaxLength, 'H');
    for (const std::string& formula : fixed) {
        ExpectSameAsEvaluator(formula, QuickWeight(formula));
    }
    int accepted = 0;
    for (std::uint32_t seed = 1; seed <= 3000; ++seed) {
        RandomFormula generator(seed);
        std::string formula;
        generator.Level(formula, 0);
        if (const std::optional<double> quick = QuickWeight(formula)) {
            ExpectSameAsEvaluator(formula, quick);
            ++accepted;
        }
    }
    // The random formulas are mostly of the usual kind: the comparison is not an empty one.
    EXPECT_GT(accepted, 1500);
}

// Every erroneous formula, and every formula beyond the usual kind, is left to the evaluator.
TEST(UsualFormula, LeavesTheRestToTheEvaluator) {
    const std::vector<std::string> left = {
        "",     " H2O",   "H2O ",  "h2o",     "Xx",
        "J",    "Uuq",    "Hx",    "H2O)",    "(H2O",
        ")(",   "H)2(",   "(2H)",  "2H",      "H.5",
        "H2..", "H2.5.3", "H1234", "H0.1234", "H2O\x80",
        "Fe-2", "((H)",   "H(",    "H\tO",    std::string(UsualFormulaMaxLength + 1, 'H')};
    for (const std::string& formula : left) {
        EXPECT_FALSE(QuickWeight(formula).has_value()) << formula;
    }
}

std::uint64_t Bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

// The quick composition of what the quick reading accepts is CalculateComposition's, bit for
// bit; of what it leaves, none.
TEST(UsualFormula, ComposesAsTheEvaluatorDoes) {
    std::vector<std::string> formulas = {"C6H12O6", "(NH4)2SO4",   "CuSO4.5H2O", "H0",  "C2H0",
                                         "()",      "((CH3)3C)2O", "Fe2.",       "HHe", "h2o"};
    for (std::uint32_t seed = 1; seed <= 1000; ++seed) {
        RandomFormula generator(seed);
        generator.Level(formulas.emplace_back(), 0);
    }
    int composed = 0;
    for (const std::string& formula : formulas) {
        const std::string buffer = InBuffer(formula);
        double weight = -1.0;
        std::vector<ElementShare> quick{{1, "H", 1.0, 1.0, 1.0}};
        const bool accepted =
            CalculateUsualComposition(buffer.data(), formula.size(), AtomicWeights, weight, quick);
        EXPECT_EQ(accepted, QuickWeight(formula).has_value()) << formula;
        if (!accepted) {
            EXPECT_TRUE(quick.empty()) << formula;
            continue;
        }
        ++composed;
        const CompositionOutcome expected = Compose(formula);
        ASSERT_EQ(expected.errorCode, 0) << formula;
        EXPECT_EQ(Bits(weight), Bits(expected.weight)) << formula;
        ASSERT_EQ(quick.size(), expected.composition.size()) << formula;
        for (std::size_t i = 0; i < quick.size(); ++i) {
            const ElementShare& got = quick[i];
            const ElementShare& want = expected.composition[i];
            EXPECT_EQ(got.AtomicNumber, want.AtomicNumber) << formula;
            EXPECT_EQ(Bits(got.Count), Bits(want.Count)) << formula;
            EXPECT_EQ(Bits(got.Mass), Bits(want.Mass)) << formula;
            EXPECT_EQ(got.Fraction.has_value(), want.Fraction.has_value()) << formula;
            if (got.Fraction && want.Fraction) {
                EXPECT_EQ(Bits(*got.Fraction), Bits(*want.Fraction)) << formula;
            }
        }
    }
    EXPECT_GT(composed, 500);
}

// Nothing after the formula's end counts: the same weight whatever the next bytes hold, and
// a last capital letter is not read with a small one after the NUL.
TEST(UsualFormula, ReadsNothingPastTheEnd) {
    for (const std::string formula : {"H", "C6H12O6", "(OH)", "Ca(OH)2", "Fe2."}) {
        const std::optional<double> withNextLine = QuickWeight(formula);
        const std::optional<double> withZeros = QuickWeight(formula, std::string(8, '\0'));
        ASSERT_TRUE(withNextLine.has_value() && withZeros.has_value()) << formula;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(*withNextLine),
                  std::bit_cast<std::uint64_t>(*withZeros))
            << formula;
        ExpectSameAsEvaluator(formula, withNextLine);
    }
}

} // namespace
