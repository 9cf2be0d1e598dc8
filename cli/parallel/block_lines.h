// The lines of a block read whole, for a thread that evaluates them where they lie.
#pragma once

#include "cli/io/line_breaks.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

// Splits [begin, end) into lines as LineReader does: a line ends at LF, a CR just before the
// LF is dropped too, and a last line without LF ends at `end`. A NUL is written after each
// line in place of its line end, a batch of lines ahead (LineBreaks); at `end` for a last
// line without LF, so one byte there must be writable.
class BlockLines {
public:
    // The end of the line that starts at `start`, without its line end, as Next finds it.
    static const char* LineEnd(const char* start, const char* end) {
        const auto* lineFeed = static_cast<const char*>(
            std::memchr(start, '\n', static_cast<std::size_t>(end - start)));
        if (lineFeed == nullptr) {
            return end;
        }
        return LineBreaks::EndsInCrLf(start, lineFeed) ? lineFeed - 1 : lineFeed;
    }

    BlockLines(char* begin, char* end) : next_(begin), searched_(begin), end_(end) {}

    std::optional<std::string_view> Next() {
        if (lineBreaks_.Empty()) {
            if (next_ == end_) {
                return std::nullopt;
            }
            searched_ = lineBreaks_.Find(next_, searched_, end_);
            if (lineBreaks_.Empty()) {
                // The last line, without LF.
                char* const start = next_;
                *end_ = '\0';
                next_ = end_;
                return std::string_view(start, static_cast<std::size_t>(end_ - start));
            }
        }
        char* const start = next_;
        const LineBreaks::Line line = lineBreaks_.Take();
        next_ = line.next;
        return std::string_view(start, static_cast<std::size_t>(line.end - start));
    }

private:
    char* next_;
    // The bytes from next_ up to here hold no LF but those of the lines in lineBreaks_.
    char* searched_;
    char* end_;
    LineBreaks lineBreaks_;
};

// The first line of [begin, end), as BlockLines gives it but without writing a NUL.
inline std::string_view FirstLineIn(const char* begin, const char* end) {
    return {begin, static_cast<std::size_t>(BlockLines::LineEnd(begin, end) - begin)};
}

// The number of LF bytes in [begin, end), eight bytes at a time.
std::uint64_t CountLineFeeds(const char* begin, const char* end);
