// Decimal digits of integers, written with as few branches as possible: the number of
// digits of a weight's text changes from one formula to the next, and a branch on it is one
// the processor mispredicts.
#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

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

// Writes `value` (below 10^16) with the decimal symbol before its last `decimals` digits
// (none when `decimals` is 0) and at least one digit before the symbol; returns the end.
// May write scratch bytes up to 26 places from `out`.
char* WriteFixedPoint(char* out, std::uint64_t value, int decimals, char decimalSymbol);
