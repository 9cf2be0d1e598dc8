// The shortest decimal text of a usual weight, worked out without the general algorithm.
#pragma once

#include <bit>
#include <cstdint>

// The two ways of WriteShortestFixedText, for a double given as its mantissa, implicit bit
// included, over 2^pointBits. From 1 up: pointBits 1 to 52, not a whole number.
[[gnu::returns_nonnull]] char* WriteShortestFixedTextFromOne(char* out, std::uint64_t mantissa,
                                                             unsigned pointBits);
// Below 1: pointBits 53 to 62, not a power of two; nullptr for a text below 0.001.
char* WriteShortestFixedTextBelowOne(char* out, std::uint64_t mantissa, unsigned pointBits);

// For a double from 1 up to 2^53 that is not a whole number, and whose shortest
// round-trip text is not a whole number either, writes that text in fixed form ("18.015",
// "132.13400000000001"): the fewest digits that read back to the same double, the closest
// of them to its exact value, a tie going to the even last digit; the same text that
// std::to_chars gives. The same for a double from 2^-10 up to 1 that is not a power of two
// and whose text is at least 0.001 ("0.4001", "0.07"), the share of an
// element in its formula. Writes at most 26 bytes from `out`, scratch included, and returns
// the end. Returns nullptr, having written nothing that counts, for any other double.
//
// Inline, so that the callers' other cases cost no call: from 2^-10 up to 2^52 a double has
// p <= 62 bits after the point (from 2^52 on it is a whole number). Its neighbours are a
// whole last bit away on both sides, but for a power of two, whose lower neighbour is only
// half a last bit away: from 1 on it is a whole number, below 1 it is left to the caller.
inline char* WriteShortestFixedText(char* out, double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto biasedExponent = static_cast<int>(bits >> 52); // with the sign bit: 0 here
    constexpr int LowestExponent = 1023 - 10;                 // 2^-10 <= value
    constexpr int TwoToFiftyTwo = 1075;                       // value < 2^52
    if (biasedExponent < LowestExponent || biasedExponent >= TwoToFiftyTwo) {
        return nullptr;
    }
    constexpr std::uint64_t ImplicitBit = std::uint64_t{1} << 52;
    const std::uint64_t mantissa = (bits & (ImplicitBit - 1)) | ImplicitBit;
    const auto pointBits = static_cast<unsigned>(1075 - biasedExponent); // 1 to 62
    if (pointBits > 52) {
        return mantissa == ImplicitBit ? nullptr
                                       : WriteShortestFixedTextBelowOne(out, mantissa, pointBits);
    }
    // A whole number is its own shortest text, which the caller writes its own way; any
    // other double is at least a whole last bit away from every whole number.
    if (mantissa << (64 - pointBits) == 0) {
        return nullptr;
    }
    return WriteShortestFixedTextFromOne(out, mantissa, pointBits);
}
