#include "cli/block_lines.h"

std::uint64_t CountLineFeeds(const char* begin, const char* end) {
    constexpr std::uint64_t Ones = 0x0101010101010101;
    constexpr std::uint64_t Low7 = 0x7F7F7F7F7F7F7F7F;
    std::uint64_t count = 0;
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
