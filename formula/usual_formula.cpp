#include "formula/usual_formula.h"

#include "formula/elements.h"
#include "formula/scanner.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Bit i stands for text[i]; no bits past the text's end.
struct CharacterMasks {
    std::uint64_t upper = 0; // A to Z
    std::uint64_t lower = 0; // a to z
    std::uint64_t digit = 0;
    std::uint64_t open = 0;  // (
    std::uint64_t close = 0; // )
    std::uint64_t dot = 0;   // the full stop before a count's decimals
};

#if defined(__SSE2__)
// The bytes from `first` to `last` among the 16 in `bytes`: moved so that `first` becomes the
// smallest signed byte, they are those below where `last` + 1 moves to.
__m128i InRange(__m128i bytes, char first, char last) {
    const auto moved = [first](int byte) { return static_cast<char>(byte - first - 128); };
    return _mm_cmplt_epi8(_mm_add_epi8(bytes, _mm_set1_epi8(moved(0))),
                          _mm_set1_epi8(moved(last + 1)));
}

CharacterMasks ClassifyCharacters(const char* text, std::uint64_t inText) {
    const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text));
    const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + 16));
    const auto mask = [low, high, inText](char first, char last) {
        const auto bits = [first, last](__m128i bytes) {
            return static_cast<std::uint64_t>(
                static_cast<std::uint16_t>(_mm_movemask_epi8(InRange(bytes, first, last))));
        };
        return (bits(low) | bits(high) << 16) & inText;
    };
    return {mask('A', 'Z'), mask('a', 'z'), mask('0', '9'),
            mask('(', '('), mask(')', ')'), mask('.', '.')};
}
#else
CharacterMasks ClassifyCharacters(const char* text, std::uint64_t inText) {
    CharacterMasks masks;
    for (unsigned i = 0; i < 32; ++i) {
        const char c = text[i];
        const auto bit = [i](bool set) { return static_cast<std::uint64_t>(set) << i; };
        masks.upper |= bit(c >= 'A' && c <= 'Z');
        masks.lower |= bit(c >= 'a' && c <= 'z');
        masks.digit |= bit(c >= '0' && c <= '9');
        masks.open |= bit(c == '(');
        masks.close |= bit(c == ')');
        masks.dot |= bit(c == '.');
    }
    return {masks.upper & inText, masks.lower & inText, masks.digit & inText,
            masks.open & inText,  masks.close & inText, masks.dot & inText};
}
#endif

constexpr unsigned MaxCountDigits = 3;

// The count at `at`, read as the evaluator reads it, and the characters it takes: up to
// MaxCountDigits digits, then perhaps a full stop and decimals; 1 and none when no digit is
// there.
[[gnu::always_inline]] inline CountReading ReadCount(const char* text, unsigned at,
                                                     const CharacterMasks& masks) {
    const auto digits = static_cast<unsigned>(std::countr_one(masks.digit >> at));
    std::uint32_t word;
    std::memcpy(&word, text + at, sizeof word);
    const std::uint32_t first = word & 0xF;
    const std::uint32_t firstTwo = first * 10 + ((word >> 8) & 0xF);
    // Every reading worked out, the right one picked by its place: a branch on the number of
    // digits would be guessed wrong as often as right.
    const std::uint32_t values[MaxCountDigits + 1] = {1, first, firstTwo,
                                                      firstTwo * 10 + ((word >> 16) & 0xF)};
    const unsigned end = at + digits;
    // Decimals are rare, and the test for them comes first, so that the branch is taken
    // rarely; a full stop after no digit is no count, and left to the text check.
    if (((masks.dot >> end) & 1) != 0) [[unlikely]] {
        if (digits != 0) {
            return ReadRestOfCount(text + end, static_cast<double>(values[digits]));
        }
    }
    return {static_cast<double>(values[digits]), text + end};
}

// A level around the group being read: its sum so far and the group's count.
struct EnclosingLevel {
    double sum;
    double count;
};

} // namespace

bool WeighUsualFormula(const char* text, std::size_t length, double& weight) {
    if constexpr (std::endian::native != std::endian::little) {
        return false; // the digits are read as words, lowest byte first
    }
    if (length == 0 || length > UsualFormulaMaxLength) {
        return false;
    }
    const CharacterMasks masks = ClassifyCharacters(text, (std::uint64_t{1} << length) - 1);
    // Bit i stays set where the characters i to i + 3 are all digits.
    std::uint64_t longDigitRuns = masks.digit & (masks.digit >> 1);
    longDigitRuns &= longDigitRuns >> 2;
    if (longDigitRuns != 0) {
        return false;
    }

    // The terms from the last to the first, as the evaluator sums them: a ")" starts the sum
    // of a group, which its "(" multiplies by the group's count and adds to the level around.
    // The characters each term takes are added up: every term is where the evaluator would
    // read it, and the formula holds nothing else, when they come to the whole length.
    EnclosingLevel levels[UsualFormulaMaxLength];
    std::size_t depth = 0;
    double sum = 0.0;
    std::size_t taken = 0;
    bool known = true;
    for (std::uint64_t starts = masks.upper | masks.open | masks.close; starts != 0;) {
        const auto at = static_cast<unsigned>(63 - std::countl_zero(starts));
        starts ^= std::uint64_t{1} << at;
        if (((masks.upper >> at) & 1) != 0) [[likely]] {
            const std::uint8_t entry =
                SymbolTable[(static_cast<unsigned>(static_cast<unsigned char>(text[at])) - 'A') *
                                256 +
                            static_cast<unsigned char>(text[at + 1])];
            known &= entry != 0;
            const unsigned symbolLength = 1 + static_cast<unsigned>((masks.lower >> (at + 1)) & 1);
            const CountReading count = ReadCount(text, at + symbolLength, masks);
            taken += static_cast<std::size_t>(count.end - (text + at));
            sum = sum + count.value *
                            AtomicWeights[static_cast<std::size_t>(entry & ~SymbolTakesTwoLetters)];
        } else if (((masks.close >> at) & 1) != 0) {
            const CountReading count = ReadCount(text, at + 1, masks);
            taken += static_cast<std::size_t>(count.end - (text + at));
            levels[depth++] = {sum, count.value};
            sum = 0.0;
        } else {
            if (depth == 0) {
                return false; // a "(" never closed
            }
            const EnclosingLevel& enclosing = levels[--depth];
            sum = enclosing.sum + enclosing.count * sum;
            ++taken;
        }
    }
    if (!known || taken != length || depth != 0) {
        return false;
    }
    weight = sum;
    return true;
}
