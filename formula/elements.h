// Element symbols and their standard atomic weights (elements 1 to 103).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// A mass for each element, indexed by atomic number (1 to 103; entry 0 is what a failed
// recognition yields): the evaluator sums a formula's terms from such a table.
using MassTable = std::array<double, 104>;

// Standard atomic weights, the masses of the average weight; entry 0 is 0.
extern const MassTable AtomicWeights;

// What the text at an upper-case letter names. Symbols are case-sensitive: C followed by o is
// cobalt, C followed by O is carbon then oxygen. U, V and W never look at the next character;
// J and Q are no element.
struct SymbolReading {
    // 0 when the letter starts no symbol here.
    int atomicNumber = 0;
    // Letters taken by the symbol; after a failure, the letters read before the error
    // (0 for J and Q, 1 otherwise).
    int length = 0;
};

// What an upper-case letter and the byte after it name, for every such pair, indexed by
// (letter - 'A') x 256 + byte: the atomic number, plus SymbolTakesTwoLetters when the symbol
// is both. 0 where the pair is not read as a symbol alone: the letter starts no symbol, or
// it is a one-letter symbol followed by a small letter that makes no symbol with it (an
// error follows).
extern const std::array<std::uint8_t, 26 * 256> SymbolTable;
inline constexpr std::uint8_t SymbolTakesTwoLetters = 0x80;

// What `letter` followed by a byte gives when SymbolTable has 0 for the pair.
SymbolReading RecognizeUnlistedPair(char letter);

// Reads the symbol at `text`, which starts with an upper-case letter and ends with a NUL.
inline SymbolReading RecognizeSymbol(const char* text) {
    // The row's offset ('A' x 256) goes into the address of the look-up.
    const std::uint8_t entry =
        SymbolTable[static_cast<std::size_t>(static_cast<unsigned char>(text[0])) * 256 +
                    static_cast<unsigned char>(text[1]) - std::size_t{'A'} * 256];
    // Where the table has a symbol, its second letter is a small one, and a small letter
    // after it is its second letter. The length taken from the text itself is known a table
    // look-up sooner, and so is where the next term starts.
    const bool secondIsSmall = text[1] >= 'a' && text[1] <= 'z';
    if (entry != 0) [[likely]] {
        return {entry & ~SymbolTakesTwoLetters, 1 + static_cast<int>(secondIsSmall)};
    }
    return RecognizeUnlistedPair(text[0]);
}

// Records the error for an upper-case letter that starts no symbol, with the scanner where
// recognition stopped (RecognizeSymbol's length after the letter).
void ReportUnknownSymbol(char letter);

// The symbol of elements 1 to 103 ("H", "Fe"), in static storage; empty for 0.
extern const std::array<std::string_view, 104> SymbolViews;
inline std::string_view ElementSymbol(int atomicNumber) {
    return SymbolViews[static_cast<std::size_t>(atomicNumber)];
}
