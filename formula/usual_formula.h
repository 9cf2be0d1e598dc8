// The weight of a formula of the usual kind, read without a branch on each character.
//
// In a file of formulas, whether a count follows a symbol, how many digits it has and where
// the formula ends are as good as random, and a branch on each of them is guessed wrong
// often: reading one character after the other spends about a quarter of its time on such
// wrong guesses. Here the characters are classified all at once into bit masks and the terms
// are taken from the masks, last first, with the same products and sums as the evaluator, so
// the weight is the same bit for bit. Only groups and decimals, rarer, take branches.
#pragma once

#include <cstddef>

// Bytes from a formula's end on that WeighUsualFormula may read (and ignore).
inline constexpr std::size_t UsualFormulaReadAhead = 32;

// The longest formula WeighUsualFormula reads.
inline constexpr std::size_t UsualFormulaMaxLength = 31;

// Sets `weight` to the weight CalculateWeight gives `text`, bit for bit, and returns true, when
// `text` is a formula of the usual kind: at most UsualFormulaMaxLength characters of element
// symbols, groups and counts, no count with more than 3 digits in a row. Returns false for any
// other text, erroneous ones included, which CalculateWeight then evaluates. A NUL must follow
// the text, as for the evaluator, and UsualFormulaReadAhead bytes from the text's end on must
// be readable.
bool WeighUsualFormula(const char* text, std::size_t length, double& weight);
