// The characters of a short text as bit masks, one bit a character, and the counts read from
// them: the ground of the quick reading of usual formulas (usual_formula.h).
#pragma once

#include "formula/scanner.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Bit i stands for text[i]; no bits past the text's end.
struct CharacterMasks {
    std::uint64_t upper = 0; // A to Z
    std::uint64_t lower = 0; // a to z
    std::uint64_t digit = 0;
    std::uint64_t bracket = 0; // ( and ): which of them, the text says
    // Full stops after a digit: where a count's decimals may start. A full stop anywhere
    // else is no count's, and left to the check of the whole text.
    std::uint64_t decimalPoint = 0;
};

#if defined(__SSE2__)
// The bytes from `first` to `last` among the 16 in `bytes`: moved so that `first` becomes the
// smallest signed byte, they are those below where `last` + 1 moves to.
inline __m128i InRange(__m128i bytes, char first, char last) {
    const auto moved = [first](int byte) { return static_cast<char>(byte - first - 128); };
    return _mm_cmplt_epi8(_mm_add_epi8(bytes, _mm_set1_epi8(moved(0))),
                          _mm_set1_epi8(moved(last + 1)));
}

inline CharacterMasks ClassifyCharacters(const char* text, std::uint64_t inText) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 16));
    const auto mask = [low, high, inText](char first, char last) {
        const auto bits = [first, last](__m128i bytes) {
            return static_cast<std::uint64_t>(
                static_cast<std::uint16_t>(_mm_movemask_epi8(InRange(bytes, first, last))));
        };
        return (bits(low) | bits(high) << 16) & inText;
    };
    const std::uint64_t digit = mask('0', '9');
    return {mask('A', 'Z'), mask('a', 'z'), digit, mask('(', ')'), mask('.', '.') & digit << 1};
}
#else
inline CharacterMasks ClassifyCharacters(const char* text, std::uint64_t inText) {
    CharacterMasks masks;
    for (unsigned i = 0; i < 32; ++i) {
        const char c = text[i];
        const auto bit = [i](bool set) { return static_cast<std::uint64_t>(set) << i; };
        masks.upper |= bit(c >= 'A' && c <= 'Z');
        masks.lower |= bit(c >= 'a' && c <= 'z');
        masks.digit |= bit(c >= '0' && c <= '9');
        masks.bracket |= bit(c == '(' || c == ')');
        masks.decimalPoint |= bit(c == '.');
    }
    return {masks.upper & inText, masks.lower & inText, masks.digit & inText,
            masks.bracket & inText, masks.decimalPoint & masks.digit << 1 & inText};
}
#endif

inline constexpr unsigned MaxMaskedCountDigits = 3;

// The count at `at`, read as the evaluator reads it, and the characters it takes: up to
// MaxMaskedCountDigits digits, then perhaps a full stop and decimals; 1 and none when no digit is
// there.
[[gnu::always_inline]] inline CountReading ReadMaskedCount(const char* text, unsigned at,
                                                           const CharacterMasks& masks) {
    const auto digits = static_cast<unsigned>(std::countr_one(masks.digit >> at));
    std::uint32_t word;
    std::memcpy(&word, text + at, sizeof word);
    const std::uint32_t first = word & 0xF;
    const std::uint32_t firstTwo = first * 10 + ((word >> 8) & 0xF);
    // Every reading worked out, the right one picked by its place: a branch on the number of
    // digits would be guessed wrong as often as right.
    const std::uint32_t values[MaxMaskedCountDigits + 1] = {1, first, firstTwo,
                                                            firstTwo * 10 + ((word >> 16) & 0xF)};
    const unsigned end = at + digits;
    // Decimals are rare. One test, on a mask that holds only full stops after digits: had it
    // to ask whether a digit came first as well, the compiler might ask that first, and that
    // branch would be guessed wrong as often as right.
    if (((masks.decimalPoint >> end) & 1) != 0) [[unlikely]] {
        return ReadRestOfCount(text + end, static_cast<double>(values[digits]));
    }
    return {static_cast<double>(values[digits]), text + end};
}
