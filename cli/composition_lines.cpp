#include "cli/composition_lines.h"

#include "cli/text_cursor.h"
#include "formula/composition_table.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace {

// Writes `text` padded with blanks to `width`, to the right or to the left; returns the
// end. Texts are ASCII but for the decimal symbol, which is one byte too: a byte is a column.
char* WritePadded(char* out, std::string_view text, std::size_t width, bool toRight) {
    const std::size_t padding = width - text.size();
    std::memset(out, ' ', width);
    std::memcpy(out + (toRight ? padding : 0), text.data(), text.size());
    return out + width;
}

// A formula names every element at most once.
constexpr std::size_t MaxRows = 103;

} // namespace

void WriteCompositionLines(LineOutput& out, const std::vector<ElementShare>& composition,
                           int decimals, char decimalSymbol) {
    // The texts of every row first, for the widths of the columns; kept in place, since this
    // runs for every formula.
    std::array<CompositionCells, MaxRows> rows;
    const std::size_t count = std::min(composition.size(), MaxRows);
    std::array<std::size_t, 4> widths{};
    for (std::size_t row = 0; row < count; ++row) {
        const ElementShare& share = composition[row];
        CompositionCells& cells = rows[row];
        cells.Write(share, decimals, decimalSymbol);
        widths[0] = std::max(widths[0], share.Symbol.size());
        widths[1] = std::max(widths[1], cells.Count().size());
        widths[2] = std::max(widths[2], cells.Mass().size());
        widths[3] = std::max(widths[3], cells.Percent().size());
    }
    // Every line at most this long: "\n  ", the cells with two blanks between, and " %".
    const std::size_t lineLength =
        3 + widths[0] + 2 + widths[1] + 2 + widths[2] + 2 + widths[3] + 2;
    char* cursor = out.Reserve(count * lineLength);
    for (std::size_t row = 0; row < count; ++row) {
        const CompositionCells& cells = rows[row];
        cursor = WriteText(cursor, "\n  ");
        cursor = WritePadded(cursor, composition[row].Symbol, widths[0], false);
        cursor = WriteText(cursor, "  ");
        cursor = WritePadded(cursor, cells.Count(), widths[1], true);
        cursor = WriteText(cursor, "  ");
        cursor = WritePadded(cursor, cells.Mass(), widths[2], true);
        if (!cells.Percent().empty()) {
            cursor = WriteText(cursor, "  ");
            cursor = WritePadded(cursor, cells.Percent(), widths[3], true);
            cursor = WriteText(cursor, " %");
        }
    }
    out.Commit(cursor);
}
