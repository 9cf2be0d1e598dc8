#include "formula/grammar.h"
#include "formula/scanner.h"
#include "scan_fixture.h"

#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <string_view>

namespace {

TEST(Scanner, NextCharWalksToNulPastTheEnd) {
    StartScanning("C");
    EXPECT_EQ(ScanState.Position, 1);
    EXPECT_EQ(ScanState.Lookahead, 'C');
    NextChar();
    EXPECT_EQ(ScanState.Position, 2);
    EXPECT_EQ(ScanState.Lookahead, '\0');
}

// What the message says of a byte that can neither be a count nor start a term.
std::string CannotGoOnMessage(char c) {
    switch (c) {
    case ' ':
        return "Reason: Blank is not allowed!";
    case '(':
        return "Reason: ')' Expected!";
    case ')':
        return "Reason: There is an unmatched ) in Formula!";
    default:
        return std::string("Reason: Atomic number for  ") + c + " not found!";
    }
}

// Every byte after a uranium atom, which no second letter joins: a digit is its count, a
// capital starts the next element (listed, or named alone in the message), and any other
// byte, whether above 127 or not, stops the formula.
TEST(Scanner, OnlyDigitsMakeACountAndOnlyCapitalsStartAnElement) {
    constexpr double U = 238.0289;
    const std::string_view digits = "0123456789";
    const std::string_view capitals = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (int code = 1; code < 256; ++code) {
        const char c = static_cast<char>(code);
        const std::string formula{'U', c};
        double weight = 0.0;
        std::int32_t errorCode = -1;
        CalculateWeight(formula.c_str(), weight, errorCode);
        if (digits.find(c) != std::string_view::npos) {
            EXPECT_EQ(errorCode, 0) << code;
            EXPECT_EQ(weight, (code - '0') * U) << code;
        } else if (capitals.find(c) != std::string_view::npos && errorCode == 0) {
            EXPECT_GT(weight, U) << code;
        } else if (capitals.find(c) != std::string_view::npos) {
            EXPECT_EQ(ScanState.ErrorText,
                      std::string("Reason: Atomic number for ") + c + " not found!")
                << code;
        } else {
            EXPECT_EQ(errorCode, 1) << code;
            EXPECT_EQ(ScanState.ErrorText, CannotGoOnMessage(c)) << code;
        }
    }
}

TEST(Scanner, AfterAnErrorNothingMovesAndTheFirstMessageStays) {
    StartScanning("12)");
    ReportError("first");
    NextChar();
    MatchChar('1');
    MatchChar('x');
    EXPECT_EQ(ReadCount(), 0.0);
    EXPECT_EQ(ScanState.Position, 1);
    EXPECT_EQ(ScanState.Lookahead, '1');
    EXPECT_EQ(ScanState.Failed, 1);
    EXPECT_EQ(ScanState.ErrorText, "Reason: first!");
}

TEST(Scanner, MatchCharReportsTheUnclosedGroupAtTheEnd) {
    StartScanning("");
    MatchChar(')');
    EXPECT_EQ(ScanState.ErrorText, "Reason: ')' Expected!");
}

TEST(Scanner, ReadCountWithoutDigitReportsInteger) {
    StartScanning("x");
    EXPECT_EQ(ReadCount(), 0.0);
    EXPECT_EQ(ScanState.ErrorText, "Reason: Integer Expected!");
}

struct CountCase {
    const char* text;
    double value;
    char lookaheadAfter;
};

// Values are built digit by digit in double precision: 0.3 reads as 3 x 0.1, which is not
// the double nearest to 0.3, and 0.29 as 0.2 + 9 x (0.1 x 0.1). Twenty digits read one by
// one round differently from the correctly rounded decimal (that would end in ...e1p+63).
const CountCase CountCases[] = {
    {"12", 12.0, '\0'},
    {"2.5", 2.5, '\0'},
    {"2.", 2.0, '\0'},
    {"4.5H", 4.5, 'H'},
    {"2.5.3", 2.5, '.'},
    {"007", 7.0, '\0'},
    {"0.3", 3 * 0.1, '\0'},
    {"0.29", 9 * (0.1 * 0.1) + 2 * 0.1, '\0'},
    {"12345678901234567890", 0x1.56a95319d63e2p+63, '\0'},
};

TEST(Scanner, ReadCountFollowsTheDigitByDigitRule) {
    for (const CountCase& c : CountCases) {
        StartScanning(c.text);
        const double value = ReadCount();
        EXPECT_EQ(value, c.value) << c.text;
        EXPECT_EQ(ScanState.Lookahead, c.lookaheadAfter) << c.text;
        EXPECT_EQ(ScanState.Failed, 0) << c.text;
    }
}

TEST(Scanner, ReadCountOfHundredsOfDigitsOverflowsToInfinity) {
    StartScanning(std::string(400, '9'));
    EXPECT_TRUE(std::isinf(ReadCount()));
    EXPECT_EQ(ScanState.Lookahead, '\0');
}

} // namespace
