#include "cli/io/line_breaks.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

char* LineBreaks::Find(char* lineStart, char* from, char* end) {
    found_ = 0;
    taken_ = 0;
    const auto add = [&](char* lineFeed) {
        char* const lineEnd = EndsInCrLf(lineStart, lineFeed) ? lineFeed - 1 : lineFeed;
        *lineEnd = '\0';
        lines_[found_++] = {lineEnd, lineFeed + 1};
        lineStart = lineFeed + 1;
    };
#if defined(__SSE2__)
    // The LFs of 64 bytes at a time, then of 16: a call of memchr for each short line costs
    // more than the line's search, and a loop over the LFs of fewer bytes ends at a place
    // the processor guesses wrong about once a line.
    const __m128i lineFeeds = _mm_set1_epi8('\n');
    const auto lineFeedBits = [&](const char* bytes) {
        return static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(
            _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes)), lineFeeds))));
    };
    // Takes the lines of the LFs marked in `bits`, bit i for from[i]; false once full.
    const auto addAll = [&](std::uint64_t bits) {
        for (; bits != 0; bits &= bits - 1) {
            add(from + std::countr_zero(bits));
            if (found_ == Capacity) {
                return false;
            }
        }
        return true;
    };
    for (; end - from >= 64; from += 64) {
        if (!addAll(lineFeedBits(from) | lineFeedBits(from + 16) << 16 |
                    lineFeedBits(from + 32) << 32 | lineFeedBits(from + 48) << 48)) {
            return lineStart;
        }
    }
    for (; end - from >= 16; from += 16) {
        if (!addAll(lineFeedBits(from))) {
            return lineStart;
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
