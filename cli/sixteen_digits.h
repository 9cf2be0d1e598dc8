// Sixteen decimal digits at once, for the long texts of the shortest round-trip numbers.
#pragma once

#include "formula/decimal_digits.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Writes the eight digits of `first` and then those of `second` (each below 10^8, leading
// zeros included), 16 bytes from `out`, and returns the end with the trailing zeros left off;
// the digits are not all zeros.
inline char* WriteSixteenDigitsTrimmed(char* out, std::uint32_t first, std::uint32_t second) {
#if defined(__SSE2__)
    // Where the processor has 128-bit integer lanes (every x86-64 has), both numbers go
    // through the steps of EightDigitsWord side by side, in 16-bit lanes: the number split
    // in two halves of four digits, each half copied into four lanes and divided there by
    // 1000, 100, 10 and 1 (multiplications keeping the high half, exact for four digits),
    // and each lane less ten times the lane before it.
    const __m128i numbers = _mm_set_epi64x(second, first);
    const __m128i highHalves =
        _mm_srli_epi64(_mm_mul_epu32(numbers, _mm_set1_epi32(static_cast<int>(0xD1B71759))), 45);
    const __m128i lowHalves =
        _mm_sub_epi32(numbers, _mm_mul_epu32(highHalves, _mm_set1_epi32(10000)));
    // [high, low] of `first`, then of `second`, each times 4, in 16-bit lanes.
    const __m128i halves =
        _mm_slli_epi16(_mm_unpacklo_epi32(_mm_unpacklo_epi16(highHalves, lowHalves),
                                          _mm_unpackhi_epi16(highHalves, lowHalves)),
                       2);
    const __m128i pairs = _mm_unpacklo_epi16(halves, halves);
    const __m128i dividers = _mm_setr_epi16(8389, 5243, 13108, -32768, 8389, 5243, 13108, -32768);
    const __m128i shifts =
        _mm_setr_epi16(1 << 7, 1 << 11, 1 << 13, -32768, 1 << 7, 1 << 11, 1 << 13, -32768);
    const auto digitsOf = [&](__m128i quadruples) {
        // [a, ab, abc, abcd] for each half abcd, then less ten times the lane before.
        const __m128i prefixes = _mm_mulhi_epu16(_mm_mulhi_epu16(quadruples, dividers), shifts);
        return _mm_sub_epi16(prefixes,
                             _mm_slli_epi64(_mm_mullo_epi16(prefixes, _mm_set1_epi16(10)), 16));
    };
    const __m128i digits = _mm_packus_epi16(digitsOf(_mm_unpacklo_epi32(pairs, pairs)),
                                            digitsOf(_mm_unpackhi_epi32(pairs, pairs)));
    const __m128i text = _mm_add_epi8(digits, _mm_set1_epi8('0'));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), text);
    // One bit for each byte that is not "0": the text ends after the highest.
    const auto notZeros = static_cast<unsigned>(
        ~_mm_movemask_epi8(_mm_cmpeq_epi8(digits, _mm_setzero_si128())) & 0xFFFF);
    return out + std::bit_width(notZeros);
#else
    if constexpr (std::endian::native == std::endian::little) {
        const std::uint64_t firstWord = EightDigitsWord(first);
        const std::uint64_t secondWord = EightDigitsWord(second);
        std::memcpy(out, &firstWord, sizeof firstWord);
        std::memcpy(out + 8, &secondWord, sizeof secondWord);
        // The trailing zeros are the highest bytes equal to "0" of the second word and, when
        // it is all zeros, of the first too, counted without a branch: "| 1" spares the
        // count of leading zero bits its case of zero, which costs a branch where the
        // processor has no instruction for it, and makes eight zeros count as seven, hence
        // the one added.
        constexpr std::uint64_t Zeros = 0x3030303030303030u;
        const std::uint64_t secondNonZeros = secondWord ^ Zeros;
        const int secondAllZeros = secondNonZeros == 0 ? 1 : 0;
        const int trailingZeros =
            std::countl_zero(secondNonZeros | 1) / 8 +
            secondAllZeros * (1 + std::countl_zero((firstWord ^ Zeros) | 1) / 8);
        return out + 16 - trailingZeros;
    }
    // Where words are not stored lowest byte first: one digit at a time.
    std::uint64_t rest = first * PowersOfTen[8] + second;
    for (int place = 16; place > 0; --place) {
        out[place - 1] = static_cast<char>('0' + rest % 10);
        rest /= 10;
    }
    char* end = out + 16;
    while (end[-1] == '0') {
        --end;
    }
    return end;
#endif
}
