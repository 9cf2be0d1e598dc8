// The text of a weight as the result field shows it.
#pragma once

#include <cstddef>
#include <string>

// Fixed-point text of `weight` with exactly `decimals` decimals (0 to 5), rounded half up
// at the last place, with `decimalSymbol` as the decimal point. Pure; the digits come from
// the exact binary value, so the text is the same on every compiler and CPU.
//
// Before rounding, the fraction is enlarged by 2^-52 of itself, so that a value whose
// binary form lies exactly halfway rounds up (0.125 gives 0.13 at two decimals) while one
// just below stays below (55.845 gives 55.84). At most 15 significant digits are worked
// out; places after them are written as 0. Weights of 10^36 and more are written in
// exponent form with 15 significant digits ("1.00000000000000E+36"); infinity and
// not-a-number give "Inf" and "NaN".
std::string FormatWeight(double weight, int decimals, char decimalSymbol = '.');

// The longest text FormatWeight gives: a minus, 36 integer digits, the decimal symbol and 5
// decimals.
inline constexpr std::size_t MaxWeightTextLength = 48;

// FormatWeight writing into `out`, which has room for MaxWeightTextLength characters;
// returns the end of the text. No allocation.
char* FormatWeightTo(char* out, double weight, int decimals, char decimalSymbol = '.');
