// A slow weight text worked out with exact decimal arithmetic on digit strings, kept only to
// check FormatWeight against it. Finite weights from 0 up to below 10^36.
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>

namespace reference {

// Digit strings, most significant digit first.
inline std::string MultiplyBy(const std::string& digits, std::uint64_t factor) {
    std::string product(digits.size(), '0');
    std::uint64_t carry = 0;
    for (std::size_t index = digits.size(); index-- > 0;) {
        const std::uint64_t value =
            static_cast<std::uint64_t>(digits[index] - '0') * factor + carry;
        product[index] = static_cast<char>('0' + value % 10);
        carry = value / 10;
    }
    while (carry > 0) {
        product.insert(product.begin(), static_cast<char>('0' + carry % 10));
        carry /= 10;
    }
    return product;
}

inline std::string Decimal(std::uint64_t value) {
    return std::to_string(value);
}

// A number as integer digits and fraction digits, exactly.
struct ExactDecimal {
    std::string integer = "0";
    std::string fraction; // may be empty
};

// mantissa x 2^exponent in decimal: for a negative exponent e, mantissa x 5^-e / 10^-e.
inline ExactDecimal Exact(std::uint64_t mantissa, int exponent) {
    std::string digits = Decimal(mantissa);
    ExactDecimal result;
    // Powers taken a few factors at a time (2^30, 5^13 fit a digit's product easily).
    if (exponent >= 0) {
        for (int left = exponent; left > 0; left -= 30) {
            digits = MultiplyBy(digits, std::uint64_t{1} << std::min(left, 30));
        }
        result.integer = digits;
        return result;
    }
    for (int left = -exponent; left > 0; left -= 13) {
        std::uint64_t power = 1;
        for (int i = 0; i < std::min(left, 13); ++i) {
            power *= 5;
        }
        digits = MultiplyBy(digits, power);
    }
    const auto places = static_cast<std::size_t>(-exponent);
    if (digits.size() <= places) {
        digits.insert(0, places - digits.size() + 1, '0');
    }
    result.integer = digits.substr(0, digits.size() - places);
    result.fraction = digits.substr(digits.size() - places);
    return result;
}

// Adds two fractions below 1 given as digit strings after the point; sets `carry` on overflow.
inline std::string AddFractions(std::string a, std::string b, bool& carry) {
    const std::size_t length = std::max(a.size(), b.size());
    a.resize(length, '0');
    b.resize(length, '0');
    std::string sum(length, '0');
    int carried = 0;
    for (std::size_t index = length; index-- > 0;) {
        const int value = (a[index] - '0') + (b[index] - '0') + carried;
        sum[index] = static_cast<char>('0' + value % 10);
        carried = value / 10;
    }
    carry = carried != 0;
    return sum;
}

// Adds one to a digit string.
inline std::string Increment(std::string digits) {
    for (std::size_t index = digits.size(); index-- > 0;) {
        if (digits[index] != '9') {
            ++digits[index];
            return digits;
        }
        digits[index] = '0';
    }
    return "1" + digits;
}

// The text by the written rule: the fraction f enlarged by f x 2^-52, then half a unit of the
// last place worked out added and the rest cut off; at most 15 significant digits.
inline std::string WeightText(double weight, int decimals) {
    const auto bits = std::bit_cast<std::uint64_t>(weight);
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    std::uint64_t mantissa = bits & ((std::uint64_t{1} << 52) - 1);
    int exponent = -1074;
    if (biased != 0) {
        mantissa |= std::uint64_t{1} << 52;
        exponent = biased - 1075;
    }
    const ExactDecimal value = Exact(mantissa, exponent);
    std::string integer = value.integer.find_first_not_of('0') == std::string::npos
                              ? "0"
                              : value.integer.substr(value.integer.find_first_not_of('0'));
    const int integerLength = integer == "0" ? 0 : static_cast<int>(integer.size());
    if (integerLength > 15) {
        const bool up = integer[15] >= '5';
        std::string rounded = integer.substr(0, 15);
        if (up) {
            rounded = Increment(rounded);
        }
        rounded.append(integer.size() - 15, '0');
        return decimals > 0 ? rounded + "." + std::string(static_cast<std::size_t>(decimals), '0')
                            : rounded;
    }
    const int worked = std::min(decimals, 15 - integerLength);
    // f x 2^-52 is the fraction's numerator x 2^(exponent - 52), exactly.
    const std::uint64_t numerator =
        exponent >= 0     ? 0
        : -exponent >= 64 ? mantissa
                          : mantissa & ((std::uint64_t{1} << static_cast<unsigned>(-exponent)) - 1);
    const std::string enlargement = numerator == 0 ? "" : Exact(numerator, exponent - 52).fraction;
    bool carry = false;
    std::string fraction = AddFractions(value.fraction, enlargement, carry);
    fraction.resize(std::max<std::size_t>(fraction.size(), static_cast<std::size_t>(worked) + 1),
                    '0');
    std::string kept = fraction.substr(0, static_cast<std::size_t>(worked));
    if (fraction[static_cast<std::size_t>(worked)] >= '5') {
        kept = Increment(kept);
        if (kept.size() > static_cast<std::size_t>(worked)) {
            carry = true;
            kept = kept.substr(1);
        }
    }
    if (carry) {
        integer = Increment(integer);
    }
    std::string text = integer;
    if (decimals > 0) {
        text += "." + kept + std::string(static_cast<std::size_t>(decimals - worked), '0');
    }
    return text;
}

} // namespace reference
