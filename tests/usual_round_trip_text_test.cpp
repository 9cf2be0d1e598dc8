// WriteShortestFixedText against the standard library's shortest text, on the doubles where
// the two ways could part: every exponent in the range, values with short texts and their
// neighbours, the neighbours of powers of two (where the spacing of doubles changes), the
// largest values, whose texts can end exactly halfway between two candidates, and the
// fractions, down to where the exponent form takes over.
#include "numbers/digit_blocks.h"
#include "numbers/usual_round_trip_text.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Empty when WriteShortestFixedText is right about `value`, else what went wrong.
std::string Mismatch(double value) {
    char expected[64];
    int exponent = 0;
    const auto expectedEnd = std::to_chars(expected, expected + sizeof expected, value).ptr;
    const std::string_view expectedText(expected, static_cast<std::size_t>(expectedEnd - expected));
    // Only fixed texts with a point are its own; whole numbers and exponent forms are not,
    // nor texts below 0.001 and powers of two below 1.
    const bool powerOfTwo = std::frexp(value, &exponent) == 0.5;
    const bool itsOwn =
        value >= 0x1p-10 && !(value < 1 && powerOfTwo) && !expectedText.starts_with("0.000") &&
        expectedText.find('.') != expectedText.npos && expectedText.find('e') == expectedText.npos;
    char actual[32];
    const char* const actualEnd = WriteShortestFixedText(actual, value);
    if (!itsOwn) {
        return actualEnd == nullptr ? "" : "wrote a text for " + std::string(expectedText);
    }
    if (actualEnd == nullptr) {
        return "no text for " + std::string(expectedText);
    }
    const std::string_view actualText(actual, static_cast<std::size_t>(actualEnd - actual));
    return actualText == expectedText
               ? ""
               : std::string(actualText) + " instead of " + std::string(expectedText);
}

// Checks every value and reports the first few that fail, with how many failed in all.
void ExpectAllRight(const std::vector<double>& values) {
    int failures = 0;
    for (const double value : values) {
        const std::string mismatch = Mismatch(value);
        if (!mismatch.empty() && ++failures <= 5) {
            ADD_FAILURE() << mismatch;
        }
    }
    EXPECT_EQ(failures, 0) << "of " << values.size();
}

double WithBits(std::uint64_t bits) {
    return std::bit_cast<double>(bits);
}

TEST(ShortestFixedText, AgreesOnRandomDoublesOfEveryExponent) {
    std::mt19937_64 random(20261216);
    std::vector<double> values;
    // From 2^-11, below the fractions' range, to 2^53.
    for (std::uint64_t exponent = 1012; exponent <= 1075; ++exponent) {
        for (int i = 0; i < 20000; ++i) {
            values.push_back(WithBits(exponent << 52 | (random() >> 12)));
        }
    }
    ExpectAllRight(values);
}

TEST(ShortestFixedText, AgreesOnShortDecimalsAndTheirNeighbours) {
    std::mt19937_64 random(7);
    std::vector<double> values;
    for (int decimals = 1; decimals <= 8; ++decimals) {
        for (int i = 0; i < 30000; ++i) {
            const std::uint64_t digits = random() % 10000000000u;
            // Every third a fraction below 1, its decimals after up to three zeros.
            const bool fraction = i % 3 == 0;
            const std::string zeros(fraction ? digits % 4 : 0, '0');
            const std::string text =
                (fraction ? "0" : std::to_string(digits / 100)) + "." + zeros +
                std::to_string(digits % 100000000).substr(0, static_cast<std::size_t>(decimals));
            const double value = std::strtod(text.c_str(), nullptr);
            values.insert(values.end(),
                          {value, std::nextafter(value, 0.0), std::nextafter(value, 1e300)});
        }
    }
    ExpectAllRight(values);
}

// Adds `at` and its `steps` nearest doubles on either side to `values`.
void AddWithNeighbours(std::vector<double>& values, double at, int steps) {
    double below = at;
    double above = at;
    for (int step = 0; step < steps; ++step) {
        below = std::nextafter(below, 0.0);
        above = std::nextafter(above, 1e300);
        values.insert(values.end(), {below, above});
    }
    values.push_back(at);
}

TEST(ShortestFixedText, AgreesAroundPowersOfTwo) {
    std::vector<double> values;
    for (int power = -11; power <= 53; ++power) {
        AddWithNeighbours(values, std::ldexp(1.0, power), 50);
    }
    ExpectAllRight(values);
}

TEST(ShortestFixedText, AgreesOnTheLargestValuesWhereTextsCanTie) {
    // From 2^49 on a double has at most 4 bits after the point, so its text can lie exactly
    // halfway between two candidates of the same length.
    std::vector<double> values;
    for (int power = 49; power <= 52; ++power) {
        for (std::uint64_t step = 0; step < 4096; ++step) {
            values.push_back(std::ldexp(1.0, power) + std::ldexp(static_cast<double>(step), -4));
            values.push_back(std::ldexp(1.0, power + 1) -
                             std::ldexp(static_cast<double>(step), -4));
        }
    }
    ExpectAllRight(values);
}

TEST(ShortestFixedText, AgreesOnFractionsAtTheEndsOfTheirRange) {
    // Around 1, 0.1, 0.01 and 0.001, where the number of leading zeros changes, and the
    // largest fraction below 1.
    std::vector<double> values;
    for (const double at : {1.0, 0.1, 0.01, 0.001, 0.0011, 0.00099999999999999}) {
        AddWithNeighbours(values, at, 2000);
    }
    ExpectAllRight(values);
}

TEST(ShortestFixedText, AgreesOnMassesAndSharesOfRandomCompositions) {
    // The numbers a composition shows: counts times atomic weights of up to six decimals,
    // which mostly have short texts, their sums, and each mass's share of the sum, which
    // nearly always has 16 or 17 digits.
    std::mt19937_64 random(42);
    std::vector<double> values;
    for (int formula = 0; formula < 100000; ++formula) {
        double masses[4];
        double weight = 0;
        for (double& mass : masses) {
            const double scale = std::pow(10.0, static_cast<double>(random() % 7));
            const double atomicWeight =
                static_cast<double>(1 + random() % static_cast<std::uint64_t>(300 * scale)) / scale;
            const double count = random() % 4 == 0 ? static_cast<double>(random() % 1000) / 100.0
                                                   : static_cast<double>(1 + random() % 1000);
            mass = count * atomicWeight;
            weight += mass;
            values.push_back(mass);
        }
        values.push_back(weight);
        for (const double mass : masses) {
            values.push_back(mass / weight);
        }
    }
    ExpectAllRight(values);
}

TEST(ShortestFixedText, LeavesOtherValuesAlone) {
    for (const double value :
         {0.0, 0.5, 0x1p-10, 0.0009999, 0.0001, 0x1.fffffffffffffp-11, 1e-300, -0.5, -1.5, -18.015,
          9007199254740992.0, 1e300, 18.0, 1.0, HUGE_VAL, std::nan("")}) {
        char text[32];
        EXPECT_EQ(WriteShortestFixedText(text, value), nullptr) << value;
    }
}

TEST(SixteenDigits, AgreeWithPrintfWithTrailingZerosLeftOff) {
    std::mt19937_64 random(16);
    int failures = 0;
    for (int i = 0; i < 200000; ++i) {
        // Runs of zeros at either end of either number, and numbers with every digit count.
        const auto first =
            static_cast<std::uint32_t>(random() % 100000000 / (i % 4 == 0 ? 10000000 : 1) *
                                       (i % 3 == 0 ? 1000 : 1) % 100000000);
        const auto second =
            static_cast<std::uint32_t>(i % 5 == 0 ? 0
                                                  : random() % 100000000 / (i % 7 == 0 ? 1000 : 1) *
                                                        (i % 2 == 0 ? 100 : 1) % 100000000);
        if (first == 0 && second == 0) {
            continue;
        }
        char expected[24];
        std::snprintf(expected, sizeof expected, "%08u%08u", static_cast<unsigned>(first),
                      static_cast<unsigned>(second));
        std::string_view expectedText(expected);
        expectedText = expectedText.substr(0, expectedText.find_last_not_of('0') + 1);
        char actual[16];
        const char* const end = WriteSixteenDigitsTrimmed(actual, first, second);
        const std::string_view actualText(actual, static_cast<std::size_t>(end - actual));
        if (actualText != expectedText && ++failures <= 5) {
            ADD_FAILURE() << actualText << " instead of " << expectedText;
        }
    }
    EXPECT_EQ(failures, 0);
}

} // namespace
