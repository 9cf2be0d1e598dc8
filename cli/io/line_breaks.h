// The line ends of a stretch of text, found a batch of lines ahead of their use.
#pragma once

#include <array>
#include <cstddef>

// Finds where lines end a batch at a time, and writes the NUL that ends each line of the
// batch in place of its line end (the LF, or the CR of a CR LF) right away. A NUL written just
// before its line is read would cost the reading dearly: the wide loads that read a line
// cannot take a byte from a store still under way, and wait until it has reached the cache.
class LineBreaks {
public:
    // A line found: its NUL, and where the next line starts.
    struct Line {
        char* end;
        char* next;
    };

    // Forgets the lines not taken, then finds the LFs in [from, end) for the line that starts
    // at `lineStart` (at or before `from`) and those after it, up to Capacity lines. Returns
    // where the search stopped: `end`, or just after the last LF found when the batch is full.
    char* Find(char* lineStart, char* from, char* end);

    // Whether the line that starts at `lineStart` and has its LF at `lineFeed` ends in CR LF,
    // whose CR is dropped too.
    static bool EndsInCrLf(const char* lineStart, const char* lineFeed) {
        return lineFeed > lineStart && lineFeed[-1] == '\r';
    }

    bool Empty() const { return taken_ == found_; }
    // The next line found; not to be called when Empty.
    Line Take() { return lines_[taken_++]; }

private:
    static constexpr std::size_t Capacity = 64;
    std::array<Line, Capacity> lines_{};
    std::size_t found_ = 0;
    std::size_t taken_ = 0;
};
