#include "cli/parallel/block_lines.h"

#include <algorithm>
#include <cstddef>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

std::uint64_t CountLineFeeds(const char* begin, const char* end) {
    std::uint64_t count = 0;
#if defined(__SSE2__)
    // Sixteen bytes at a time, each byte of `counts` counting the LFs at its place in up to
    // 255 blocks before they are summed.
    const __m128i lineFeeds = _mm_set1_epi8('\n');
    while (end - begin >= 16) {
        const std::ptrdiff_t blocks = std::min<std::ptrdiff_t>((end - begin) / 16, 255);
        __m128i counts = _mm_setzero_si128();
        for (const char* const stop = begin + 16 * blocks; begin != stop; begin += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(begin));
            counts = _mm_sub_epi8(counts, _mm_cmpeq_epi8(bytes, lineFeeds));
        }
        const __m128i sums = _mm_sad_epu8(counts, _mm_setzero_si128());
        count += static_cast<std::uint32_t>(_mm_cvtsi128_si32(sums)) +
                 static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_unpackhi_epi64(sums, sums)));
    }
#endif
    constexpr std::uint64_t Ones = 0x0101010101010101;
    constexpr std::uint64_t Low7 = 0x7F7F7F7F7F7F7F7F;
    for (; end - begin >= 8; begin += 8) {
        std::uint64_t word = 0;
        std::memcpy(&word, begin, sizeof word);
        word ^= Ones * '\n';
        // The top bit of each byte that was a LF (now 0), exactly: no carry crosses bytes.
        const std::uint64_t zeroBytes = ~(((word & Low7) + Low7) | word | Low7);
        count += ((zeroBytes >> 7) * Ones) >> 56;
    }
    for (; begin != end; ++begin) {
        count += *begin == '\n' ? 1 : 0;
    }
    return count;
}
