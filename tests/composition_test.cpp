#include "case_name.h"
#include "composition_outcome.h"
#include "element_list.h"
#include "formula/composition.h"
#include "formula/composition_table.h"
#include "formula/error_column.h"
#include "formula/grammar.h"
#include "numbers/weight_text.h"
#include "random_formula.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

struct Atoms {
    const char* symbol;
    double count;
};

struct CompositionCase {
    const char* name;
    const char* formula;
    std::vector<Atoms> atoms;
};

void PrintTo(const CompositionCase& c, std::ostream* out) {
    *out << '"' << c.formula << '"';
}

// Hill order: C, then H, then the rest by symbol; without C, all by symbol. Counts multiply
// through every enclosing group.
const CompositionCase Cases[] = {
    {"Glucose", "C6H12O6", {{"C", 6}, {"H", 12}, {"O", 6}}},
    {"CarbonFirstThenHydrogenThenByName", "ClCH2Br", {{"C", 1}, {"H", 2}, {"Br", 1}, {"Cl", 1}}},
    {"WithoutCarbonHydrogenTakesItsPlace", "NaHCl2", {{"Cl", 2}, {"H", 1}, {"Na", 1}}},
    {"WithoutCarbonAllByName", "H2SO4", {{"H", 2}, {"O", 4}, {"S", 1}}},
    {"CobaltIsNotCarbon", "CoH2", {{"Co", 1}, {"H", 2}}},
    {"RepeatedElementAddsUp", "CH3COOH", {{"C", 2}, {"H", 4}, {"O", 2}}},
    {"GroupCountsMultiply", "Fe2(SO4)3", {{"Fe", 2}, {"O", 12}, {"S", 3}}},
    {"NestedGroupsWithDecimalCounts", "(H2(O1.5)2.5)0.5", {{"H", 1}, {"O", 1.875}}},
    {"Hydrate", "CuSO4.5H2O", {{"Cu", 1}, {"H", 2}, {"O", 5.5}, {"S", 1}}},
    {"CountOfZeroLeavesTheElementOut", "C0H2O", {{"H", 2}, {"O", 1}}},
    {"GroupCountOfZero", "(CH4)0Na", {{"Na", 1}}},
    {"NothingLeft", "H0(O)0", {}},
    {"Empty", "", {}},
    {"EmptyGroup", "()3", {}},
};

class CompositionTest : public testing::TestWithParam<CompositionCase> {};

TEST_P(CompositionTest, ListsEveryElementInHillOrder) {
    const auto [weight, errorCode, composition] = Compose(GetParam().formula);
    ASSERT_EQ(errorCode, 0);
    ASSERT_EQ(composition.size(), GetParam().atoms.size());
    double fractions = 0.0;
    for (std::size_t index = 0; index < composition.size(); ++index) {
        const ElementShare& share = composition[index];
        const Atoms& expected = GetParam().atoms[index];
        EXPECT_EQ(share.Symbol, expected.symbol);
        EXPECT_EQ(share.Count, expected.count) << share.Symbol;
        const Element& element = Elements[share.AtomicNumber - 1];
        EXPECT_EQ(share.Symbol, element.symbol);
        EXPECT_EQ(share.Mass, share.Count * element.weight) << share.Symbol;
        ASSERT_TRUE(share.Fraction.has_value());
        EXPECT_EQ(*share.Fraction, share.Mass / weight) << share.Symbol;
        fractions += *share.Fraction;
    }
    if (!composition.empty()) {
        EXPECT_NEAR(fractions, 1.0, 1e-12);
    }
}

INSTANTIATE_TEST_SUITE_P(Formulas, CompositionTest, testing::ValuesIn(Cases), CaseName());

TEST(Composition, EveryElementByItsSymbol) {
    for (std::size_t index = 0; index < std::size(Elements); ++index) {
        const std::vector<ElementShare> composition = Compose(Elements[index].symbol).composition;
        ASSERT_EQ(composition.size(), 1u) << Elements[index].symbol;
        EXPECT_EQ(composition[0].AtomicNumber, static_cast<int>(index) + 1);
        EXPECT_EQ(composition[0].Symbol, Elements[index].symbol);
        EXPECT_EQ(composition[0].Fraction, 1.0);
    }
}

// Every element at once, named from the last to the first: Hill order across the whole
// alphabet, with and without carbon.
TEST(Composition, EveryElementInOneFormula) {
    std::vector<std::string> symbols;
    for (const Element& element : Elements) {
        symbols.emplace_back(element.symbol);
    }
    // Named from the last element to the first; the second formula names carbon with no atoms.
    std::string formula;
    std::string withoutCarbon = "C0";
    for (auto symbol = symbols.rbegin(); symbol != symbols.rend(); ++symbol) {
        formula += *symbol;
        withoutCarbon += *symbol == "C" ? "" : *symbol;
    }
    std::vector<std::string> alphabetical = symbols;
    std::sort(alphabetical.begin(), alphabetical.end());

    const auto listed = [](const std::string& text) {
        std::vector<std::string> names;
        for (const ElementShare& share : Compose(text).composition) {
            names.emplace_back(share.Symbol);
        }
        return names;
    };
    std::vector<std::string> hill{"C", "H"};
    std::copy_if(alphabetical.begin(), alphabetical.end(), std::back_inserter(hill),
                 [](const std::string& symbol) { return symbol != "C" && symbol != "H"; });
    EXPECT_EQ(listed(formula), hill);
    std::erase(alphabetical, "C");
    EXPECT_EQ(listed(withoutCarbon), alphabetical);
}

// The table's count cell: a whole count's digits alone, as FormatWeight gives them without
// decimals, up to the largest it writes that way; any other count with the decimals.
TEST(CompositionTable, CountsAsFormatWeightWritesThem) {
    for (const double count : {1.0, 9.0, 10.0, 12.0, 99999999.0, 100000000.0, 123456789012345.0,
                               999999999999999.0, 1e15, 1e20, 4.5, 0.5, 1.875, 1e-7}) {
        const ElementShare share{1, "H", count, count, std::nullopt};
        for (const int decimals : {0, 2, 5}) {
            const CompositionCells cells(share, decimals, ',');
            const bool whole =
                count < 1e15 && count == static_cast<double>(static_cast<std::int64_t>(count));
            EXPECT_EQ(cells.Count(), FormatWeight(count, whole ? 0 : decimals, ','))
                << count << " at " << decimals;
            EXPECT_EQ(cells.Mass(), FormatWeight(count, decimals, ','));
            EXPECT_EQ(cells.Percent(), "");
        }
    }
}

// The composition's weight is CalculateWeight's, bit for bit, and the atoms of the elements
// add up to what the formula's terms hold.
TEST(Composition, RandomFormulasGiveTheWeightsBits) {
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        RandomFormula generator(seed);
        std::string text;
        const double expected = generator.Level(text, 0);
        const auto [weight, errorCode, composition] = Compose(text);
        ASSERT_EQ(errorCode, 0) << text;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(weight), std::bit_cast<std::uint64_t>(expected))
            << text;
        double masses = 0.0;
        for (const ElementShare& share : composition) {
            masses += share.Mass;
        }
        EXPECT_NEAR(masses, weight, weight * 1e-12) << text;
    }
}

// A formula of hostile size: the weight is CalculateWeight's and the last element of the
// composition has `atoms` atoms.
void CheckHugeFormula(const std::string& formula, std::size_t elements, double atoms) {
    const CompositionOutcome outcome = Compose(formula);
    double weight = 0.0;
    std::int32_t errorCode = -1;
    CalculateWeight(formula.c_str(), weight, errorCode);
    ASSERT_EQ(outcome.errorCode, 0);
    EXPECT_EQ(outcome.weight, weight);
    ASSERT_EQ(outcome.composition.size(), elements);
    EXPECT_EQ(outcome.composition.back().Count, atoms);
}

TEST(Composition, TenMillionTerms) {
    constexpr std::size_t terms = 10'000'000;
    CheckHugeFormula("C" + std::string(terms, 'H'), 2, static_cast<double>(terms));
}

TEST(Composition, TwoMillionNestedGroups) {
    constexpr std::size_t depth = 2'000'000;
    std::string formula;
    for (std::size_t i = 0; i < depth; ++i) {
        formula += "(H";
    }
    formula += std::string(depth, ')') + "2";
    CheckHugeFormula(formula, 1, 2.0 * depth);
}

// Every character before the column counts once, whatever its length in bytes.
TEST(ErrorColumn, CountsCharactersNotBytes) {
    EXPECT_EQ(CharacterColumn("H2O", 0), 1);
    EXPECT_EQ(CharacterColumn("H2O", 3), 4);
    EXPECT_EQ(CharacterColumn("\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80x", 9), 4);
    // Bytes that form no character count one each.
    EXPECT_EQ(CharacterColumn("\xE2\x82\xFF\x80x", 4), 5);
    EXPECT_EQ(CharacterColumn("\xC3\xA9", 99), 2);
}

TEST(ErrorColumn, EndsAtTheLinesFirstNul) {
    const std::string line("  H2O \0xyz", 10);
    double weight = 0.0;
    std::int32_t errorCode = -1;
    CalculateWeight(line.c_str(), weight, errorCode);
    ASSERT_EQ(errorCode, 1);
    EXPECT_EQ(ErrorColumn(line), 6);
}

} // namespace
