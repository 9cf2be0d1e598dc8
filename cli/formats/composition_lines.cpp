#include "cli/formats/composition_lines.h"

#include "formula/composition_table.h"
#include "numbers/text_cursor.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace {

// The cells are short and their widths change from one formula to the next: a library call
// to fill or copy a few bytes costs more than the bytes. Blanks and texts up to 16 bytes are
// stored as whole words instead, which may write up to 16 bytes past a cell: the line after
// it, or the room to spare after the last line, takes them.
constexpr std::size_t WordBytes = 16;
constexpr std::size_t SpareRoom = 2 * WordBytes;
constexpr char Blanks[WordBytes + 1] = "                ";

// Writes `cell` right-aligned in `width` columns; returns the end. A cell's text sits at the
// start of a buffer of MaxWeightTextLength bytes, all of which may be read. Texts are ASCII
// but for the decimal symbol, which is one byte too: a byte is a column.
char* WriteRightAligned(char* out, std::string_view cell, std::size_t width) {
    static_assert(MaxWeightTextLength >= WordBytes);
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

// "\n  " and an element's symbol left-aligned in two columns, as the bytes of a word, lowest
// first, blanks after them.
std::uint64_t LineStartWord(std::string_view symbol) {
    // The last letter is read either way, so that the choice needs no branch (which the
    // processor would mispredict about every other row).
    const char last = symbol[symbol.size() - 1];
    const auto second = static_cast<unsigned char>(symbol.size() > 1 ? last : ' ');
    return 0x202020000020200Au | std::uint64_t{static_cast<unsigned char>(symbol[0])} << 24 |
           std::uint64_t{second} << 32;
}

// Writes two blanks and `cell` right-aligned in `width` columns (at most 14); returns the end.
// Both are stored as whole words, which may write up to 16 bytes past the end: the line after
// it, or the room to spare after the last line, takes them.
char* WriteShortCell(char* out, const ShortText& cell, std::size_t width) {
    std::memcpy(out, Blanks, WordBytes);
    char* const start = out + 2 + width - static_cast<std::size_t>(cell.length);
    std::memcpy(start, &cell.head, sizeof cell.head);
    std::memcpy(start + sizeof cell.head, &cell.rest, sizeof cell.rest);
    return out + 2 + width;
}

// WriteCompositionLines the short way, for a little-endian machine only; false, with nothing
// written, when some number is not short (ShortCells).
[[maybe_unused]] bool WriteShortCompositionLines(LineOutput& out,
                                                 const std::vector<ElementShare>& composition,
                                                 const WeightTextStyle& style) {
    // The texts of every row first, for the widths of the columns.
    std::array<ShortCells, MaxRows> rows;
    const std::size_t count = composition.size();
    if (count > MaxRows) {
        return false;
    }
    std::size_t symbolWidth = 0;
    int countWidth = 0;
    int massWidth = 0;
    int percentWidth = 0;
    for (std::size_t row = 0; row < count; ++row) {
        const ElementShare& share = composition[row];
        ShortCells& cells = rows[row];
        if (!MakeShortCells(share, style, cells)) {
            return false;
        }
        symbolWidth = std::max(symbolWidth, share.Symbol.size());
        countWidth = std::max(countWidth, cells.count.length);
        massWidth = std::max(massWidth, cells.mass.length);
        percentWidth = std::max(percentWidth, cells.percent.length);
    }
    const std::size_t lineLength = 3 + symbolWidth + 2 + static_cast<std::size_t>(countWidth) + 2 +
                                   static_cast<std::size_t>(massWidth) + 2 +
                                   static_cast<std::size_t>(percentWidth) + 2;
    char* cursor = out.Reserve(count * lineLength + SpareRoom);
    for (std::size_t row = 0; row < count; ++row) {
        const ShortCells& cells = rows[row];
        const std::uint64_t start = LineStartWord(composition[row].Symbol);
        std::memcpy(cursor, &start, sizeof start);
        cursor += 3 + symbolWidth;
        cursor = WriteShortCell(cursor, cells.count, static_cast<std::size_t>(countWidth));
        cursor = WriteShortCell(cursor, cells.mass, static_cast<std::size_t>(massWidth));
        cursor = WriteShortCell(cursor, cells.percent, static_cast<std::size_t>(percentWidth));
        cursor = WriteText(cursor, " %");
    }
    out.Commit(cursor);
    return true;
}

} // namespace

void WriteCompositionLines(LineOutput& out, const std::vector<ElementShare>& composition,
                           int decimals, char decimalSymbol) {
    if constexpr (std::endian::native == std::endian::little) {
        if (WriteShortCompositionLines(out, composition,
                                       WeightTextStyle(decimals, decimalSymbol))) {
            return;
        }
    }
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
