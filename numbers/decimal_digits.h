// Decimal digits of integers, written with as few branches as possible: the number of
// digits of a weight's text changes from one formula to the next, and a branch on it is one
// the processor mispredicts.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

// 10^0 to 10^19, the largest that fits in 64 bits.
inline constexpr std::array<std::uint64_t, 20> PowersOfTen = [] {
    std::array<std::uint64_t, 20> powers{};
    std::uint64_t power = 1;
    for (auto& entry : powers) {
        entry = power;
        power *= 10;
    }
    return powers;
}();

// 10^exponent for exponents 0 to 9, looked up: a loop or a chain of comparisons would cost
// a branch the processor mispredicts whenever the number of decimals changes.
inline constexpr std::uint32_t PowerOfTen(int exponent) {
    return static_cast<std::uint32_t>(PowersOfTen[static_cast<std::size_t>(exponent)]);
}

// The number of decimal digits of `value`, 0 for zero.
inline int CountDigits(std::uint64_t value) {
    // 1233 / 4096 is just above log10(2): a first guess from the bit length, one too high
    // at most.
    const int guess = static_cast<int>((std::bit_width(value | 1) * 1233) >> 12);
    return guess + 1 - (value < PowersOfTen[static_cast<std::size_t>(guess)] ? 1 : 0);
}

// The two digits of 0 to 99 as the bytes of a 16-bit word, the first digit in the lower byte,
// each byte the digit's value 0 to 9.
inline constexpr std::array<std::uint16_t, 100> DigitPairs = [] {
    std::array<std::uint16_t, 100> pairs{};
    for (std::size_t n = 0; n < pairs.size(); ++n) {
        pairs[n] = static_cast<std::uint16_t>(n / 10 | (n % 10) << 8);
    }
    return pairs;
}();

// The eight decimal digits of `value` (below 10^8), leading zeros too, as the bytes of one
// word with the first digit in the lowest byte, each byte the digit's value 0 to 9. Two
// divisions by constants (done as multiplications) split it into four pairs of digits, looked
// up in a table: the digits of a weight are what its text waits for, and this way they come
// after a shorter chain of dependent steps than by splitting within the word.
[[gnu::always_inline]] inline std::uint64_t EightDigitValues(std::uint32_t value) {
    const std::uint32_t high = value / 10000;
    const std::uint32_t low = value % 10000;
    const auto pair = [](std::uint32_t twoDigits) { return std::uint64_t{DigitPairs[twoDigits]}; };
    return pair(high / 100) | pair(high % 100) << 16 | pair(low / 100) << 32 |
           pair(low % 100) << 48;
}

// EightDigitValues as characters.
inline std::uint64_t EightDigitsWord(std::uint32_t value) {
    return EightDigitValues(value) + 0x3030303030303030u;
}

// The digits of a number below 10^8 without its leading zeros ("0" for zero): `word` holds
// them lowest byte first, zero after them; `zeroBits` is 8 times the leading zeros dropped.
struct LeadingDigits {
    std::uint64_t word;
    unsigned zeroBits; // 0 to 56

    int Length() const { return 8 - static_cast<int>(zeroBits / 8); }
};

inline LeadingDigits IntegerDigitsWord(std::uint32_t value) {
    const std::uint64_t digits = EightDigitValues(value);
    // The leading zeros are the lowest bytes that are 0 (a digit from 1 to 9 sets one of
    // its byte's lowest four bits); the last digit is kept even when it is 0.
    const auto zeroBits =
        static_cast<unsigned>(std::countr_zero(digits | std::uint64_t{1} << 56)) & ~7u;
    return {(digits + 0x3030303030303030u) >> zeroBits, zeroBits};
}

// Writes `value` (below 10^16) with the decimal symbol before its last `decimals` digits
// (none when `decimals` is 0) and at least one digit before the symbol; returns the end.
// May write scratch bytes up to 26 places from `out`.
char* WriteFixedPoint(char* out, std::uint64_t value, int decimals, char decimalSymbol);

// The digits of `integerPart` (below 10^8) and of `fraction` (below 10^decimals, with its
// leading zeros; `decimals` 0 to 5) as words whose bytes hold them lowest first, zero after
// the digits (for no decimals, the fraction word is scratch). No branch depends on how many
// digits there are.
struct FixedPointWords {
    std::uint64_t integer = 0;
    std::uint64_t fraction = 0;
    int integerDigits = 0;
};

inline FixedPointWords IntegerAndFractionWords(std::uint32_t integerPart, std::uint32_t fraction,
                                               int decimals) {
    const LeadingDigits integer = IntegerDigitsWord(integerPart);
    return {integer.word,
            EightDigitsWord(fraction) >> ((8 * static_cast<unsigned>(8 - decimals)) & 63),
            integer.Length()};
}

// Writes `integerPart`, then, unless `decimals` is 0, the decimal symbol and `fraction`, as
// IntegerAndFractionWords makes them; returns the end. Each number is stored as one whole
// word: for little-endian machines only. May write scratch bytes up to 17 places from `out`.
inline char* WriteIntegerAndFraction(char* out, std::uint32_t integerPart, std::uint32_t fraction,
                                     int decimals, char decimalSymbol) {
    const FixedPointWords words = IntegerAndFractionWords(integerPart, fraction, decimals);
    std::memcpy(out, &words.integer, sizeof words.integer);
    out += words.integerDigits;
    *out = decimalSymbol;
    std::memcpy(out + 1, &words.fraction, sizeof words.fraction);
    return out + (decimals > 0 ? 1 + decimals : 0);
}

// Writes the digits of `value` (below 10^16); returns the end. A value below 10^8, nearly
// every count, is stored as one word where words are stored lowest byte first. May write
// scratch bytes up to 26 places from `out`.
inline char* WriteWholeNumber(char* out, std::uint64_t value) {
    if constexpr (std::endian::native == std::endian::little) {
        if (value < PowersOfTen[8]) {
            return WriteIntegerAndFraction(out, static_cast<std::uint32_t>(value), 0, 0, '.');
        }
    }
    return WriteFixedPoint(out, value, 0, '.');
}

// A text of at most 16 characters made in registers as two words whose bytes hold it lowest
// first (`head` the first eight characters, `rest` the others), zero after the end.
// Left without initializers, so that arrays of them cost nothing until they are filled.
struct ShortText {
    std::uint64_t head;
    std::uint64_t rest;
    int length;
};

// The digits of `value` (below 10^8) as a short text.
inline ShortText WholeNumberText(std::uint32_t value) {
    const LeadingDigits digits = IntegerDigitsWord(value);
    return {digits.word, 0, digits.Length()};
}
