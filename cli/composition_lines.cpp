#include "cli/composition_lines.h"

#include "formula/composition_table.h"

#include <algorithm>
#include <array>

namespace {

// Texts are ASCII but for the decimal symbol, which is one byte too: a byte is a column.
void AppendPadded(std::string& out, const std::string& text, std::size_t width, bool toRight) {
    const std::size_t padding = width - text.size();
    if (toRight) {
        out.append(padding, ' ');
    }
    out.append(text);
    if (!toRight) {
        out.append(padding, ' ');
    }
}

} // namespace

void AppendCompositionLines(std::string& out, const std::vector<ElementShare>& composition,
                            int decimals, char decimalSymbol) {
    const std::vector<CompositionRow> rows = CompositionTable(composition, decimals, decimalSymbol);
    std::array<std::size_t, 4> widths{};
    for (const CompositionRow& row : rows) {
        const std::array<const std::string*, 4> cells{&row.Element, &row.Count, &row.Mass,
                                                      &row.Percent};
        for (std::size_t i = 0; i < cells.size(); ++i) {
            widths[i] = std::max(widths[i], cells[i]->size());
        }
    }
    for (const CompositionRow& row : rows) {
        out.append("\n  ");
        AppendPadded(out, row.Element, widths[0], false);
        out.append("  ");
        AppendPadded(out, row.Count, widths[1], true);
        out.append("  ");
        AppendPadded(out, row.Mass, widths[2], true);
        if (!row.Percent.empty()) {
            out.append("  ");
            AppendPadded(out, row.Percent, widths[3], true);
            out.append(" %");
        }
    }
}
