/*
 * Turns the count, mass and fraction of each element into text in the fixed buffers of
 * CompositionCells, which CompositionTable copies into strings row by row.
 */
#include "formula/composition_table.h"

#include "numbers/decimal_digits.h"

#include <cmath>

namespace {

// Writes `count` as the count cell shows it; returns the end.
char* WriteCount(char* out, double count, int decimals, char decimalSymbol) {
    // Minus infinity would pass the other two tests, hence isfinite; 4.5 fails against its floor,
    // 4, and keeps its decimals.
    const bool whole = std::isfinite(count) && count < 1e15 && count == std::floor(count);
    // Zero and negative whole counts go on to FormatWeightTo with 0 decimals, so the cast to
    // unsigned only meets values from 1 to below 10^15.
    if (whole && count >= 1.0) {
        // Nearly every count: its digits, which FormatWeightTo would work out the long way.
        return WriteWholeNumber(out, static_cast<std::uint64_t>(count));
    }
    return FormatWeightTo(out, count, whole ? 0 : decimals, decimalSymbol);
}

std::size_t Size(const char* first, const char* last) {
    return static_cast<std::size_t>(last - first);
}

} // namespace

void CompositionCells::Write(const ElementShare& share, int decimals, char decimalSymbol) {
    countSize_ = Size(count_, WriteCount(count_, share.Count, decimals, decimalSymbol));
    massSize_ = Size(mass_, FormatWeightTo(mass_, share.Mass, decimals, decimalSymbol));
    // A fraction of 0.25 is written as 25; without one, size 0 makes Percent() empty whatever
    // percent_ holds.
    percentSize_ = share.Fraction ? Size(percent_, FormatWeightTo(percent_, *share.Fraction * 100.0,
                                                                  decimals, decimalSymbol))
                                  : 0;
}

std::vector<CompositionRow> CompositionTable(const std::vector<ElementShare>& composition,
                                             int decimals, char decimalSymbol) {
    std::vector<CompositionRow> rows;
    rows.reserve(composition.size());
    for (const ElementShare& share : composition) {
        // The views point into this row's buffers, so the strings must be made before it goes.
        const CompositionCells cells(share, decimals, decimalSymbol);
        rows.push_back({std::string(share.Symbol), std::string(cells.Count()),
                        std::string(cells.Mass()), std::string(cells.Percent())});
    }
    return rows;
}
