// The composition of a formula as a small table of texts, for people to read: the window's
// tool tip and zephrane-cli's plain format show it.
#pragma once

#include "formula/composition.h"
#include "numbers/decimal_digits.h"
#include "numbers/small_weight_text.h"
#include "numbers/weight_text.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct CompositionRow {
    std::string Element; // "C", "Fe"
    std::string Count;   // "6"; a count with a fraction, as in 4.5, with the decimals
    std::string Mass;    // with the decimals
    std::string Percent; // the share of the weight in percent, with the decimals; empty
                         // when the weight is 0
};

// One row per element of `composition`, in its order. Every number is written like the
// weight itself (FormatWeight) with `decimals` decimals and `decimalSymbol`; a whole count
// below 10^15 without decimals.
std::vector<CompositionRow> CompositionTable(const std::vector<ElementShare>& composition,
                                             int decimals, char decimalSymbol);

// The number texts of one row, as CompositionTable writes them, kept in place: no string is
// made, for a program writing millions of rows.
class CompositionCells {
public:
    // Texts to be written: a table of rows costs nothing before its rows are written.
    CompositionCells() = default;
    CompositionCells(const ElementShare& share, int decimals, char decimalSymbol) {
        Write(share, decimals, decimalSymbol);
    }
    void Write(const ElementShare& share, int decimals, char decimalSymbol);

    std::string_view Count() const { return {count_, countSize_}; }
    std::string_view Mass() const { return {mass_, massSize_}; }
    std::string_view Percent() const { return {percent_, percentSize_}; }

private:
    // The texts of FormatWeightTo, with room for its scratch bytes.
    char count_[MaxWeightTextLength];
    char mass_[MaxWeightTextLength];
    char percent_[MaxWeightTextLength];
    std::size_t countSize_;
    std::size_t massSize_;
    std::size_t percentSize_;
};

// The number texts of one row as CompositionCells writes them, made the short way (see
// small_weight_text.h) in registers, for a writer on a little-endian machine.
struct ShortCells {
    ShortText count;
    ShortText mass;
    ShortText percent;
};

// Fills `cells` and returns true when the count, the mass and the percentage are all within
// the short way's range (a row without a percentage is not); else false, and `cells` is
// scratch. Inline: it runs for every element of every formula.
inline bool MakeShortCells(const ElementShare& share, const WeightTextStyle& style,
                           ShortCells& cells) {
    SmallValue count;
    SmallValue mass;
    SmallValue percent;
    if (!share.Fraction || !SplitSmallValue(share.Count, count) ||
        !SplitSmallValue(share.Mass, mass) || !SplitSmallValue(*share.Fraction * 100.0, percent)) {
        return false;
    }
    // A whole count, nearly every one, is its digits alone.
    cells.count = count.fraction == 0 ? WholeNumberText(count.integerPart)
                                      : SmallWeightText(RoundSmallValue(count, style.unit), style);
    cells.mass = SmallWeightText(RoundSmallValue(mass, style.unit), style);
    cells.percent = SmallWeightText(RoundSmallValue(percent, style.unit), style);
    return true;
}
