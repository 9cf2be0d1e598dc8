// The weight as --raw prints it.
#pragma once

#include <string>

// The shortest decimal text that reads back to the same double, always with a full stop or
// an exponent, so that it reads as a floating-point number anywhere: in fixed notation with
// at least one decimal when every digit of it counts ("18.01528", "0.0", "209.0"), otherwise
// in exponent form ("1.00794000000000016e+20", "1e+40"). "inf" for infinity and "nan" for
// not-a-number, whatever its sign bit.
std::string RawWeightText(double weight);
