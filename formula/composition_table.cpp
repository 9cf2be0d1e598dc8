#include "formula/composition_table.h"

#include "formula/weight_text.h"

#include <cmath>

namespace {

std::string CountText(double count, int decimals, char decimalSymbol) {
    const bool whole = std::isfinite(count) && count < 1e15 && count == std::floor(count);
    return FormatWeight(count, whole ? 0 : decimals, decimalSymbol);
}

} // namespace

std::vector<CompositionRow> CompositionTable(const std::vector<ElementShare>& composition,
                                             int decimals, char decimalSymbol) {
    std::vector<CompositionRow> rows;
    rows.reserve(composition.size());
    for (const ElementShare& share : composition) {
        rows.push_back({std::string(share.Symbol), CountText(share.Count, decimals, decimalSymbol),
                        FormatWeight(share.Mass, decimals, decimalSymbol),
                        share.Fraction
                            ? FormatWeight(*share.Fraction * 100.0, decimals, decimalSymbol)
                            : std::string()});
    }
    return rows;
}
