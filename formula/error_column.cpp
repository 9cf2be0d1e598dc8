/*
 * Counts columns by stepping over whole characters up to a byte offset; for errors, that offset is
 * the skipped leading blanks plus the scan position the last evaluation left in ScanState.
 */
#include "formula/error_column.h"

#include "formula/scanner.h"

#include <algorithm>

std::int64_t CharacterColumn(std::string_view text, std::size_t byteIndex) {
    byteIndex = std::min(byteIndex, text.size());
    std::int64_t column = 1;
    for (std::size_t index = 0; index < byteIndex; index += CharacterLength(text.substr(index))) {
        ++column;
    }
    return column;
}

std::int64_t ErrorColumn(std::string_view line) {
    line = line.substr(0, line.find('\0'));
    // The evaluation counts its positions from the first character after the leading blanks.
    const std::size_t blanks = std::min(line.find_first_not_of(' '), line.size());
    // An evaluation resets Position to 0, so the floor of 1 keeps the offset below from wrapping
    // around.
    const std::int64_t position = std::max<std::int64_t>(ScanState.Position, 1);
    return CharacterColumn(line, blanks + static_cast<std::size_t>(position - 1));
}
