// Formulas of the usual kind, read without a branch on each character.
//
// In a file of formulas, whether a count follows a symbol, how many digits it has and where
// the formula ends are as good as random, and a branch on each of them is guessed wrong
// often: reading one character after the other spends about a quarter of its time on such
// wrong guesses. Here the characters are classified all at once into bit masks and the terms
// are taken from the masks, last first, in the order in which the evaluator sums them, so
// the results are the same bit for bit. Only groups and decimals, rarer, take branches.
#pragma once

#include "formula/character_masks.h"
#include "formula/elements.h"

#include <bit>
#include <cstddef>
#include <cstdint>

// Bytes from a formula's end on that the quick reading may read (and ignore).
inline constexpr std::size_t UsualFormulaReadAhead = 32;

// The longest formula the quick reading reads.
inline constexpr std::size_t UsualFormulaMaxLength = 31;

// A usual formula: at most UsualFormulaMaxLength characters of element symbols, groups and
// counts, no count with more than MaxMaskedCountDigits digits in a row, and no error. Every
// other text, erroneous ones included, is left to the evaluator (grammar.h). A NUL must follow
// the text, as for the evaluator, and UsualFormulaReadAhead bytes from the text's end on must
// be readable.

// Calls `visitor` as ReadBackward does (Element, GroupEnd, GroupStart, from the last term back
// to the first) and returns true when `text` is a usual formula. Returns false otherwise,
// perhaps after some calls: what the visitor gathered is then to be thrown away. An unknown
// symbol is handed on as atomic number 0 before the reading gives up.
template <typename Visitor>
bool ReadUsualFormulaBackward(const char* text, std::size_t length, Visitor& visitor) {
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

    // The characters each term takes are added up: every term is where the evaluator would
    // read it, and the formula holds nothing else, when they come to the whole length.
    std::size_t openGroups = 0;
    std::size_t taken = 0;
    bool known = true;
    for (std::uint64_t starts = masks.upper | masks.bracket; starts != 0;) {
        const auto at = static_cast<unsigned>(63 - std::countl_zero(starts));
        starts ^= std::uint64_t{1} << at;
        if (((masks.upper >> at) & 1) != 0) [[likely]] {
            const std::uint8_t entry =
                SymbolTable[(static_cast<unsigned>(static_cast<unsigned char>(text[at])) - 'A') *
                                256 +
                            static_cast<unsigned char>(text[at + 1])];
            known &= entry != 0;
            const unsigned symbolLength = 1 + static_cast<unsigned>((masks.lower >> (at + 1)) & 1);
            const CountReading count = ReadMaskedCount(text, at + symbolLength, masks);
            taken += static_cast<std::size_t>(count.end - (text + at));
            visitor.Element(entry & ~SymbolTakesTwoLetters, count.value);
        } else if (text[at] == ')') {
            const CountReading count = ReadMaskedCount(text, at + 1, masks);
            taken += static_cast<std::size_t>(count.end - (text + at));
            ++openGroups;
            visitor.GroupEnd(count.value);
        } else {
            if (openGroups == 0) {
                return false; // a "(" never closed
            }
            --openGroups;
            ++taken;
            visitor.GroupStart();
        }
    }
    return known && taken == length && openGroups == 0;
}

// Sets `weight` to the weight CalculateMass gives `text` with `masses` (CalculateWeight with
// AtomicWeights), bit for bit, and returns true, when `text` is a usual formula; false
// otherwise.
bool WeighUsualFormula(const char* text, std::size_t length, const MassTable& masses,
                       double& weight);
