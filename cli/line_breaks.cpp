/*
 * Cuts a buffer into NUL-terminated lines in place, recording where each line ends and the next
 * one starts, up to Capacity lines a call.
 */
#include "cli/line_breaks.h"

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Returns the start of the next line when the table is full, but `end` once the bytes run out,
// even if an unfinished line stands before it.
char* LineBreaks::Find(char* lineStart, char* from, char* end) {
    found_ = 0;
    taken_ = 0;
    const auto add = [&](char* lineFeed) {
        char* const lineEnd =
            lineFeed > lineStart && lineFeed[-1] == '\r' ? lineFeed - 1 : lineFeed;
        *lineEnd = '\0';
        lines_[found_++] = {lineEnd, lineFeed + 1};
        lineStart = lineFeed + 1;
    };
#if defined(__SSE2__)
    // Sixteen bytes at a time: a call of memchr for each short line costs more than the line's
    // search.
    const __m128i lineFeeds = _mm_set1_epi8('\n');
    for (; end - from >= 16; from += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        // Each set bit is a line feed; clearing the lowest one each round takes them in text
        // order.
        for (auto bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, lineFeeds)));
             bits != 0; bits &= bits - 1) {
            add(from + std::countr_zero(bits));
            if (found_ == Capacity) {
                return lineStart;
            }
        }
    }
#endif
    while (found_ < Capacity) {
        auto* const lineFeed =
            static_cast<char*>(std::memchr(from, '\n', static_cast<std::size_t>(end - from)));
        if (lineFeed == nullptr) {
            return end;
        }
        add(lineFeed);
        from = lineFeed + 1;
    }
    return lineStart;
}
