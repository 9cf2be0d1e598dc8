// The weight as --raw prints it.
#pragma once

#include "cli/shortest_fixed_text.h"
#include "cli/small_whole_text.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The shortest decimal text that reads back to the same double ("18.01528", "2.09e+08"),
// always with a full stop or an exponent, so that it reads as a floating-point number
// anywhere: a whole number gets ".0" ("0.0", "209.0") unless its fixed form would show
// digits beyond those that count ("1.2443703591710373e+17", not "124437035917103728").
// "inf" for infinity and "nan" for not-a-number, whatever its sign bit.
std::string RawWeightText(double weight);

// The longest text RawWeightText gives: 24 characters ("-2.2250738585072014e-308") and ".0",
// with room to spare.
inline constexpr std::size_t MaxRawWeightTextLength = 32;

// The rarer cases of WriteRawWeightText, out of line so that the usual ones need no room for
// the work they do: a whole number from SmallWholeLimit up to below 10^5 ...
char* WriteLargeWholeWeightText(char* out, std::uint32_t whole);
// ... and any weight that is neither a whole number below 10^5 nor one with a fixed text of
// its own.
[[gnu::noinline]] char* WriteOtherWeightText(char* out, double weight);

// RawWeightText written into `out`, which has room for MaxRawWeightTextLength characters;
// returns the end of the text. No allocation for any usual weight.
//
// Inline, so that each kind of number a record writes (counts, masses, shares) has its own
// branches choosing the way to write it: at one shared place the processor mispredicted the
// choice about once every other number.
[[gnu::always_inline]] inline char* WriteRawWeightText(char* out, double weight) {
    // A whole number of at most five digits, as nearly every count of atoms: its fixed form
    // is never longer than its exponent form ("1e+05" has five characters too, and a tie
    // goes to the fixed form), so the shortest text is its digits.
    if (weight >= 1.0 && weight < 1e5) {
        const auto whole = static_cast<std::uint32_t>(weight);
        if (whole == weight) {
            return whole < SmallWholeLimit ? WriteSmallWholeText(out, whole)
                                           : WriteLargeWholeWeightText(out, whole);
        }
    }
    // Nearly every other weight: the same text as std::to_chars gives, in a fraction of the
    // time.
    if (char* const end = WriteShortestFixedText(out, weight)) {
        return end;
    }
    return WriteOtherWeightText(out, weight);
}
