// zephrane-cli's output taken apart for the end-to-end tests: lines, fields and numbers.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>

inline std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find(separator, start)) != std::string::npos;
         start = end + 1) {
        parts.push_back(text.substr(start, end - start));
    }
    parts.push_back(text.substr(start));
    return parts;
}

// The lines of an output that ends with a line end.
inline std::vector<std::string> Lines(const std::string& out) {
    EXPECT_TRUE(out.empty() || out.back() == '\n') << "unterminated output";
    std::vector<std::string> lines = Split(out, '\n');
    lines.pop_back();
    return lines;
}

inline std::uint64_t Bits(double value) {
    return std::bit_cast<std::uint64_t>(value);
}

// A number as the command printed it, read back exactly.
inline double ReadBack(const std::string& text) {
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    EXPECT_EQ(end, text.c_str() + text.size()) << text;
    EXPECT_TRUE(text.find_first_of(".e") != std::string::npos) << text << " reads as an integer";
    return value;
}
