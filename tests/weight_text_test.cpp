#include "case_name.h"
#include "numbers/uint128.h"
#include "numbers/weight_text.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>

namespace {

struct WeightTextCase {
    const char* name;
    double weight;
    int decimals;
    const char* text;
};

void PrintTo(const WeightTextCase& c, std::ostream* out) {
    *out << c.weight << " at " << c.decimals;
}

// Expected texts were worked out independently with exact rational arithmetic.
const WeightTextCase Cases[] = {
    {"HydrogenRoundsUp", 1.00794, 2, "1.01"},
    {"WaterShowsTrueDigits", 18.01528, 5, "18.01528"},
    {"XenonPadsWithZeros", 131.29, 5, "131.29000"},
    {"IronBelowHalfwayRoundsDown", 55.845, 2, "55.84"},
    {"IronAtThree", 55.845, 3, "55.845"},
    {"IronAtFour", 55.845, 4, "55.8450"},
    {"MagnesiumBelowHalfwayRoundsDown", 24.305, 2, "24.30"},
    {"ExactHalfRoundsUp", 0.125, 2, "0.13"},
    {"Zero", 0.0, 2, "0.00"},
    {"AmmoniumSulfate", 132.1406, 2, "132.14"},
    // 0.045 is stored just below the halfway point; the 2^-52 enlargement lifts it over.
    {"EnlargementLiftsJustBelowHalf", 0.045, 2, "0.05"},
    {"EnlargementAboveOne", 1.105, 2, "1.11"},
    {"EnlargementAtFiveDecimals", 0.020005, 5, "0.02001"},
    {"FarBelowHalfStaysDown", 2.675, 2, "2.67"},
    {"CarryIntoIntegerPart", 0.999999, 5, "1.00000"},
    {"CarryAddsAnIntegerDigit", 999999999999999.5, 2, "1000000000000000.00"},
    {"TinyValueIsZero", 5e-324, 5, "0.00000"},
    // Fifteen significant digits: decimal places after them are written as 0.
    {"FifteenDigitsCutDecimals", 123456789012.345678, 5, "123456789012.34600"},
    {"FifteenDigitsRoundInFraction", 1234567890123.45678, 2, "1234567890123.46"},
    {"FifteenDigitsNoDecimalsLeft", 999999999999999.4, 5, "999999999999999.00000"},
    {"IntegerBeyondFifteenDigits", 1234567890123456.7, 2, "1234567890123460.00"},
    {"LargeIntegerRoundsAtFifteenth", 123456789012345678901.0, 3, "123456789012346000000.000"},
    {"LargeIntegerExact", 1e22, 2, "10000000000000000000000.00"},
};

class WeightTextTest : public testing::TestWithParam<WeightTextCase> {};

TEST_P(WeightTextTest, FullStop) {
    const WeightTextCase& c = GetParam();
    EXPECT_EQ(FormatWeight(c.weight, c.decimals, '.'), c.text);
}

TEST_P(WeightTextTest, CommaTakesThePlaceOfTheFullStop) {
    const WeightTextCase& c = GetParam();
    std::string expected = c.text;
    expected[expected.find('.')] = ',';
    EXPECT_EQ(FormatWeight(c.weight, c.decimals, ','), expected);
}

INSTANTIATE_TEST_SUITE_P(Rounding, WeightTextTest, testing::ValuesIn(Cases), CaseName());

TEST(WeightText, WeightsBelowTenBillionShowTheirTrueDigitsAtFive) {
    // k / 100000 is the double nearest to a number with five decimals; its text must be
    // exactly those digits.
    std::mt19937_64 random(2024);
    std::uniform_int_distribution<long long> hundredThousandths(0, 999'999'999'999'999);
    for (int i = 0; i < 200'000; ++i) {
        const long long k = hundredThousandths(random);
        const std::string digits = std::to_string(k + 1'000'000); // at least "1" + 6 digits
        std::string expected = std::to_string(k / 100'000) + "." + digits.substr(digits.size() - 5);
        ASSERT_EQ(FormatWeight(static_cast<double>(k) / 100000.0, 5, '.'), expected) << k;
    }
}

TEST(WeightText, AbsurdWeightsGiveReadableTexts) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    EXPECT_EQ(FormatWeight(infinity, 2, '.'), "Inf");
    EXPECT_EQ(FormatWeight(infinity * 0.0, 2, '.'), "NaN");
    EXPECT_EQ(FormatWeight(1e36, 2, '.'), "1.00000000000000E+36");
    EXPECT_EQ(FormatWeight(1.00794e38, 5, ','), "1,00794000000000E+38");
    EXPECT_EQ(FormatWeight(std::numeric_limits<double>::max(), 2, '.'), "1.79769313486232E+308");
    // The largest double below 10^36 is still written in full, rounded at 15 digits.
    EXPECT_EQ(FormatWeight(std::nextafter(1e36, 0.0), 2, '.'),
              "1000000000000000000000000000000000000.00");
}

// The whole product, carries between the halves included, whichever way the compiler takes
// (the 32-bit builds have no 128-bit type of their own).
TEST(WeightText, MultiplyWideGivesTheWholeProduct) {
    struct Product {
        std::uint64_t a, b;
        UInt128 expected;
    };
    const Product products[] = {
        {~std::uint64_t{0}, ~std::uint64_t{0}, {0xFFFFFFFFFFFFFFFEu, 1}},
        {std::uint64_t{1} << 32, std::uint64_t{1} << 32, {1, 0}},
        {0x123456789ABCDEF0u, 10000000000000000000u, {0x09DE5FC9B59C71BDu, 0xD2199A3879800000u}},
        {(std::uint64_t{1} << 53) - 1, 100000, {0x30, 0xD3FFFFFFFFFE7960u}},
        {0xFFFFFFFFu, 0xFFFFFFFFu, {0, 0xFFFFFFFE00000001u}},
        {0, ~std::uint64_t{0}, {0, 0}},
    };
    for (const Product& product : products) {
        EXPECT_EQ(MultiplyWide(product.a, product.b), product.expected)
            << product.a << " x " << product.b;
    }
}

} // namespace
