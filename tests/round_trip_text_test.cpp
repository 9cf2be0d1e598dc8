// The short cut for the round-trip text of whole numbers against the general way it stands in
// for.
#include "numbers/round_trip_text.h"

#include <charconv>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace {

std::string RoundTripText(double value) {
    char text[MaxRoundTripTextLength];
    return std::string(text, WriteRoundTripText(text, value));
}

// The shortest round-trip text with ".0" after a whole number's digits, as WriteRoundTripText
// promises for every whole number below 2^53.
std::string ExpectedWholeText(double value) {
    char text[64];
    std::string expected(text, std::to_chars(text, text + sizeof text, value).ptr);
    if (expected.find_first_of(".e") == expected.npos) {
        expected += ".0";
    }
    return expected;
}

TEST(RoundTripText, WholeNumbersAroundTheShortCut) {
    int failures = 0;
    for (int whole = 0; whole <= 300000; ++whole) {
        const auto value = static_cast<double>(whole);
        const std::string expected = ExpectedWholeText(value);
        const std::string actual = RoundTripText(value);
        if (actual != expected && ++failures <= 5) {
            ADD_FAILURE() << actual << " instead of " << expected;
        }
    }
    EXPECT_EQ(failures, 0);
    // Where exponent forms take over: "1e+05", "1.2e+05", but "10000.0" and "120000.0".
    EXPECT_EQ(RoundTripText(1e5), "1e+05");
    EXPECT_EQ(RoundTripText(10000.0), "10000.0");
    EXPECT_EQ(RoundTripText(120000.0), "120000.0");
}

} // namespace
