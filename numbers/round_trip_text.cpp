#include "numbers/round_trip_text.h"

#include "numbers/decimal_digits.h"
#include "numbers/text_cursor.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string_view>

char* WriteOtherRoundTripText(char* out, double weight) {
    if (std::isnan(weight)) {
        return WriteText(out, "nan");
    }
    // The shortest form has at most 24 characters ("-2.2250738585072014e-308").
    const auto shortest = std::to_chars(out, out + MaxRoundTripTextLength, weight).ptr;
    const std::string_view fixed(out, static_cast<std::size_t>(shortest - out));
    // A full stop, an exponent, or "inf" (the only text with an i): nothing to add.
    if (fixed.find('.') != fixed.npos || fixed.find('e') != fixed.npos || std::isinf(weight)) {
        return shortest;
    }
    // Below 2^53 every whole number is a double of its own, so every digit counts.
    if (std::fabs(weight) < 0x1p53) {
        return WriteText(shortest, ".0");
    }
    // A larger whole number. Its fixed form may end in digits that only spell out the exact binary
    // value (124437035917103728 for 1.2443703591710373e+17): then the exponent form shows
    // just the digits that count.
    char scientificText[32];
    const auto scientificEnd = std::to_chars(scientificText, scientificText + sizeof scientificText,
                                             weight, std::chars_format::scientific)
                                   .ptr;
    const std::string_view scientific(scientificText,
                                      static_cast<std::size_t>(scientificEnd - scientificText));
    std::string digits;
    std::ranges::copy_if(scientific.substr(0, scientific.find('e')), std::back_inserter(digits),
                         [](char c) { return c != '.'; });
    const std::string_view padding = fixed.substr(std::min(digits.size(), fixed.size()));
    if (!fixed.starts_with(digits) || padding.find_first_not_of('0') != padding.npos) {
        return WriteText(out, scientific);
    }
    return WriteText(shortest, ".0");
}

char* WriteLargeWholeRoundTripText(char* out, std::uint32_t whole) {
    return WriteText(WriteWholeNumber(out, whole), ".0");
}
