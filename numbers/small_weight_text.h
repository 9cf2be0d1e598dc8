// The text of a weight the short way: nearly every weight, element mass and percentage lies
// between 2^-11 and 2^26, where one 64 x 64-bit product rounds it and two words hold its
// text. Inline, for the writers that call it millions of times.
#pragma once

#include "numbers/decimal_digits.h"
#include "numbers/decimals.h"
#include "numbers/double_bits.h"
#include "numbers/uint128.h"
#include "numbers/weight_text.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

// How the weights of a run are written: its decimals and decimal symbol, with what the short
// way derives from them worked out once.
struct WeightTextStyle {
    // `decimals` is taken as 0 to MaxDecimals.
    WeightTextStyle(int wantedDecimals, char symbol)
        : decimals(std::clamp(wantedDecimals, 0, MaxDecimals)), unit(PowerOfTen(decimals)),
          tailLength(decimals > 0 ? 1 + decimals : 0), decimalSymbol(symbol) {}

    // The decimal symbol and the last `decimals` characters of `digits` (eight digits as
    // EightDigitsWord gives them) as a word whose bytes hold them lowest first, then zeros;
    // scratch for no decimals.
    std::uint64_t TailWord(std::uint64_t digits) const {
        // For no decimals the shift is 0, and the word all scratch.
        return static_cast<unsigned char>(decimalSymbol) | (digits >> ((64 - DecimalBits()) & 63))
                                                               << 8;
    }
    // The bits of the decimals in a word of characters.
    unsigned DecimalBits() const { return 8 * static_cast<unsigned>(decimals); }

    int decimals;
    std::uint32_t unit; // 10^decimals
    int tailLength;     // the characters after the integer part
    char decimalSymbol;
};

// A weight from 2^-11 up to below 2^26 split exactly: its integer part and its fraction in
// units of 2^-64.
struct SmallValue {
    std::uint32_t integerPart = 0;
    std::uint64_t fraction = 0;
};

// Splits `value`; false for any value outside the range (negative, not finite, 0, tiny or
// large), which is left to the general way.
inline bool SplitSmallValue(double value, SmallValue& split) {
    const std::uint64_t bits = DoubleBits(value);
    // The biased exponent with the sign bit above it, so that a negative value is out of
    // range as well.
    const std::uint64_t exponent = bits >> 52;
    constexpr std::uint64_t Lowest = 1023 - 11;
    if (exponent - Lowest >= 11 + 26) {
        return false;
    }
    const std::uint64_t mantissa = (bits & ((std::uint64_t{1} << 52) - 1)) | std::uint64_t{1} << 52;
    // value = mantissa / 2^fractionBits, with 27 <= fractionBits <= 63.
    const auto fractionBits = static_cast<unsigned>(1075 - exponent);
    split.integerPart = static_cast<std::uint32_t>(mantissa >> fractionBits);
    split.fraction = mantissa << (64 - fractionBits);
    return true;
}

// A weight rounded at some decimals: the integer part, and the fraction in units of the
// last decimal, which may have rounded up to a whole unit.
struct RoundedParts {
    std::uint32_t integerPart;
    std::uint32_t fraction; // at most 10^decimals
};

// Rounds `value` at the decimals whose power of ten is `unit` by FormatWeight's rule:
// floor(f x (1 + 2^-52) x unit + 1/2) for the fraction f.
inline RoundedParts RoundSmallValue(const SmallValue& value, std::uint32_t unit) {
    // f x unit = high + low / 2^64. With E = floor(f x unit x 2^-52 x 2^64), the rounding
    // goes up exactly when low + E >= 2^63: low and 2^63 are whole, so E's cut-off fraction
    // never decides. E is below 2^30, and 2^63 - E cannot wrap.
    const UInt128 scaled = MultiplyWide(value.fraction, unit);
    const std::uint64_t enlargement = (scaled.high << 12) | (scaled.low >> 52);
    const bool up = scaled.low >= (std::uint64_t{1} << 63) - enlargement;
    return {value.integerPart, static_cast<std::uint32_t>(scaled.high) + (up ? 1u : 0u)};
}

// The text of a rounded weight as words whose bytes hold it lowest first: `integer` the
// integer part's digits, `tail` the decimal symbol and the decimals (scratch for no
// decimals); for little-endian machines only.
struct WeightWords {
    std::uint64_t integer;
    std::uint64_t tail;
    unsigned integerBits; // 8 times the integer part's digits
};

inline WeightWords SmallWeightWords(RoundedParts parts, const WeightTextStyle& style) {
    const std::uint64_t scaled = std::uint64_t{parts.integerPart} * style.unit + parts.fraction;
    if (scaled < PowersOfTen[8]) {
        // Nearly every weight at two decimals: all its digits come from one word, where the
        // decimals are the last and a rounded-up fraction has carried by itself.
        const std::uint64_t digits = EightDigitValues(static_cast<std::uint32_t>(scaled));
        const unsigned decimalBits = style.DecimalBits();
        // Leading zeros are the lowest bytes that are 0; the units digit, just before the
        // decimals, is kept even when it is 0.
        const auto zeroBits = static_cast<unsigned>(std::countr_zero(
                                  digits | std::uint64_t{1} << (56 - decimalBits))) &
                              ~7u;
        const std::uint64_t characters = digits + 0x3030303030303030u;
        return {(characters << decimalBits) >> (decimalBits + zeroBits), style.TailWord(characters),
                64 - decimalBits - zeroBits};
    }
    const bool carry = parts.fraction == style.unit;
    const LeadingDigits integer = IntegerDigitsWord(parts.integerPart + (carry ? 1u : 0u));
    return {integer.word, style.TailWord(EightDigitsWord(carry ? 0u : parts.fraction)),
            64 - integer.zeroBits};
}

// The text of a rounded weight as two words in registers; for little-endian machines only.
inline ShortText SmallWeightText(RoundedParts parts, const WeightTextStyle& style) {
    const WeightWords words = SmallWeightWords(parts, style);
    // Only the characters after the integer part, none for no decimals.
    const std::uint64_t tail =
        words.tail & ((std::uint64_t{1} << (8 * static_cast<unsigned>(style.tailLength))) - 1);
    // tail << integerBits and tail >> (64 - integerBits), written so that no shift is by 64.
    return {words.integer | ((tail << (words.integerBits - 1)) << 1),
            tail >> (64 - words.integerBits),
            static_cast<int>(words.integerBits / 8) + style.tailLength};
}

// Writes the text of a rounded weight; returns the end. May write scratch bytes up to 16
// places from `out`. For little-endian machines only.
inline char* WriteSmallWeight(char* out, RoundedParts parts, const WeightTextStyle& style) {
    const WeightWords words = SmallWeightWords(parts, style);
    std::memcpy(out, &words.integer, sizeof words.integer);
    out += words.integerBits / 8;
    std::memcpy(out, &words.tail, sizeof words.tail);
    return out + style.tailLength;
}

// Writes the text of `weight` the short way and returns its end, or returns nullptr, having
// written nothing, when the weight is not one the short way takes. Room as for FormatWeightTo.
[[gnu::always_inline]] inline char* WriteSmallWeightText(char* out, double weight,
                                                         const WeightTextStyle& style) {
    if constexpr (std::endian::native == std::endian::little) {
        SmallValue value;
        if (SplitSmallValue(weight, value)) [[likely]] {
            return WriteSmallWeight(out, RoundSmallValue(value, style.unit), style);
        }
    }
    return nullptr;
}

// The text FormatWeightTo (weight_text.h) writes, the usual weight inline with a style worked
// out once, for the writers that call it millions of times.
[[gnu::always_inline]] inline char* WriteWeightText(char* out, double weight,
                                                    const WeightTextStyle& style) {
    if (char* const end = WriteSmallWeightText(out, weight, style)) {
        return end;
    }
    return FormatWeightTo(out, weight, style.decimals, style.decimalSymbol);
}
