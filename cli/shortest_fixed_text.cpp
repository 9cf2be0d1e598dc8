#include "cli/shortest_fixed_text.h"

#include "formula/decimal_digits.h"

#include <bit>
#include <cstdint>

namespace {

// A place after the point: its digit, and what is left of the value after it and how far the
// interval reaches, both in units of `one` whole unit of that place.
struct Place {
    unsigned digit;
    std::uint64_t rest;
    std::uint64_t reach;
};

// Whether the text can end at this place: cutting off the rest, or rounding it up, stays
// inside the interval.
bool CanEnd(const Place& place, std::uint64_t one) {
    return place.rest < place.reach || one - place.rest < place.reach;
}

// Writes the last digit: the closer of the cut text and the rounded-up one that are inside, a
// tie going to the even digit (when only the rounded-up one is inside, it is the closer).
// Never 10: the text would have ended a place sooner.
char* WriteLastDigit(char* out, const Place& place, std::uint64_t one) {
    const bool roundedUpInside = one - place.rest < place.reach;
    const bool upCloser = 2 * place.rest > one || (2 * place.rest == one && place.digit % 2 == 1);
    *out++ = static_cast<char>('0' + place.digit + (roundedUpInside && upCloser ? 1 : 0));
    return out;
}

} // namespace

// The texts that read back to a double are those inside its rounding interval: the values
// closer to it than to either neighbour. From 1 up to 2^53 a double has at most 52 bits after
// the point and its neighbours are a whole last bit away on both sides (a power of two, the
// one exception, is a whole number), so the interval reaches half a last bit each way. The
// interval's ends need no care: they have one more decimal than the double itself, which
// always reads back. Hence the digits after the point come place by place, multiplying by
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
    // Two places a step: each place waits for the multiplication of the one before, and one
    // multiplication by 100 in place of two by 10 halves that chain (the first place's digit
    // and rest come from a multiplication by 10 on the side). rest < 2^53 and reach < 2^53
    // while no place ends the text: nothing here reaches 2^60.
    for (;;) {
        const Place first{static_cast<unsigned>((rest * 10) >> scaleBits), (rest * 10) & (one - 1),
                          reach * 10};
        if (CanEnd(first, one)) {
            return WriteLastDigit(cursor, first, one);
        }
        *cursor++ = static_cast<char>('0' + first.digit);
        const std::uint64_t hundredfold = rest * 100;
        const Place second{static_cast<unsigned>(hundredfold >> scaleBits) - 10 * first.digit,
                           hundredfold & (one - 1), reach * 100};
        if (CanEnd(second, one)) {
            return WriteLastDigit(cursor, second, one);
        }
        *cursor++ = static_cast<char>('0' + second.digit);
        rest = second.rest;
        reach = second.reach;
    }
}
