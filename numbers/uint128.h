// A minimal unsigned 128-bit integer: just what exact decimal formatting of a double needs,
// written out so that it behaves the same with every compiler (MSVC has no __int128).
#pragma once

#include <cstdint>
#include <string>

struct UInt128 {
    std::uint64_t high = 0;
    std::uint64_t low = 0;

    friend bool operator==(const UInt128&, const UInt128&) = default;

    bool IsZero() const { return high == 0 && low == 0; }

    UInt128 operator+(const UInt128& other) const {
        UInt128 sum{high + other.high, low + other.low};
        if (sum.low < low) {
            ++sum.high;
        }
        return sum;
    }

    // Shifts by 0 to 127 bits.
    UInt128 operator<<(unsigned bits) const {
        if (bits == 0) {
            return *this;
        }
        if (bits >= 64) {
            return {low << (bits - 64), 0};
        }
        return {(high << bits) | (low >> (64 - bits)), low << bits};
    }

    UInt128 operator>>(unsigned bits) const {
        if (bits == 0) {
            return *this;
        }
        if (bits >= 64) {
            return {0, high >> (bits - 64)};
        }
        return {high >> bits, (low >> bits) | (high << (64 - bits))};
    }

    // Multiplies by a factor below 2^32; the product must fit in 128 bits.
    UInt128 operator*(std::uint32_t factor) const {
        const std::uint64_t lowLow = (low & 0xFFFFFFFFu) * factor;
        const std::uint64_t lowHigh = (low >> 32) * factor;
        const std::uint64_t middle = (lowLow >> 32) + (lowHigh & 0xFFFFFFFFu);
        return {high * factor + (lowHigh >> 32) + (middle >> 32),
                (middle << 32) | (lowLow & 0xFFFFFFFFu)};
    }

    // Divides by a divisor below 2^32 in place and returns the remainder.
    std::uint32_t DivideInPlace(std::uint32_t divisor) {
        std::uint64_t remainder = 0;
        std::uint64_t words[4] = {high >> 32, high & 0xFFFFFFFFu, low >> 32, low & 0xFFFFFFFFu};
        for (auto& word : words) {
            const std::uint64_t current = (remainder << 32) | word;
            word = current / divisor;
            remainder = current % divisor;
        }
        high = (words[0] << 32) | words[1];
        low = (words[2] << 32) | words[3];
        return static_cast<std::uint32_t>(remainder);
    }

    // The value in decimal digits, "0" for zero.
    std::string ToDecimal() const {
        UInt128 rest = *this;
        std::string digits;
        do {
            digits.insert(digits.begin(), static_cast<char>('0' + rest.DivideInPlace(10)));
        } while (!rest.IsZero());
        return digits;
    }
};

// The whole product of two 64-bit numbers. One instruction where the compiler has a 128-bit
// type of its own, four 32-bit products where it has none (MSVC); the same bits either way.
inline UInt128 MultiplyWide(std::uint64_t a, std::uint64_t b) {
#if defined(__SIZEOF_INT128__)
    __extension__ using Wide = unsigned __int128; // a compiler extension, meant as such
    const Wide product = static_cast<Wide>(a) * b;
    return {static_cast<std::uint64_t>(product >> 64), static_cast<std::uint64_t>(product)};
#else
    const std::uint64_t lowLow = (a & 0xFFFFFFFFu) * (b & 0xFFFFFFFFu);
    const std::uint64_t lowHigh = (a & 0xFFFFFFFFu) * (b >> 32);
    const std::uint64_t highLow = (a >> 32) * (b & 0xFFFFFFFFu);
    const std::uint64_t highHigh = (a >> 32) * (b >> 32);
    const std::uint64_t middle = (lowLow >> 32) + (lowHigh & 0xFFFFFFFFu) + (highLow & 0xFFFFFFFFu);
    return {highHigh + (lowHigh >> 32) + (highLow >> 32) + (middle >> 32),
            (middle << 32) | (lowLow & 0xFFFFFFFFu)};
#endif
}
