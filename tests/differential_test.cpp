// The evaluator (weight, message, position and composition) and the weight text against
// slow, plainly written references, over generated formulas (valid, mutated into errors,
// long enough for the backward reading) and over the
// weights at and around every kind of rounding boundary.
#include "composition_outcome.h"
#include "formula/grammar.h"
#include "formula/scanner.h"
#include "numbers/weight_text.h"
#include "random_formula.h"
#include "reference_evaluator.h"
#include "reference_weight_text.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace {

// Compares one formula; returns false (after reporting) on the first difference.
bool SameAsReference(const std::string& formula) {
    static ReferenceEvaluator reference;
    const ReferenceOutcome expected = reference.Evaluate(formula);
    double weight = 0.0;
    std::int32_t errorCode = -1;
    CalculateWeight(formula.c_str(), weight, errorCode);
    EXPECT_EQ(errorCode, expected.errorCode) << formula;
    EXPECT_EQ(ScanState.ErrorText, expected.errorText) << formula;
    EXPECT_EQ(ScanState.Position, expected.position) << formula;
    if (errorCode == 0 && expected.errorCode == 0) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(weight),
                  std::bit_cast<std::uint64_t>(expected.weight))
            << formula;
    }
    // The composition reads the same formula the same way.
    const CompositionOutcome composition = Compose(formula);
    EXPECT_EQ(composition.errorCode, expected.errorCode) << formula;
    EXPECT_EQ(ScanState.ErrorText, expected.errorText) << formula;
    EXPECT_EQ(ScanState.Position, expected.position) << formula;
    if (composition.errorCode == 0 && errorCode == 0) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(composition.weight),
                  std::bit_cast<std::uint64_t>(weight))
            << formula;
    }
    EXPECT_EQ(composition.composition.size(), expected.composition.size()) << formula;
    for (std::size_t i = 0;
         i < std::min(composition.composition.size(), expected.composition.size()); ++i) {
        const ElementShare& share = composition.composition[i];
        const ReferenceShare& want = expected.composition[i];
        EXPECT_EQ(share.Symbol, want.symbol) << formula;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(share.Count),
                  std::bit_cast<std::uint64_t>(want.count))
            << formula << " " << want.symbol;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(share.Mass), std::bit_cast<std::uint64_t>(want.mass))
            << formula << " " << want.symbol;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(share.Fraction.value_or(-1.0)),
                  std::bit_cast<std::uint64_t>(want.fraction.value_or(-1.0)))
            << formula << " " << want.symbol;
    }
    return !testing::Test::HasFailure();
}

// Bytes that mean something to the grammar, and some that do not.
constexpr const char* MutationPieces[] = {"H",
                                          "C",
                                          "O",
                                          "N",
                                          "Cl",
                                          "Fe",
                                          "A",
                                          "J",
                                          "Q",
                                          "U",
                                          "u",
                                          "o",
                                          "e",
                                          "x",
                                          "(",
                                          ")",
                                          "((",
                                          "))",
                                          "0",
                                          "1",
                                          "9",
                                          "12",
                                          ".",
                                          "..",
                                          " ",
                                          "\t",
                                          "[",
                                          "-",
                                          "+",
                                          "\xC3\xA9",
                                          "\xE2\x82\xAC",
                                          "\xE2",
                                          "\x80",
                                          "\xFF",
                                          "\xF0\x9F\x98\x80"};

std::string Mutate(std::string formula, std::mt19937& random) {
    const int edits = 1 + static_cast<int>(random() % 3);
    for (int edit = 0; edit < edits; ++edit) {
        const std::size_t at = formula.empty() ? 0 : random() % (formula.size() + 1);
        const std::string piece = MutationPieces[random() % std::size(MutationPieces)];
        switch (random() % 3) {
        case 0:
            formula.insert(at, piece);
            break;
        case 1:
            if (at < formula.size()) {
                formula.erase(at, 1 + random() % 2);
            }
            break;
        default:
            formula.replace(std::min(at, formula.size()), 1, piece);
            break;
        }
    }
    if (random() % 8 == 0) {
        formula.insert(0, random() % 3 + 1, ' ');
    }
    return formula;
}

TEST(Differential, GeneratedFormulasAndTheirMutations) {
    std::mt19937 random(7);
    for (std::uint32_t seed = 1; seed <= 4000; ++seed) {
        RandomFormula generator(seed);
        std::string formula;
        generator.Level(formula, 0);
        ASSERT_TRUE(SameAsReference(formula));
        for (int mutation = 0; mutation < 4; ++mutation) {
            ASSERT_TRUE(SameAsReference(Mutate(formula, random)));
        }
    }
}

// Formulas of more terms and groups than the forward scan sums on its way, so that they are
// summed by reading them backwards; and their mutations.
TEST(Differential, LongFormulasSummedBackwards) {
    std::mt19937 random(11);
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        std::string formula;
        for (std::uint32_t part = 0; part < 20 + seed % 40; ++part) {
            RandomFormula generator(seed * 1000 + part);
            generator.Level(formula, 0);
        }
        if (seed % 3 == 0) {
            formula = "(" + formula + ")" + std::to_string(seed);
        }
        ASSERT_TRUE(SameAsReference(formula));
        ASSERT_TRUE(SameAsReference(Mutate(formula, random)));
    }
}

// The string and the buffer writer build their texts in different ways; both must agree
// with the reference.
bool SameText(double weight, int decimals) {
    const std::string expected = reference::WeightText(weight, decimals);
    const std::string text = FormatWeight(weight, decimals, '.');
    char buffer[MaxWeightTextLength];
    const std::string written(buffer, FormatWeightTo(buffer, weight, decimals, '.'));
    EXPECT_EQ(text, expected) << std::hexfloat << weight << " at " << decimals;
    EXPECT_EQ(written, expected) << std::hexfloat << weight << " at " << decimals;
    return text == expected && written == expected;
}

// `weight` and its neighbours a few units in the last place away, at `decimals`.
bool SameTextNear(double weight, int decimals) {
    double below = weight;
    double above = weight;
    for (int step = 0; step < 3; ++step) {
        if (!SameText(below, decimals) || !SameText(above, decimals)) {
            return false;
        }
        below = std::nextafter(below, 0.0);
        above = std::nextafter(above, 1e300);
    }
    return true;
}

// The same at every number of decimals.
bool SameTextAround(double weight) {
    for (int decimals = 0; decimals <= 5; ++decimals) {
        if (!SameTextNear(weight, decimals)) {
            return false;
        }
    }
    return true;
}

// Every place where rounding changes: the doubles nearest to k + 1/2 units of the last place
// for 2 to 5 decimals, with integer parts of 0 to 16 digits (where the 15 significant digits
// take over), the exact binary halves, the powers of ten and two that bound the fast ways.
TEST(Differential, WeightTextAtEveryKindOfRoundingBoundary) {
    std::mt19937_64 random(3);
    for (int integerDigits = 0; integerDigits <= 16; ++integerDigits) {
        for (int decimals = 2; decimals <= 5; ++decimals) {
            for (int sample = 0; sample < 60; ++sample) {
                std::string text = integerDigits == 0 ? "0" : "";
                for (int digit = 0; digit < integerDigits; ++digit) {
                    text +=
                        static_cast<char>('0' + (digit == 0 ? 1 + random() % 9 : random() % 10));
                }
                text += '.';
                for (int digit = 0; digit < decimals - 1; ++digit) {
                    text += static_cast<char>('0' + random() % 10);
                }
                text += sample % 2 == 0 ? "45" : "95"; // half a unit after the last place
                ASSERT_TRUE(SameTextAround(std::strtod(text.c_str(), nullptr))) << text;
            }
        }
    }
    for (int power = -11; power <= 60; ++power) {
        ASSERT_TRUE(SameTextAround(std::ldexp(1.0, power)));
        ASSERT_TRUE(SameTextAround(std::ldexp(3.0, power - 1))); // an exact binary half
    }
    for (int power = 0; power <= 35; ++power) {
        ASSERT_TRUE(SameTextAround(std::pow(10.0, power)));
    }
    ASSERT_TRUE(SameTextAround(0.0));
    ASSERT_TRUE(SameTextAround(1e-7));
}

// A fraction that rounds up to a whole unit carries into the integer part, which may gain a
// digit; at every number of decimals, 0 and 1 too, and on both sides of 10^8.
TEST(Differential, WeightTextWhereTheFractionCarries) {
    for (const double integerPart : {0.0, 9.0, 99.0, 999.0, 9999.0, 99999.0, 999999.0, 9999999.0,
                                     99999998.0, 99999999.0, 999999999.0}) {
        for (int decimals = 0; decimals <= 5; ++decimals) {
            const double halfUnit = 0.5 / std::pow(10.0, decimals);
            ASSERT_TRUE(SameTextNear(integerPart + 1.0 - halfUnit, decimals));
        }
    }
}

// The short way's range, from 2^-11 up to below 2^26, at every number of decimals: doubles
// drawn evenly over their bits, and others a few units in the last place from halfway
// between two texts. Values whose digits at the decimals fill eight places and more take the
// two-word way, the others the one-word way.
TEST(Differential, WeightTextOfTheShortWaysRange) {
    std::mt19937_64 random(13);
    const auto smallest = std::bit_cast<std::uint64_t>(std::ldexp(1.0, -11));
    const auto largest = std::bit_cast<std::uint64_t>(std::ldexp(1.0, 26));
    std::uniform_real_distribution<double> exponent(-3.0, std::log10(std::ldexp(1.0, 26)));
    for (int sample = 0; sample < 12000; ++sample) {
        const int decimals = sample % 6;
        ASSERT_TRUE(
            SameText(std::bit_cast<double>(smallest + random() % (largest - smallest)), decimals));
        const double unit = std::pow(10.0, -decimals);
        const double halfway = (std::floor(std::pow(10.0, exponent(random)) / unit) + 0.5) * unit;
        ASSERT_TRUE(SameTextNear(halfway, decimals));
    }
}

// The weights of generated formulas, and doubles drawn evenly over their bits.
TEST(Differential, WeightTextOfFormulasAndRandomDoubles) {
    for (std::uint32_t seed = 1; seed <= 3000; ++seed) {
        RandomFormula generator(seed);
        std::string formula;
        const double weight = generator.Level(formula, 0);
        if (std::isfinite(weight) && weight < 1e36) {
            ASSERT_TRUE(SameTextAround(weight)) << formula;
        }
    }
    std::mt19937_64 random(5);
    const auto smallest = std::bit_cast<std::uint64_t>(1e-6);
    const auto largest = std::bit_cast<std::uint64_t>(1e20);
    for (int sample = 0; sample < 20000; ++sample) {
        const double weight = std::bit_cast<double>(smallest + random() % (largest - smallest));
        ASSERT_TRUE(SameText(weight, 2 + sample % 4));
    }
}

} // namespace
