// The shortest text that reads back to the same double: the weight as zephrane-cli's --raw
// prints it, and every number of its records.
#pragma once

#include "numbers/usual_round_trip_text.h"
#include "numbers/whole_number_texts.h"

#include <cstddef>
#include <cstdint>

// The longest text WriteRoundTripText gives: 24 characters ("-2.2250738585072014e-308") and
// ".0", with room to spare.
inline constexpr std::size_t MaxRoundTripTextLength = 32;

// The rarer cases of WriteRoundTripText, out of line so that the usual ones need no room for
// the work they do: a whole number from SmallWholeLimit up to below 10^5 ...
char* WriteLargeWholeRoundTripText(char* out, std::uint32_t whole);
// ... and any weight that is neither a whole number below 10^5 nor one with a fixed text of
// its own.
[[gnu::noinline]] char* WriteOtherRoundTripText(char* out, double weight);

// Writes the shortest decimal text that reads back to `weight` ("18.01528", "2.09e+08") into
// `out`, which has room for MaxRoundTripTextLength characters; returns the end of the text.
// The text always has a full stop or an exponent, so that it reads as a floating-point number
// anywhere: a whole number gets ".0" ("0.0", "209.0") unless its fixed form would show digits
// beyond those that count ("1.2443703591710373e+17", not "124437035917103728"). "inf" for
// infinity and "nan" for not-a-number, whatever its sign bit. No allocation.
//
// Inline, so that each kind of number a record writes (counts, masses, shares) has its own
// branches choosing the way to write it: at one shared place the processor mispredicted the
// choice about once every other number.
[[gnu::always_inline]] inline char* WriteRoundTripText(char* out, double weight) {
    // A whole number of at most five digits, as nearly every count of atoms: its fixed form
    // is never longer than its exponent form ("1e+05" has five characters too, and a tie
    // goes to the fixed form), so the shortest text is its digits.
    if (weight >= 1.0 && weight < 1e5) {
        const auto whole = static_cast<std::uint32_t>(weight);
        if (whole == weight) {
            return whole < SmallWholeLimit ? WriteSmallWholeText(out, whole)
                                           : WriteLargeWholeRoundTripText(out, whole);
        }
    }
    // Nearly every other weight: the same text as std::to_chars gives, in a fraction of the
    // time.
    if (char* const end = WriteShortestFixedText(out, weight)) {
        return end;
    }
    return WriteOtherRoundTripText(out, weight);
}
