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

// The places after the point, and how many, of the shortest text of the fraction
// fractionBits / 2^pointBits (pointBits 1 to 62) of a double whose neighbours are a whole
// last bit, 2^-pointBits, away on both sides.
//
// The texts that read back to the double are those inside its rounding interval: the values
// closer to it than to either neighbour, half a last bit, 2^-(p + 1), each way. Its ends need
// no care: they have p + 1 decimals, more than any text below has. With K = floor(p log10 2)
// + 1 places the spacing 10^-K is less than the interval's width 2^-p, so the value rounded
// to K places is always inside. With K - 1 places the spacing is wider than the interval,
// which holds at most one such text: when it holds one, that text with its trailing zeros
// left off is the shortest (any shorter text is a text of K - 1 places too); when it holds
// none, the shortest texts have all K places, and the closest of them is the value rounded to
// K places, a tie going to the even digit. Both are worked out exactly in 128 bits and the one
// that applies is chosen without a branch.
struct ShortestPlaces {
    std::uint64_t digits;
    int places;
};

ShortestPlaces ShortestFractionPlaces(std::uint64_t fractionBits, unsigned pointBits) {
    // 1233 / 4096 is just below log10(2) and exact enough for p up to 62.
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

    // Chosen by a mask, not a branch: which one applies changes from one number to the next.
    const std::uint64_t coarseMask = 0 - static_cast<std::uint64_t>(coarseInside);
    return {(coarse & coarseMask) | (fine & ~coarseMask), places - static_cast<int>(coarseInside)};
}

// The shortest text of a fraction below 1: "0." and up to 19 places, of which the first three
// are written digit by digit and the rest as sixteen places. Returns nullptr, having written
// nothing that counts, for a text below 0.001: its exponent form may be shorter.
char* WriteFractionBelowOne(char* out, ShortestPlaces shortest) {
    const std::uint64_t nineteenPlaces =
        shortest.digits * PowersOfTen[static_cast<std::size_t>(19 - shortest.places)];
    const auto firstThree = static_cast<unsigned>(nineteenPlaces / PowersOfTen[16]);
    const std::uint64_t sixteenPlaces = nineteenPlaces % PowersOfTen[16];
    if (firstThree == 0) {
        return nullptr;
    }
    out[0] = '0';
    out[1] = '.';
    out[2] = static_cast<char>('0' + firstThree / 100);
    out[3] = static_cast<char>('0' + firstThree / 10 % 10);
    out[4] = static_cast<char>('0' + firstThree % 10);
    if (sixteenPlaces != 0) {
        return WriteFractionDigits(out + 5, sixteenPlaces, sixteenPlaces % PowersOfTen[8] != 0);
    }
    char* end = out + 5;
    while (end[-1] == '0') {
        --end;
    }
    return end;
}

} // namespace

// From 2^-10 up to 2^53 a double has p <= 62 bits after the point. Its neighbours are a
// whole last bit away on both sides, but for a power of two, whose lower neighbour is only
// half a last bit away: from 1 on it is a whole number, below 1 it is left to the caller.
char* WriteShortestFixedText(char* out, double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto biasedExponent = static_cast<int>(bits >> 52); // with the sign bit: 0 here
    constexpr int LowestExponent = 1023 - 10;                 // 2^-10 <= value
    constexpr int TwoToFiftyThree = 1075 + 1;                 // value < 2^53
    if (biasedExponent < LowestExponent || biasedExponent >= TwoToFiftyThree) {
        return nullptr;
    }
    constexpr std::uint64_t ImplicitBit = std::uint64_t{1} << 52;
    const std::uint64_t mantissa = (bits & (ImplicitBit - 1)) | ImplicitBit;
    const auto pointBits = static_cast<unsigned>(1075 - biasedExponent); // 0 to 62
    if (pointBits > 52) {
        // Below 1: the whole mantissa is the fraction.
        return mantissa == ImplicitBit
                   ? nullptr
                   : WriteFractionBelowOne(out, ShortestFractionPlaces(mantissa, pointBits));
    }
    const std::uint64_t fractionBits = mantissa & ((std::uint64_t{1} << pointBits) - 1);
    // A whole number is its own shortest text, which the caller writes its own way; any
    // other double is at least a whole last bit away from every whole number.
    if (fractionBits == 0) {
        return nullptr;
    }
    const ShortestPlaces shortest = ShortestFractionPlaces(fractionBits, pointBits);
    // Scaled to sixteen places (p <= 52 needs no more), its digits need no shifting into place.
    const std::uint64_t sixteenPlaces =
        shortest.digits * PowersOfTen[static_cast<std::size_t>(16 - shortest.places)];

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
    return WriteFractionDigits(cursor, sixteenPlaces, shortest.places > 8);
}
