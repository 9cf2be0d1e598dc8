#include "numbers/weight_text.h"

#include "numbers/decimal_digits.h"
#include "numbers/double_bits.h"
#include "numbers/small_weight_text.h"
#include "numbers/uint128.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace {

constexpr int SignificantDigits = 15;
constexpr double ExponentFormFrom = 1e36; // the first double at or above 10^36

// A finite, non-negative double split exactly into its integer part and its fraction
// numerator / 2^fractionBits (the numerator is below 2^53).
struct SplitValue {
    UInt128 integerPart;
    std::uint64_t fractionNumerator = 0;
    unsigned fractionBits = 0;
};

SplitValue Split(double value) {
    const auto bits = DoubleBits(value);
    const auto biasedExponent = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = -1074;
    if (biasedExponent != 0) {
        mantissa |= std::uint64_t{1} << 52;
        exponent = biasedExponent - 1075;
    }
    SplitValue split;
    if (exponent >= 0) {
        split.integerPart = UInt128{0, mantissa} << static_cast<unsigned>(exponent);
        return split;
    }
    split.fractionBits = static_cast<unsigned>(-exponent);
    if (split.fractionBits >= 53) {
        split.fractionNumerator = mantissa;
    } else {
        split.integerPart = UInt128{0, mantissa >> split.fractionBits};
        split.fractionNumerator = mantissa & ((std::uint64_t{1} << split.fractionBits) - 1);
    }
    return split;
}

// The fraction f = numerator / 2^bits at `decimals` places: floor(f' x 10^decimals + 1/2)
// with f' = f x (1 + 2^-52), worked out exactly. May equal 10^decimals (a carry).
std::uint32_t RoundFraction(std::uint64_t numerator, unsigned bits, int decimals) {
    if (numerator == 0) {
        return 0;
    }
    // numerator x (2^52 + 1) x 10^decimals, below 2^122; the scale is 2^(bits + 52).
    const UInt128 scaled =
        ((UInt128{0, numerator} << 52) + UInt128{0, numerator}) * PowerOfTen(decimals);
    const unsigned scaleBits = bits + 52;
    if (scaleBits >= 124) {
        return 0; // f' x 10^decimals is below 1/2
    }
    const UInt128 half = UInt128{0, 1} << (scaleBits - 1);
    return static_cast<std::uint32_t>(((scaled + half) >> scaleBits).low);
}

// The text of a weight whose integer part has at most 15 digits: `scaled` is the integer
// part times 10^workedDecimals plus the rounded fraction (a carry out of the fraction
// reaches the integer part by itself), and decimals after the worked ones are 0.
char* WriteRounded(char* out, std::uint64_t scaled, int workedDecimals, int decimals,
                   char decimalSymbol) {
    out = WriteFixedPoint(out, scaled, workedDecimals, decimalSymbol);
    if (workedDecimals < decimals) {
        if (workedDecimals == 0) {
            *out++ = decimalSymbol;
        }
        std::memset(out, '0', static_cast<std::size_t>(decimals - workedDecimals));
        out += decimals - workedDecimals;
    }
    return out;
}

// Adds one to the decimal digits [first, last), which may carry into a new first digit at
// first - 1; returns the first digit.
char* Increment(char* first, char* last) {
    for (char* digit = last; digit != first;) {
        --digit;
        if (*digit != '9') {
            ++*digit;
            return first;
        }
        *digit = '0';
    }
    *--first = '1';
    return first;
}

// The decimal digits of an integer part, "0" for zero, ending at `last`; returns the first.
// Leaves room for one carry digit before them.
char* IntegerDigits(const UInt128& integerPart, char* last) {
    if (integerPart.high == 0) {
        // The usual case, without the 128-bit division per digit.
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, integerPart.low).ptr;
        const auto length = end - digits;
        std::memcpy(last - length, digits, static_cast<std::size_t>(length));
        return last - length;
    }
    const std::string digits = integerPart.ToDecimal();
    std::memcpy(last - digits.size(), digits.data(), digits.size());
    return last - digits.size();
}

char* Append(char* out, std::string_view text) {
    std::memcpy(out, text.data(), text.size());
    return out + text.size();
}

char* ExponentForm(char* out, double weight, char decimalSymbol) {
    // At most 22 characters: "1.79769313486232e+308".
    constexpr std::size_t Room = 24;
#if defined(__cpp_lib_to_chars)
    const auto end =
        std::to_chars(out, out + Room, weight, std::chars_format::scientific, SignificantDigits - 1)
            .ptr;
#else
    // A standard library without floating-point to_chars (the WebAssembly build's). printf's
    // %e is exact as well, and since no double of 10^36 or more lies halfway between two
    // texts of 15 digits, how each breaks a tie never matters: the same text.
    char* const end = out + std::snprintf(out, Room, "%.*e", SignificantDigits - 1, weight);
#endif
    std::replace(out, end, '.', decimalSymbol);
    std::replace(out, end, 'e', 'E');
    return end;
}

// `decimals` zeros after the decimal symbol, or nothing for no decimals.
char* ZeroDecimals(char* out, int decimals, char decimalSymbol) {
    if (decimals > 0) {
        *out++ = decimalSymbol;
        std::memset(out, '0', static_cast<std::size_t>(decimals));
        out += decimals;
    }
    return out;
}

// FormatWeightTo for every weight that the short way (small_weight_text.h) does not take.
char* FormatOtherWeight(char* out, double weight, int decimals, char decimalSymbol) {
    if (std::isnan(weight)) {
        return Append(out, "NaN");
    }
    if (std::signbit(weight) && weight != 0.0) {
        *out = '-';
        return FormatWeightTo(out + 1, -weight, decimals, decimalSymbol);
    }
    if (std::isinf(weight)) {
        return Append(out, "Inf");
    }
    if (weight >= ExponentFormFrom) {
        return ExponentForm(out, weight, decimalSymbol);
    }

    const SplitValue split = Split(weight);
    if (split.integerPart.high == 0 && split.integerPart.low < PowersOfTen[SignificantDigits]) {
        // Only as many decimals as the 15 significant digits leave.
        const std::uint64_t integerPart = split.integerPart.low;
        const int workedDecimals = std::min(decimals, SignificantDigits - CountDigits(integerPart));
        const std::uint64_t scaled =
            integerPart * PowerOfTen(workedDecimals) +
            RoundFraction(split.fractionNumerator, split.fractionBits, workedDecimals);
        return WriteRounded(out, scaled, workedDecimals, decimals, decimalSymbol);
    }

    // More than 15 integer digits: rounded half up at the 15th significant digit, later
    // places written as 0. The digits are written after one spare place, for a carry.
    char integer[48];
    char* const integerEnd = integer + sizeof integer;
    char* integerStart = IntegerDigits(split.integerPart, integerEnd);
    char* const cut = integerStart + SignificantDigits;
    const bool roundUp = *cut >= '5';
    std::memset(cut, '0', static_cast<std::size_t>(integerEnd - cut));
    if (roundUp) {
        integerStart = Increment(integerStart, cut);
    }
    out = Append(
        out, std::string_view(integerStart, static_cast<std::size_t>(integerEnd - integerStart)));
    return ZeroDecimals(out, decimals, decimalSymbol);
}

// A short text as a string, stored straight into it from registers in two fixed-size words:
// copying a text just written to the stack would read back bytes that several smaller
// stores have written, which stalls the processor. 15 characters need no allocation in any
// common string. One named result, returned on every path, so that it is built in place.
[[maybe_unused]] std::string ShortTextString(const ShortText& words) {
    std::string text(15, '\0');
    std::memcpy(text.data(), &words.head, sizeof words.head);
    const std::uint64_t last = (words.head >> 56) | (words.rest << 8); // characters 7 to 14
    std::memcpy(text.data() + 7, &last, sizeof last);
    text.resize(static_cast<std::size_t>(words.length));
    return text;
}

} // namespace

char* FormatWeightTo(char* out, double weight, int decimals, char decimalSymbol) {
    const WeightTextStyle style(decimals, decimalSymbol);
    if (char* const end = WriteSmallWeightText(out, weight, style)) {
        return end;
    }
    return FormatOtherWeight(out, weight, style.decimals, decimalSymbol);
}

std::string FormatWeight(double weight, int decimals, char decimalSymbol) {
    const WeightTextStyle style(decimals, decimalSymbol);
    if constexpr (std::endian::native == std::endian::little) {
        SmallValue value;
        if (SplitSmallValue(weight, value)) {
            return ShortTextString(SmallWeightText(RoundSmallValue(value, style.unit), style));
        }
    }
    char text[MaxWeightTextLength];
    return std::string(text, FormatOtherWeight(text, weight, style.decimals, decimalSymbol));
}
