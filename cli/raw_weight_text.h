// The weight as --raw prints it.
#pragma once

#include <string>

// The shortest decimal text that reads back to the same double ("18.01528", "2.09e+08"),
// always with a full stop or an exponent, so that it reads as a floating-point number
// anywhere: a whole number gets ".0" ("0.0", "209.0") unless its fixed form would show
// digits beyond those that count ("1.2443703591710373e+17", not "124437035917103728").
// "inf" for infinity and "nan" for not-a-number, whatever its sign bit.
std::string RawWeightText(double weight);
