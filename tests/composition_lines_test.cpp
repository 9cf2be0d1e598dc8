// The plain format's composition lines: the columns as the table's texts laid out one by one,
// whichever way the writer takes (the short way for usual numbers, the general one else).
#include "cli/formats/composition_lines.h"
#include "cli/io/line_output.h"
#include "composition_outcome.h"
#include "formula/composition_table.h"
#include "random_formula.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

// The lines by their description, from CompositionTable's strings.
std::string ExpectedLines(const std::vector<ElementShare>& composition, int decimals,
                          char decimalSymbol) {
    const std::vector<CompositionRow> rows = CompositionTable(composition, decimals, decimalSymbol);
    std::array<std::size_t, 4> widths{};
    for (const CompositionRow& row : rows) {
        widths[0] = std::max(widths[0], row.Element.size());
        widths[1] = std::max(widths[1], row.Count.size());
        widths[2] = std::max(widths[2], row.Mass.size());
        widths[3] = std::max(widths[3], row.Percent.size());
    }
    const auto padded = [](const std::string& text, std::size_t width) {
        return std::string(width - text.size(), ' ') + text;
    };
    std::string lines;
    for (const CompositionRow& row : rows) {
        lines += "\n  " + row.Element + std::string(widths[0] - row.Element.size(), ' ');
        lines += "  " + padded(row.Count, widths[1]) + "  " + padded(row.Mass, widths[2]);
        if (!row.Percent.empty()) {
            lines += "  " + padded(row.Percent, widths[3]) + " %";
        }
    }
    return lines;
}

std::string WrittenLines(const std::vector<ElementShare>& composition, int decimals,
                         char decimalSymbol) {
    LineOutput out{LineOutput::InMemory{}};
    out.Append("w"); // the weight before
    WriteCompositionLines(out, composition, decimals, decimalSymbol);
    return std::string(out.Text().substr(1));
}

void ExpectLinesAsDescribed(const std::vector<ElementShare>& composition, const std::string& name) {
    for (int decimals = 2; decimals <= 5; ++decimals) {
        for (const char decimalSymbol : {'.', ','}) {
            ASSERT_EQ(WrittenLines(composition, decimals, decimalSymbol),
                      ExpectedLines(composition, decimals, decimalSymbol))
                << name << " at " << decimals << " with " << decimalSymbol;
        }
    }
}

TEST(CompositionLines, RandomFormulasAsDescribed) {
    for (std::uint32_t seed = 1; seed <= 1500; ++seed) {
        RandomFormula generator(seed);
        std::string formula;
        generator.Level(formula, 0);
        ExpectLinesAsDescribed(Compose(formula).composition, formula);
    }
}

// Rows that the short way cannot take (with every other row of their formula), next to
// usual ones: counts too large or not whole, masses tiny or huge, no percentage (a weight
// of 0), widths up to the longest texts.
TEST(CompositionLines, UnusualNumbersAsDescribed) {
    const ElementShare usual{6, "C", 6.0, 72.066, 0.4};
    const std::vector<ElementShare> unusual = {
        {1, "H", 1e9, 1.00794e9, 0.5},        {1, "H", 4.5, 4.5357, 0.999999},
        {1, "H", 0.25, 1e-5, 1e-7},           {26, "Fe", 67108864.0, 3.7476e9, 0.99},
        {26, "Fe", 123456.0, 6894500.5, 1.0}, {92, "U", 99999999.0, 99999999.995, 0.0},
        {1, "H", 1.0, 1.00794, std::nullopt}, {1, "H", 1e300, 1e300, 1.0},
    };
    ExpectLinesAsDescribed({usual}, "usual alone");
    for (const ElementShare& share : unusual) {
        ExpectLinesAsDescribed({usual, share}, std::string(share.Symbol));
        ExpectLinesAsDescribed({share}, std::string(share.Symbol));
    }
}

// Elements with random counts drawn over several orders of magnitude: the widths of the
// columns vary from row to row, and texts with four and more integer digits come out of both
// ways of writing a number.
TEST(CompositionLines, RandomCountsAsDescribed) {
    std::mt19937_64 random(17);
    std::uniform_real_distribution<double> exponent(-4.0, 8.0);
    const ElementShare symbols[] = {{6, "C", 0, 0, 0}, {1, "H", 0, 0, 0}, {26, "Fe", 0, 0, 0}};
    for (int sample = 0; sample < 3000; ++sample) {
        std::vector<ElementShare> composition;
        double weight = 0.0;
        for (const ElementShare& symbol : symbols) {
            double count = std::pow(10.0, exponent(random));
            if (sample % 2 == 0) {
                count = std::max(1.0, std::floor(count));
            }
            composition.push_back({symbol.AtomicNumber, symbol.Symbol, count, count * 12.011, 0});
            weight += count * 12.011;
        }
        for (ElementShare& share : composition) {
            share.Fraction = share.Mass / weight;
        }
        ExpectLinesAsDescribed(composition, "sample " + std::to_string(sample));
    }
}

} // namespace
