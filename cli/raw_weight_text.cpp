#include "cli/raw_weight_text.h"

#include <charconv>
#include <cmath>

std::string RawWeightText(double weight) {
    if (std::isnan(weight)) {
        return "nan";
    }
    char text[32]; // the longest shortest form, "-2.2250738585072014e-308", has 24 characters
    const auto result = std::to_chars(text, text + sizeof text, weight);
    return std::string(text, result.ptr);
}
