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

// WeighUsualFormula's weight for `formula`, read where the read-ahead holds `after`; nothing
// when it leaves the formula to the evaluator.
std::optional<double> QuickWeight(const std::string& formula,
                                  std::string_view after = NextLineBytes) {
    std::string buffer = formula;
    buffer.push_back('\0');
    while (buffer.size() < formula.size() + UsualFormulaReadAhead) {
        buffer.append(after);
    }
    double weight = -1.0;
    if (!WeighUsualFormula(buffer.data(), formula.size(), weight)) {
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
