#include "numbers/usual_round_trip_text.h"

#include "numbers/decimal_digits.h"
#include "numbers/digit_blocks.h"
#include "numbers/uint128.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace {

// Writes sixteen places (below 10^16) of which the last eight are not all zeros, trailing
// zeros left off; returns the end. Writes 16 bytes.
char* WriteSixteenPlacesTrimmed(char* out, std::uint64_t places) {
    return WriteSixteenDigitsTrimmed(out, static_cast<std::uint32_t>(places / PowersOfTen[8]),
                                     static_cast<std::uint32_t>(places % PowersOfTen[8]));
}

// The places after the point, and how many, of the shortest text of a fraction of a double
// with p = `pointBits` bits after the point (1 to 62), whose neighbours are a whole last bit,
// 2^-p, away on both sides. The fraction is given as `fraction` / 2^64: its bits moved up to
// the top of the word, so that the point of every product below lies between its two words
// and no shift depends on p, but for the one that makes the interval's width.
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

// The interval's upper end, fraction + 2^-(p + 1), also as a fraction of 2^64: below 1, as
// the double is a whole last bit below the next whole number.
std::uint64_t UpperEnd(std::uint64_t fraction, unsigned pointBits) {
    return fraction + (std::uint64_t{1} << (63 - pointBits));
}

// The text of `scale` places (10^places) below the interval's upper end, and whether it is
// inside: whether what the upper end has beyond it, in units of 2^-64 x 10^-places, is less
// than the interval's width, 2^-p.
struct TextBelowUpperEnd {
    std::uint64_t digits;
    bool inside;
};

TextBelowUpperEnd TextBelow(std::uint64_t upperEnd, std::uint64_t scale, unsigned pointBits) {
    const UInt128 scaled = MultiplyWide(upperEnd, scale);
    // scale < 2^p, so the width fits in a word.
    return {scaled.high, scaled.low < scale << (64 - pointBits)};
}

ShortestPlaces ShortestFractionPlaces(std::uint64_t fraction, unsigned pointBits) {
    // 1233 / 4096 is just below log10(2) and exact enough for p up to 62.
    const int places = static_cast<int>((pointBits * 1233) >> 12) + 1;
    const TextBelowUpperEnd coarse =
        TextBelow(UpperEnd(fraction, pointBits), PowersOfTen[static_cast<std::size_t>(places - 1)],
                  pointBits);

    // The value rounded to K places, a tie going to the even digit.
    const UInt128 scaled = MultiplyWide(fraction, PowersOfTen[static_cast<std::size_t>(places)]);
    constexpr std::uint64_t Half = std::uint64_t{1} << 63;
    const std::uint64_t fine =
        scaled.high + (static_cast<std::uint64_t>(scaled.low > Half) |
                       (static_cast<std::uint64_t>(scaled.low == Half) & scaled.high & 1));

    // Chosen by a mask, not a branch: which one applies changes from one number to the next.
    const std::uint64_t coarseMask = 0 - static_cast<std::uint64_t>(coarse.inside);
    return {(coarse.digits & coarseMask) | (fine & ~coarseMask),
            places - static_cast<int>(coarse.inside)};
}

// From p = 27 bits after the point on, the rounding interval, 2^-p wide, is narrower than
// 10^-8, so it holds at most one text of eight places; when it holds one, that text with its
// trailing zeros left off is the shortest, found with one product. Nearly every mass has one.
constexpr unsigned FewPlacesPointBits = 27;

// The shortest text of a fraction below 1: "0.", up to two zeros and at most 17 significant
// digits, the first sixteen written at once. Returns nullptr, having written nothing
// that counts, for a text below 0.001: its exponent form may be shorter.
char* WriteFractionBelowOne(char* out, ShortestPlaces shortest) {
    const int digitCount = CountDigits(shortest.digits);
    const int leadingZeros = shortest.places - digitCount;
    if (leadingZeros > 2) {
        return nullptr;
    }
    const std::uint64_t seventeenPlaces =
        shortest.digits * PowersOfTen[static_cast<std::size_t>(17 - digitCount)];
    const auto firstEight = static_cast<std::uint32_t>(seventeenPlaces / PowersOfTen[9]);
    const auto lastNine = static_cast<std::uint32_t>(seventeenPlaces % PowersOfTen[9]);
    const std::uint32_t secondEight = lastNine / 10;
    const unsigned last = lastNine % 10;
    std::memcpy(out, "0.00", 4);
    char* const digits = out + 2 + leadingZeros;
    char* const end = WriteSixteenDigitsTrimmed(digits, firstEight, secondEight);
    digits[16] = static_cast<char>('0' + last);
    return last != 0 ? digits + 17 : end;
}

// Writes `wholePart` (below 10^16) and the decimal point; returns the end.
char* WriteWholeAndPoint(char* out, std::uint64_t wholePart) {
    char* const point = WriteWholeNumber(out, wholePart);
    *point = '.';
    return point + 1;
}

} // namespace

char* WriteShortestFixedTextFromOne(char* out, std::uint64_t mantissa, unsigned pointBits) {
    const std::uint64_t wholePart = mantissa >> pointBits;
    // The bits after the point at the top of a word; the whole part's bits drop out.
    const std::uint64_t fraction = mantissa << (64 - pointBits);
    if (pointBits < FewPlacesPointBits) {
        // At most K = 8 places.
        char* const places = WriteWholeAndPoint(out, wholePart);
        const ShortestPlaces shortest = ShortestFractionPlaces(fraction, pointBits);
        return WriteEightPlacesTrimmed(
            places,
            static_cast<std::uint32_t>(shortest.digits *
                                       PowersOfTen[static_cast<std::size_t>(8 - shortest.places)]));
    }
    // Below 2^26: the whole part has at most eight digits.
    const TextBelowUpperEnd eightPlaces =
        TextBelow(UpperEnd(fraction, pointBits), PowersOfTen[8], pointBits);
    if (eightPlaces.inside) {
        return WriteWholeAndEightPlaces(out, static_cast<std::uint32_t>(wholePart),
                                        static_cast<std::uint32_t>(eightPlaces.digits));
    }
    // No text of eight places or fewer: the shortest has 9 to 16, and its last eight places
    // are not all zeros.
    char* const places = WriteWholeAndPoint(out, wholePart);
    const ShortestPlaces shortest = ShortestFractionPlaces(fraction, pointBits);
    return WriteSixteenPlacesTrimmed(
        places, shortest.digits * PowersOfTen[static_cast<std::size_t>(16 - shortest.places)]);
}

char* WriteShortestFixedTextBelowOne(char* out, std::uint64_t mantissa, unsigned pointBits) {
    return WriteFractionBelowOne(out,
                                 ShortestFractionPlaces(mantissa << (64 - pointBits), pointBits));
}
