// The result text of a weight, as the plain format prints it and the records repeat it.
#pragma once

#include "cli/formats/printable_ascii.h"
#include "numbers/round_trip_text.h"
#include "numbers/small_weight_text.h"
#include "numbers/weight_text.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string_view>

// How a run writes its weights: with its decimals and decimal symbol, or with --raw as the
// shortest text that reads back to the same double.
class ResultText {
public:
    ResultText(bool raw, int decimals, char decimalSymbol)
        : raw_(raw), style_(decimals, decimalSymbol),
          // Texts are digits, letters, signs, full stops and the decimal symbol.
          jsonPlain_(raw || JsonPlainPrefix(std::string_view(&decimalSymbol, 1)) == 1) {}

    // The longest text Write gives.
    static constexpr std::size_t MaxLength = std::max(MaxRoundTripTextLength, MaxWeightTextLength);

    // Writes the text of `weight` from `out`, which has room for MaxLength characters, and
    // returns its end. Meant to write straight where the text goes: a text written aside and
    // copied is read back in other pieces than those that wrote it, and the processor waits
    // for the pieces to reach the cache before it can read them.
    [[gnu::always_inline]] char* Write(char* out, double weight) const {
        return raw_ ? WriteRoundTripText(out, weight) : WriteWeightText(out, weight, style_);
    }

    // Whether every text goes into a JSON string as it is: it holds neither '"' nor '\\' nor a
    // control character, unless the decimal symbol is one of them.
    bool JsonPlain() const { return jsonPlain_; }

private:
    bool raw_;
    WeightTextStyle style_;
    bool jsonPlain_;
};

// The room WriteTabSeparated needs for `count` values.
constexpr std::size_t TabSeparatedLength(std::size_t count) {
    return count * (1 + ResultText::MaxLength);
}

// Writes a tab and the text of each of `values` from `out`, or "?" for each when `unknown`
// (after an error): the m/z of the ions after the mass, in the plain format and in TSV.
// Returns the end.
[[gnu::always_inline]] inline char* WriteTabSeparated(char* out, std::span<const double> values,
                                                      const ResultText& resultText, bool unknown) {
    for (const double value : values) {
        *out++ = '\t';
        if (unknown) {
            *out++ = '?';
        } else {
            out = resultText.Write(out, value);
        }
    }
    return out;
}
