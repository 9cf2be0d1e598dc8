// The weight as --raw prints it.
#pragma once

#include <cstddef>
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

// RawWeightText written into `out`, which has room for MaxRawWeightTextLength characters;
// returns the end of the text. No allocation for any usual weight.
char* WriteRawWeightText(char* out, double weight);

// RawWeightText appended to `out`, written in place: no string for each number of a record.
void AppendRawWeightText(std::string& out, double weight);
