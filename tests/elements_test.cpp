#include "formula/elements.h"
#include "scan_fixture.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>

namespace {

struct Element {
    const char* symbol;
    double weight;
};

// Elements 1 to 103 in order of atomic number, with their standard atomic weights.
const Element Elements[] = {
    {"H", 1.00794},    {"He", 4.002602},  {"Li", 6.941},     {"Be", 9.012182},  {"B", 10.811},
    {"C", 12.0107},    {"N", 14.00674},   {"O", 15.9994},    {"F", 18.9984032}, {"Ne", 20.1797},
    {"Na", 22.98977},  {"Mg", 24.305},    {"Al", 26.981538}, {"Si", 28.0855},   {"P", 30.973761},
    {"S", 32.066},     {"Cl", 35.4527},   {"Ar", 39.948},    {"K", 39.0983},    {"Ca", 40.078},
    {"Sc", 44.95591},  {"Ti", 47.867},    {"V", 50.9415},    {"Cr", 51.9961},   {"Mn", 54.938049},
    {"Fe", 55.845},    {"Co", 58.9332},   {"Ni", 58.6934},   {"Cu", 63.546},    {"Zn", 65.39},
    {"Ga", 69.723},    {"Ge", 72.61},     {"As", 74.9216},   {"Se", 78.96},     {"Br", 79.904},
    {"Kr", 83.8},      {"Rb", 85.4678},   {"Sr", 87.62},     {"Y", 88.90585},   {"Zr", 91.224},
    {"Nb", 92.90638},  {"Mo", 95.94},     {"Tc", 98.0},      {"Ru", 101.07},    {"Rh", 102.9055},
    {"Pd", 106.42},    {"Ag", 107.8682},  {"Cd", 112.411},   {"In", 114.818},   {"Sn", 118.71},
    {"Sb", 121.76},    {"Te", 127.6},     {"I", 126.90447},  {"Xe", 131.29},    {"Cs", 132.90545},
    {"Ba", 137.327},   {"La", 138.9055},  {"Ce", 140.116},   {"Pr", 140.90765}, {"Nd", 144.24},
    {"Pm", 145.0},     {"Sm", 150.36},    {"Eu", 151.964},   {"Gd", 157.25},    {"Tb", 158.92534},
    {"Dy", 162.5},     {"Ho", 164.93032}, {"Er", 167.26},    {"Tm", 168.93421}, {"Yb", 173.04},
    {"Lu", 174.967},   {"Hf", 178.49},    {"Ta", 180.9479},  {"W", 183.84},     {"Re", 186.207},
    {"Os", 190.23},    {"Ir", 192.217},   {"Pt", 195.078},   {"Au", 196.96655}, {"Hg", 200.59},
    {"Tl", 204.3833},  {"Pb", 207.2},     {"Bi", 208.98038}, {"Po", 209.0},     {"At", 210.0},
    {"Rn", 222.0},     {"Fr", 223.0},     {"Ra", 226.0},     {"Ac", 227.0},     {"Th", 232.0381},
    {"Pa", 231.03588}, {"U", 238.0289},   {"Np", 237.0},     {"Pu", 244.0},     {"Am", 243.0},
    {"Cm", 247.0},     {"Bk", 247.0},     {"Cf", 251.0},     {"Es", 252.0},     {"Fm", 257.0},
    {"Md", 258.0},     {"No", 259.0},     {"Lr", 262.0},
};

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
