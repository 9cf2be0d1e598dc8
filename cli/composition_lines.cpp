#include "cli/composition_lines.h"

#include "cli/text_cursor.h"
#include "formula/composition_table.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace {

// The cells are short and their widths change from one formula to the next: a library call
// to fill or copy a few bytes costs more than the bytes. Blanks and texts up to 16 bytes are
// stored as whole words instead, which may write up to 16 bytes past a cell: the line after
// it, or the room to spare after the last line, takes them.
constexpr std::size_t WordBytes = 16;
constexpr std::size_t SpareRoom = 2 * WordBytes;

// Writes `cell` right-aligned in `width` columns; returns the end. A cell's text sits at the
// start of a buffer of MaxWeightTextLength bytes, all of which may be read. Texts are ASCII
// but for the decimal symbol, which is one byte too: a byte is a column.
char* WriteRightAligned(char* out, std::string_view cell, std::size_t width) {
    static_assert(MaxWeightTextLength >= WordBytes);
    constexpr char Blanks[WordBytes + 1] = "                ";
    for (std::size_t filled = 0; filled < width; filled += WordBytes) {
        std::memcpy(out + filled, Blanks, WordBytes);
    }
    char* const start = out + (width - cell.size());
    if (cell.size() <= WordBytes) {
        std::memcpy(start, cell.data(), WordBytes);
    } else {
        std::memcpy(start, cell.data(), cell.size());
    }
    return out + width;
}

// Writes an element's symbol (one or two letters) left-aligned in `width` columns, 1 or 2;
// returns the end.
char* WriteSymbol(char* out, std::string_view symbol, std::size_t width) {
    out[0] = symbol[0];
    out[1] = symbol.size() > 1 ? symbol[1] : ' ';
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
    char* cursor = out.Reserve(count * lineLength + SpareRoom);
    for (std::size_t row = 0; row < count; ++row) {
        const CompositionCells& cells = rows[row];
        cursor = WriteText(cursor, "\n  ");
        cursor = WriteSymbol(cursor, composition[row].Symbol, widths[0]);
        cursor = WriteText(cursor, "  ");
        cursor = WriteRightAligned(cursor, cells.Count(), widths[1]);
        cursor = WriteText(cursor, "  ");
        cursor = WriteRightAligned(cursor, cells.Mass(), widths[2]);
        if (!cells.Percent().empty()) {
            cursor = WriteText(cursor, "  ");
            cursor = WriteRightAligned(cursor, cells.Percent(), widths[3]);
            cursor = WriteText(cursor, " %");
        }
    }
    out.Commit(cursor);
}
