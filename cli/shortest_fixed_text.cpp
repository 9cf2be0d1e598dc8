#include "cli/shortest_fixed_text.h"

#include "formula/decimal_digits.h"
#include "formula/uint128.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

// Writes the digits after the point, given as sixteen places (trailing zeros included), from
// `out` and returns the end, trailing zeros left off. Writes 16 bytes from `out`, or 8 when
// not `moreThanEightPlaces` (the last eight places are then zeros).
char* WriteFractionDigits(char* out, std::uint64_t sixteenPlaces, bool moreThanEightPlaces) {
    if constexpr (std::endian::native != std::endian::little) {
        // Where words are not stored lowest byte first: one digit at a time.
        const int written = moreThanEightPlaces ? 16 : 8;
        std::uint64_t digits = moreThanEightPlaces ? sixteenPlaces : sixteenPlaces / 100000000;
        for (int place = written; place > 0; --place) {
            out[place - 1] = static_cast<char>('0' + digits % 10);
            digits /= 10;
        }
        char* end = out + written;
        while (end[-1] == '0') {
            --end;
        }
        return end;
    }
    const std::uint64_t first =
        EightDigitsWord(static_cast<std::uint32_t>(sixteenPlaces / 100000000));
    const std::uint64_t second =
        EightDigitsWord(static_cast<std::uint32_t>(sixteenPlaces % 100000000));
    std::memcpy(out, &first, sizeof first);
    if (moreThanEightPlaces) {
        std::memcpy(out + 8, &second, sizeof second);
    }
    // The trailing zeros are the highest bytes equal to "0", of the last eight places and,
    // when those are all zeros, of the first eight too; the places are not all zeros. Worked
    // out without a branch, which the processor would mispredict: "| 1" spares the count of
    // leading zero bits its case of zero, which costs a branch where the processor has no
    // instruction for it, and makes eight zeros count as seven, hence the one added.
    constexpr std::uint64_t Zeros = 0x3030303030303030u;
    const std::uint64_t lastNonZeros = second ^ Zeros;
    const int lastAllZeros = lastNonZeros == 0 ? 1 : 0;
    const int trailingZeros = std::countl_zero(lastNonZeros | 1) / 8 +
                              lastAllZeros * (1 + std::countl_zero((first ^ Zeros) | 1) / 8);
    return out + 16 - trailingZeros;
}

} // namespace

// The texts that read back to a double are those inside its rounding interval: the values
// closer to it than to either neighbour. From 1 up to 2^53 a double has p <= 52 bits after
// the point and its neighbours are a whole last bit away on both sides (a power of two, the
// one exception, is a whole number), so the interval reaches half a last bit, 2^-(p + 1),
// each way. Its ends need no care: they have p + 1 decimals, more than any text below has.
// With K = floor(p log10 2) + 1 places the spacing 10^-K is less than the interval's width
// 2^-p, so the value rounded to K places is always inside. With K - 1 places the spacing is
// wider than the interval, which holds at most one such text: when it holds one, that text
// with its trailing zeros left off is the shortest (any shorter text is a text of K - 1
// places too); when it holds none, the shortest texts have all K places, and the closest of
// them is the value rounded to K places, a tie going to the even digit. Both are worked out
// exactly in 128 bits and the one that applies is chosen without a branch.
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
    const std::uint64_t fractionBits = mantissa & ((std::uint64_t{1} << pointBits) - 1);
    // A whole number is its own shortest text, which the caller writes its own way; any
    // other double is at least a whole last bit away from every whole number.
    if (fractionBits == 0) {
        return nullptr;
    }

    // 1233 / 4096 is just above log10(2) and exact enough for p up to 52.
    const int places = static_cast<int>((pointBits * 1233) >> 12) + 1;

    // The text of K - 1 places: the last one below the interval's upper end. It is inside
    // when the interval's lower end is below it, that is when what the upper end has beyond
    // it is less than the interval's width, both in units of 2^-(p + 1) x 10^-(K - 1).
    const std::uint64_t coarseScale = PowersOfTen[static_cast<std::size_t>(places - 1)];
    const UInt128 upperEnd = MultiplyWide(2 * fractionBits + 1, coarseScale);
    const unsigned halfBits = pointBits + 1;
    const std::uint64_t coarse = (upperEnd >> halfBits).low;
    const bool coarseInside =
        (upperEnd.low & ((std::uint64_t{1} << halfBits) - 1)) < 2 * coarseScale;

    // The value rounded to K places, a tie going to the even digit.
    const UInt128 scaled =
        MultiplyWide(fractionBits, PowersOfTen[static_cast<std::size_t>(places)]);
    std::uint64_t fine = (scaled >> pointBits).low;
    const std::uint64_t beyond = scaled.low & ((std::uint64_t{1} << pointBits) - 1);
    const std::uint64_t half = std::uint64_t{1} << (pointBits - 1);
    fine += static_cast<std::uint64_t>(beyond > half) |
            (static_cast<std::uint64_t>(beyond == half) & fine & 1);

    // Chosen by a mask, not a branch: which one applies changes from one weight to the next.
    // Scaled to sixteen places, its digits need no shifting into place.
    const std::uint64_t coarseMask = 0 - static_cast<std::uint64_t>(coarseInside);
    const int chosenPlaces = places - static_cast<int>(coarseInside);
    const std::uint64_t sixteenPlaces = ((coarse & coarseMask) | (fine & ~coarseMask)) *
                                        PowersOfTen[static_cast<std::size_t>(16 - chosenPlaces)];

    const std::uint64_t integerPart = mantissa >> pointBits;
    char* cursor = nullptr;
    if constexpr (std::endian::native == std::endian::little) {
        if (integerPart < PowersOfTen[8]) {
            // Nearly every weight: its integer digits stored as one word.
            cursor =
                WriteIntegerAndFraction(out, static_cast<std::uint32_t>(integerPart), 0, 0, '.');
        }
    }
    if (cursor == nullptr) {
        cursor = WriteFixedPoint(out, integerPart, 0, '.');
    }
    *cursor++ = '.';
    return WriteFractionDigits(cursor, sixteenPlaces, chosenPlaces > 8);
}
