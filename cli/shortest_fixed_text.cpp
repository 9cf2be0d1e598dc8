#include "cli/shortest_fixed_text.h"

#include "formula/decimal_digits.h"

#include <bit>
#include <cstdint>

// The texts that read back to a double are those inside its rounding interval: the values
// closer to it than to either neighbour. From 1 up to 2^53 a double has at most 52 bits after
// the point and its neighbours are a whole last bit away on both sides (a power of two, the
// one exception, is a whole number), so the interval reaches half a last bit each way. The
// interval's ends need no care: they have one more decimal than the double itself, which
// always reads back. Hence the digits after the point come one at a time by multiplying by
// 10 in 64 bits, the reach grows with them, and the first place at which cutting off the
// rest, or rounding it up, stays inside the interval gives the shortest text (Steele and
// White's free-format digit generation).
char* WriteShortestFixedText(char* out, double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto biasedExponent = static_cast<int>(bits >> 52); // with the sign bit: 0 here
    constexpr int OneExponent = 1023;                         // 1 <= value
    constexpr int TwoToFiftyThree = 1075 + 1;                 // value < 2^53
    if (biasedExponent < OneExponent || biasedExponent >= TwoToFiftyThree) {
        return nullptr;
    }
    const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | std::uint64_t{1} << 52;
    const auto pointBits = static_cast<unsigned>(1075 - biasedExponent); // 0 to 52

    // In units of half the last mantissa bit: the value's fraction, and the interval's reach.
    const unsigned scaleBits = pointBits + 1;
    const std::uint64_t one = std::uint64_t{1} << scaleBits;
    std::uint64_t rest = (mantissa << 1) & (one - 1);
    // A whole number is its own shortest text, which the caller writes its own way; any
    // other double is at least a whole last bit away from every whole number.
    if (rest == 0) {
        return nullptr;
    }
    std::uint64_t reach = 1;

    char* cursor = WriteFixedPoint(out, mantissa >> pointBits, 0, '.');
    *cursor++ = '.';
    // rest < 2^53 and reach < 2^53 while no place ends the text: nothing here reaches 2^57.
    for (;;) {
        rest *= 10;
        reach *= 10;
        auto digit = static_cast<unsigned>(rest >> scaleBits);
        rest &= one - 1;
        const bool cutInside = rest < reach;
        const bool roundedUpInside = one - rest < reach;
        if (cutInside || roundedUpInside) {
            // The closer of the two, a tie going to the even digit; when only the rounded-up
            // one is inside, it is the closer. Never 10: the text would have ended a place
            // sooner.
            const bool upCloser = 2 * rest > one || (2 * rest == one && digit % 2 == 1);
            digit += roundedUpInside && upCloser ? 1 : 0;
            *cursor++ = static_cast<char>('0' + digit);
            return cursor;
        }
        *cursor++ = static_cast<char>('0' + digit);
    }
}
