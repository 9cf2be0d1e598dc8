// The digits of the shortest round-trip texts: eight places as one word, and where the
// processor has SSE2 (every x86-64 has), sixteen digits at once.
#pragma once

#include "numbers/decimal_digits.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

inline constexpr std::uint64_t ZeroDigits = 0x3030303030303030u;

// Writes the eight places of `places` (below 10^8, leading zeros included); returns the end.
inline char* WriteEightPlaces(char* out, std::uint32_t places) {
    if constexpr (std::endian::native == std::endian::little) {
        const std::uint64_t word = EightDigitsWord(places);
        std::memcpy(out, &word, sizeof word);
    } else {
        // Where words are not stored lowest byte first: one digit at a time.
        for (int place = 8; place > 0; --place) {
            out[place - 1] = static_cast<char>('0' + places % 10);
            places /= 10;
        }
    }
    return out + 8;
}

// The same, with the trailing zeros left off; the places are not all zeros. Writes 8 bytes.
inline char* WriteEightPlacesTrimmed(char* out, std::uint32_t places) {
    if constexpr (std::endian::native == std::endian::little) {
        // The trailing zeros are the highest bytes equal to "0", counted without a branch
        // ("| 1" changes no count here and spares the case of zero one).
        const std::uint64_t word = EightDigitsWord(places);
        std::memcpy(out, &word, sizeof word);
        return out + 8 - std::countl_zero((word ^ ZeroDigits) | 1) / 8;
    }
    char* end = WriteEightPlaces(out, places);
    while (end[-1] == '0') {
        --end;
    }
    return end;
}

#if defined(__SSE2__)
// The sixteen digits of `first` and then `second` (each below 10^8, leading zeros included),
// one in each byte, as numbers 0 to 9.
inline __m128i SixteenDigits(std::uint32_t first, std::uint32_t second) {
    // Both numbers go through the steps of EightDigitsWord side by side, in 16-bit lanes:
    // each split in two halves of four digits, each half copied into four lanes and divided
    // there by 1000, 100, 10 and 1 (multiplications keeping the high half, exact for four
    // digits), and each lane less ten times the lane before it.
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
    return _mm_packus_epi16(digitsOf(_mm_unpacklo_epi32(pairs, pairs)),
                            digitsOf(_mm_unpackhi_epi32(pairs, pairs)));
}

// One bit for each of the sixteen digits that is not 0.
inline unsigned NonZeroDigits(__m128i digits) {
    return static_cast<unsigned>(~_mm_movemask_epi8(_mm_cmpeq_epi8(digits, _mm_setzero_si128())) &
                                 0xFFFF);
}
#endif

// Writes the eight digits of `first` and then those of `second` (each below 10^8, leading
// zeros included), 16 bytes from `out`, and returns the end with the trailing zeros left off;
// the digits are not all zeros.
inline char* WriteSixteenDigitsTrimmed(char* out, std::uint32_t first, std::uint32_t second) {
#if defined(__SSE2__)
    const __m128i digits = SixteenDigits(first, second);
    const __m128i text = _mm_add_epi8(digits, _mm_set1_epi8('0'));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), text);
    // The text ends after the highest digit that is not 0 ("| 1", which changes no
    // count of digits here, spares the case of zero a branch).
    return out + std::bit_width(NonZeroDigits(digits) | 1);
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
        const std::uint64_t secondNonZeros = secondWord ^ ZeroDigits;
        const int secondAllZeros = secondNonZeros == 0 ? 1 : 0;
        const int trailingZeros =
            std::countl_zero(secondNonZeros | 1) / 8 +
            secondAllZeros * (1 + std::countl_zero((firstWord ^ ZeroDigits) | 1) / 8);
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

// Writes `whole` (below 10^8), the decimal point and the eight places of `places` (below
// 10^8, leading zeros included, not all zeros) with the trailing zeros left off, 17 bytes
// from `out`; returns the end.
inline char* WriteWholeAndEightPlaces(char* out, std::uint32_t whole, std::uint32_t places) {
#if defined(__SSE2__) && defined(__x86_64__)
    // Both numbers' digits at once; the whole number's leading zeros, the digits below its
    // lowest that is not 0 (a whole number 0 counts as one digit), are shifted out in a
    // register.
    const __m128i digits = SixteenDigits(whole, places);
    const __m128i text = _mm_add_epi8(digits, _mm_set1_epi8('0'));
    const unsigned nonZeros = NonZeroDigits(digits);
    const int wholeDigits = 8 - std::countr_zero(nonZeros | 0x80);
    const std::uint64_t wholeWord = static_cast<std::uint64_t>(_mm_cvtsi128_si64(text)) >>
                                    (8 * static_cast<unsigned>(8 - wholeDigits));
    const auto placesWord =
        static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(text, text)));
    std::memcpy(out, &wholeWord, sizeof wholeWord);
    out[wholeDigits] = '.';
    std::memcpy(out + wholeDigits + 1, &placesWord, sizeof placesWord);
    return out + wholeDigits + 1 + std::bit_width((nonZeros >> 8) | 1);
#else
    char* const point = WriteWholeNumber(out, whole);
    *point = '.';
    return WriteEightPlacesTrimmed(point + 1, places);
#endif
}
