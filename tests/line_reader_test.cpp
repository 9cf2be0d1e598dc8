// LineReader against sources that deliver the input in pieces of every small size, as pipes
// do, with block sizes small enough to cut lines and CR LF pairs anywhere.
#include "cli/io/line_reader.h"

#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace std::string_literals;

namespace {

// A source that hands out `input` at most `piece` bytes per call, then reports the end, or
// a read error when `failAtEnd` is set.
LineReader::Source PiecewiseSource(const std::string& input, std::size_t piece,
                                   bool failAtEnd = false) {
    return [&input, piece, failAtEnd, position = std::size_t{0}](char* buffer,
                                                                 std::size_t size) mutable {
        const std::size_t count = std::min({size, piece, input.size() - position});
        if (count == 0) {
            return failAtEnd ? std::ptrdiff_t{-1} : std::ptrdiff_t{0};
        }
        std::memcpy(buffer, input.data() + position, count);
        position += count;
        return static_cast<std::ptrdiff_t>(count);
    };
}

std::vector<std::string> ReadAll(LineReader& reader) {
    std::vector<std::string> lines;
    while (const auto line = reader.NextLine()) {
        EXPECT_EQ(line->data()[line->size()], '\0') << "line not followed by a NUL";
        lines.emplace_back(*line);
    }
    return lines;
}

constexpr std::size_t BlockSizes[] = {1, 2, 3, 7, 4096};
constexpr std::size_t PieceSizes[] = {1, 2, 5, std::size_t{1} << 20};

struct SplitCase {
    const char* name;
    std::string input;
    std::vector<std::string> lines;
};

// Lines of every length up to 20, ending in LF and CR LF in turn: more lines than the reader
// finds in one search, with line ends at every place of a 16-byte word.
SplitCase ManyShortLines() {
    SplitCase many{"more lines than one search finds", "", {}};
    for (std::size_t i = 0; i < 300; ++i) {
        many.lines.emplace_back(i % 21, 'C');
        many.input += many.lines.back() + (i % 3 == 0 ? "\r\n" : "\n");
    }
    return many;
}

TEST(LineReaderTest, SplitsAtLfAndCrLfWhateverThePieces) {
    const std::string longLine(100'000, 'H');
    const std::vector<SplitCase> cases = {
        {"empty input has no line", "", {}},
        {"a lone LF is one empty line", "\n", {""}},
        {"last line without LF", "H2O\nFe", {"H2O", "Fe"}},
        {"final LF ends the last line", "H2O\n", {"H2O"}},
        {"empty lines count", "H2O\n\n\nFe\n", {"H2O", "", "", "Fe"}},
        {"CR LF", "H2O\r\nFe\r\n", {"H2O", "Fe"}},
        {"only one CR before LF is dropped", "H2O\r\r\n", {"H2O\r"}},
        {"CR without LF stays", "H2O\rFe\r", {"H2O\rFe\r"}},
        {"CR LF alone", "\r\n", {""}},
        {"NULs do not split lines", "H2\0x\nO\0\r\n\0"s, {"H2\0x"s, "O\0"s, "\0"s}},
        {"a line longer than any block", "Fe\n" + longLine + "\r\nO", {"Fe", longLine, "O"}},
        ManyShortLines(),
    };
    for (const SplitCase& row : cases) {
        for (const std::size_t blockSize : BlockSizes) {
            for (const std::size_t piece : PieceSizes) {
                SCOPED_TRACE(testing::Message()
                             << row.name << ", block " << blockSize << ", piece " << piece);
                LineReader reader(PiecewiseSource(row.input, piece), blockSize);
                EXPECT_EQ(ReadAll(reader), row.lines);
                EXPECT_FALSE(reader.ReadFailed());
                EXPECT_FALSE(reader.NextLine()) << "a line after the end";
            }
        }
    }
}

TEST(LineReaderTest, ReadErrorDropsTheUnfinishedLine) {
    const std::string input = "H2O\nFe\nNa";
    for (const std::size_t piece : PieceSizes) {
        SCOPED_TRACE(piece);
        LineReader reader(PiecewiseSource(input, piece, true), 4);
        EXPECT_EQ(ReadAll(reader), (std::vector<std::string>{"H2O", "Fe"}));
        EXPECT_TRUE(reader.ReadFailed());
    }
}

} // namespace

// A line may be read ReadableAfterLine bytes past its NUL, as the quick reading of formulas
// does: there the input goes on where it has been read, zeros where it has not. Under the
// address sanitizer, a byte out of bounds fails the test too.
TEST(LineReaderTest, LinesCanBeReadPastTheirEnd) {
    const std::string input = "H2O\nFe\n\n(NH4)2SO4\nCa(OH)2";
    for (const std::size_t blockSize : BlockSizes) {
        for (const std::size_t piece : PieceSizes) {
            LineReader reader(PiecewiseSource(input, piece), blockSize);
            std::size_t nulAt = 0; // where the line's NUL stands in the input
            while (const auto line = reader.NextLine()) {
                nulAt += line->size();
                for (std::size_t k = 1; k <= LineReader::ReadableAfterLine; ++k) {
                    const char seen = line->data()[line->size() + k];
                    const char expected = nulAt + k < input.size() ? input[nulAt + k] : '\0';
                    EXPECT_TRUE(seen == expected || seen == '\0')
                        << "block " << blockSize << ", piece " << piece << ", " << k
                        << " bytes after \"" << *line << "\"";
                }
                ++nulAt;
            }
        }
    }
}
