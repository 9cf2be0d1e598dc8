// Random valid formulas for the tests, with their weights worked out independently.
#pragma once

#include "element_list.h"

#include <cstdint>
#include <random>
#include <string>

// A random formula built as a tree, with its weight worked out recursively: each term adds
// count x weight to the sum of the rest of its level.
class RandomFormula {
public:
    explicit RandomFormula(std::uint32_t seed) : random_(seed) {}

    // Appends a level of up to `terms` terms to `text` and returns its weight.
    double Level(std::string& text, int depth) {
        const int terms = Pick(0, 5);
        return Terms(text, depth, terms);
    }

private:
    double Terms(std::string& text, int depth, int terms) {
        if (terms == 0) {
            return 0.0;
        }
        double term = 0.0;
        if (depth < 4 && Pick(0, 4) == 0) {
            text += '(';
            term = Level(text, depth + 1);
            text += ')';
        } else {
            const Element& element = Elements[Pick(0, 102)];
            text += element.symbol;
            term = element.weight;
        }
        const double count = Count(text);
        const double rest = Terms(text, depth, terms - 1);
        return rest + count * term;
    }

    // Appends an optional count and returns its value, read digit by digit.
    double Count(std::string& text) {
        if (Pick(0, 2) == 0) {
            return 1.0;
        }
        double value = 0.0;
        for (int digits = Pick(1, 3); digits > 0; --digits) {
            const int digit = Pick(0, 9);
            text += static_cast<char>('0' + digit);
            value = value * 10 + digit;
        }
        if (Pick(0, 3) == 0) {
            text += '.';
            double scale = 0.1;
            for (int digits = Pick(0, 3); digits > 0; --digits) {
                const int digit = Pick(0, 9);
                text += static_cast<char>('0' + digit);
                value = digit * scale + value;
                scale *= 0.1;
            }
        }
        return value;
    }

    int Pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }

    std::mt19937 random_;
};
