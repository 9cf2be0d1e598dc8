// The weight as --raw prints it.
#pragma once

#include <string>

// The shortest decimal text that reads back to the same double ("18.01528", "1e+40"),
// "inf" for infinity and "nan" for not-a-number, whatever its sign bit.
std::string RawWeightText(double weight);
