#include "formula/weight_text.h"

#include "formula/uint128.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

namespace {

constexpr int SignificantDigits = 15;
constexpr int MaxDecimals = 5;
constexpr double ExponentFormFrom = 1e36; // the first double at or above 10^36

constexpr std::uint32_t PowerOfTen(int exponent) {
    std::uint32_t power = 1;
    for (int i = 0; i < exponent; ++i) {
        power *= 10;
    }
    return power;
}

// A finite, non-negative double split exactly into its integer part and its fraction
// numerator / 2^fractionBits (the numerator is below 2^53).
struct SplitValue {
    UInt128 integerPart;
    std::uint64_t fractionNumerator = 0;
    unsigned fractionBits = 0;
};

SplitValue Split(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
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

// Adds one to a string of decimal digits.
void Increment(std::string& digits) {
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        if (*it != '9') {
            ++*it;
            return;
        }
        *it = '0';
    }
    digits.insert(digits.begin(), '1');
}

// Integer digits rounded half up at the 15th significant digit, later places written as 0.
std::string RoundIntegerDigits(std::string digits) {
    const std::size_t length = digits.size();
    const bool roundUp = digits[SignificantDigits] >= '5';
    digits.resize(SignificantDigits);
    if (roundUp) {
        Increment(digits);
    }
    digits.append(length - SignificantDigits, '0');
    return digits;
}

std::string ExponentForm(double weight, char decimalSymbol) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, weight,
                                      std::chars_format::scientific, SignificantDigits - 1);
    std::string text(buffer, result.ptr);
    std::replace(text.begin(), text.end(), '.', decimalSymbol);
    std::replace(text.begin(), text.end(), 'e', 'E');
    return text;
}

} // namespace

std::string FormatWeight(double weight, int decimals, char decimalSymbol) {
    if (std::isnan(weight)) {
        return "NaN";
    }
    if (std::signbit(weight) && weight != 0.0) {
        return "-" + FormatWeight(-weight, decimals, decimalSymbol);
    }
    if (std::isinf(weight)) {
        return "Inf";
    }
    if (weight >= ExponentFormFrom) {
        return ExponentForm(weight, decimalSymbol);
    }
    decimals = std::clamp(decimals, 0, MaxDecimals);

    const SplitValue split = Split(weight);
    std::string integerDigits = split.integerPart.ToDecimal();
    const int integerLength =
        split.integerPart.IsZero() ? 0 : static_cast<int>(integerDigits.size());
    if (integerLength > SignificantDigits) {
        std::string text = RoundIntegerDigits(std::move(integerDigits));
        if (decimals > 0) {
            text.push_back(decimalSymbol);
            text.append(static_cast<std::size_t>(decimals), '0');
        }
        return text;
    }

    // Only as many decimals as the 15 significant digits leave; the rest are written as 0.
    const int workedDecimals = std::min(decimals, SignificantDigits - integerLength);
    std::uint32_t fraction =
        RoundFraction(split.fractionNumerator, split.fractionBits, workedDecimals);
    if (fraction == PowerOfTen(workedDecimals)) {
        fraction = 0;
        Increment(integerDigits);
    }
    std::string text = std::move(integerDigits);
    if (decimals > 0) {
        text.push_back(decimalSymbol);
        if (workedDecimals > 0) {
            const std::string fractionDigits = std::to_string(fraction);
            text.append(static_cast<std::size_t>(workedDecimals) - fractionDigits.size(), '0');
            text.append(fractionDigits);
        }
        text.append(static_cast<std::size_t>(decimals - workedDecimals), '0');
    }
    return text;
}
