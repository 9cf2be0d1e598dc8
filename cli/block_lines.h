// The lines of a block read whole, for a thread that evaluates them where they lie.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string_view>

// Splits [begin, end) into lines as LineReader does: a line ends at LF, a CR just before the
// LF is dropped too, and a last line without LF ends at `end`. A NUL is written after each
// line in place of its line end; at `end` for a last line without LF, so one byte there
// must be writable.
class BlockLines {
public:
    // The end of the line that starts at `start`, without its line end, as Next finds it.
    static const char* LineEnd(const char* start, const char* end) {
        const auto* lineFeed = static_cast<const char*>(
            std::memchr(start, '\n', static_cast<std::size_t>(end - start)));
        if (lineFeed == nullptr) {
            return end;
        }
        return lineFeed > start && lineFeed[-1] == '\r' ? lineFeed - 1 : lineFeed;
    }

    BlockLines(char* begin, char* end) : next_(begin), end_(end) {}

    std::optional<std::string_view> Next() {
        if (next_ == end_) {
            return std::nullopt;
        }
        char* const start = next_;
        char* const lineEnd = const_cast<char*>(LineEnd(start, end_));
        next_ = lineEnd == end_ ? end_ : lineEnd + (*lineEnd == '\r' ? 2 : 1);
        *lineEnd = '\0';
        return std::string_view(start, static_cast<std::size_t>(lineEnd - start));
    }

private:
    char* next_;
    char* end_;
};

// The first line of [begin, end), as BlockLines gives it but without writing a NUL.
inline std::string_view FirstLineIn(const char* begin, const char* end) {
    return {begin, static_cast<std::size_t>(BlockLines::LineEnd(begin, end) - begin)};
}

// The number of LF bytes in [begin, end), eight bytes at a time.
std::uint64_t CountLineFeeds(const char* begin, const char* end);
