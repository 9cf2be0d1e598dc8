#include "element_list.h"
#include "formula/elements.h"
#include "scan_fixture.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace {

TEST(Elements, TableHoldsEveryWeightAtItsAtomicNumber) {
    ASSERT_EQ(std::size(Elements), 103u);
    EXPECT_EQ(AtomicWeights[0], 0.0);
    for (std::size_t z = 1; z <= 103; ++z) {
        EXPECT_EQ(AtomicWeights[z], Elements[z - 1].weight) << Elements[z - 1].symbol;
    }
}

TEST(Elements, EverySymbolIsReadWholeToItsWeight) {
    for (const Element& element : Elements) {
        StartScanning(element.symbol);
        EXPECT_EQ(ReadElement(), element.weight) << element.symbol;
        EXPECT_EQ(ScanState.Failed, 0) << element.symbol;
        EXPECT_EQ(ScanState.Lookahead, '\0') << element.symbol;
    }
}

bool IsListedSymbol(char first, char second) {
    for (const Element& element : Elements) {
        if (element.symbol[0] == first && element.symbol[1] == second) {
            return true;
        }
    }
    return false;
}

// Every first letter followed by every byte: a listed pair is one symbol; otherwise a
// one-letter element consumes only its letter, and any other letter is an error.
TEST(Elements, EveryFirstLetterAgainstEveryFollowingByte) {
    for (char first = 'A'; first <= 'Z'; ++first) {
        for (int code = 1; code < 256; ++code) {
            const char next = static_cast<char>(code);
            StartScanning(std::string{first, next});
            const double weight = ReadElement();
            const bool neverLooks = first == 'U' || first == 'V' || first == 'W';
            if (!neverLooks && IsListedSymbol(first, next)) {
                EXPECT_GT(weight, 0.0) << first << next;
                EXPECT_EQ(ScanState.Position, 3) << first << next;
            } else if (IsListedSymbol(first, '\0')) {
                EXPECT_GT(weight, 0.0) << first << code;
                EXPECT_EQ(ScanState.Failed, 0) << first << code;
                EXPECT_EQ(ScanState.Position, 2) << first << code;
                EXPECT_EQ(ScanState.Lookahead, next) << first << code;
            } else {
                EXPECT_EQ(weight, 0.0) << first << code;
                EXPECT_EQ(ScanState.Failed, 1) << first << code;
            }
        }
    }
}

TEST(Elements, OneLetterSymbolStepsBackAndRereads) {
    StartScanning("C");
    EXPECT_EQ(ReadElement(), 12.0107);
    EXPECT_EQ(ScanState.Position, 2);
    EXPECT_EQ(ScanState.Lookahead, '\0');

    StartScanning("Hx");
    EXPECT_EQ(ReadElement(), 1.00794);
    EXPECT_EQ(ScanState.Lookahead, 'x');

    StartScanning("Uu");
    EXPECT_EQ(ReadElement(), 238.0289);
    EXPECT_EQ(ScanState.Lookahead, 'u');
}

struct UnknownSymbolCase {
    const char* formula;
    const char* errorText;
    std::int64_t positionAfter;
};

// The message names the letter and the character after it, except for J and Q (which
// never look at it), and except at the end of the formula, where there is none to name.
// A well-formed UTF-8 character is quoted whole, a stray byte alone.
const UnknownSymbolCase UnknownSymbols[] = {
    {"Ax", "Reason: Atomic number for Ax not found!", 2},
    {"Rf", "Reason: Atomic number for Rf not found!", 2},
    {"Q2", "Reason: Atomic number for Q not found!", 1},
    {"J", "Reason: Atomic number for J not found!", 1},
    {"A", "Reason: Atomic number for A not found!", 2},
    {"Z ", "Reason: Atomic number for Z  not found!", 2},
    {"X\xC3\xA9", "Reason: Atomic number for X\xC3\xA9 not found!", 2},
    {"T\xC3", "Reason: Atomic number for T\xC3 not found!", 2},
};

TEST(Elements, UnknownSymbolsGiveTheirMessage) {
    for (const UnknownSymbolCase& c : UnknownSymbols) {
        StartScanning(c.formula);
        EXPECT_EQ(ReadElement(), 0.0) << c.formula;
        EXPECT_EQ(ScanState.Position, c.positionAfter) << c.formula;
        EXPECT_EQ(ScanState.ErrorText, c.errorText) << c.formula;
    }
}

} // namespace
