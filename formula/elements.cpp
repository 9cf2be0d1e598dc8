#include "formula/elements.h"

#include "formula/scanner.h"

#include <cstdint>
#include <string>
#include <string_view>

const MassTable AtomicWeights = {
    0.0,                                                            // (none)
    1.00794,   4.002602, 6.941,      9.012182, 10.811,    12.0107,  // H  He Li Be B  C
    14.00674,  15.9994,  18.9984032, 20.1797,  22.98977,  24.305,   // N  O  F  Ne Na Mg
    26.981538, 28.0855,  30.973761,  32.066,   35.4527,   39.948,   // Al Si P  S  Cl Ar
    39.0983,   40.078,   44.95591,   47.867,   50.9415,   51.9961,  // K  Ca Sc Ti V  Cr
    54.938049, 55.845,   58.9332,    58.6934,  63.546,    65.39,    // Mn Fe Co Ni Cu Zn
    69.723,    72.61,    74.9216,    78.96,    79.904,    83.8,     // Ga Ge As Se Br Kr
    85.4678,   87.62,    88.90585,   91.224,   92.90638,  95.94,    // Rb Sr Y  Zr Nb Mo
    98.0,      101.07,   102.9055,   106.42,   107.8682,  112.411,  // Tc Ru Rh Pd Ag Cd
    114.818,   118.71,   121.76,     127.6,    126.90447, 131.29,   // In Sn Sb Te I  Xe
    132.90545, 137.327,  138.9055,   140.116,  140.90765, 144.24,   // Cs Ba La Ce Pr Nd
    145.0,     150.36,   151.964,    157.25,   158.92534, 162.5,    // Pm Sm Eu Gd Tb Dy
    164.93032, 167.26,   168.93421,  173.04,   174.967,   178.49,   // Ho Er Tm Yb Lu Hf
    180.9479,  183.84,   186.207,    190.23,   192.217,   195.078,  // Ta W  Re Os Ir Pt
    196.96655, 200.59,   204.3833,   207.2,    208.98038, 209.0,    // Au Hg Tl Pb Bi Po
    210.0,     222.0,    223.0,      226.0,    227.0,     232.0381, // At Rn Fr Ra Ac Th
    231.03588, 238.0289, 237.0,      244.0,    243.0,     247.0,    // Pa U  Np Pu Am Cm
    247.0,     251.0,    252.0,      257.0,    258.0,     259.0,    // Bk Cf Es Fm Md No
    262.0,                                                          // Lr
};

namespace {

// What a first letter allows when no listed second letter follows it.
enum class FirstLetterKind {
    TwoLetterOnly,   // A, D, E, ...: a listed second letter must follow
    OneOrTwoLetters, // B, C, F, ...: otherwise the one-letter element
    OneLetterOnly,   // U, V, W: the next character is never examined
    NoElement,       // J, Q
};

struct FirstLetter {
    FirstLetterKind kind;
    int oneLetterElement;             // atomic number, 0 where there is none
    std::array<int, 26> secondLetter; // atomic number by second letter a..z, 0 where unlisted
};

struct SymbolEntry {
    char first;
    char second;
    int atomicNumber;
};

constexpr SymbolEntry TwoLetterSymbols[] = {
    {'A', 'c', 89}, {'A', 'g', 47}, {'A', 'l', 13},  {'A', 'm', 95},  {'A', 'r', 18},
    {'A', 's', 33}, {'A', 't', 85}, {'A', 'u', 79},  {'B', 'a', 56},  {'B', 'e', 4},
    {'B', 'i', 83}, {'B', 'k', 97}, {'B', 'r', 35},  {'C', 'a', 20},  {'C', 'd', 48},
    {'C', 'e', 58}, {'C', 'f', 98}, {'C', 'l', 17},  {'C', 'm', 96},  {'C', 'o', 27},
    {'C', 'r', 24}, {'C', 's', 55}, {'C', 'u', 29},  {'D', 'y', 66},  {'E', 'r', 68},
    {'E', 's', 99}, {'E', 'u', 63}, {'F', 'e', 26},  {'F', 'm', 100}, {'F', 'r', 87},
    {'G', 'a', 31}, {'G', 'd', 64}, {'G', 'e', 32},  {'H', 'e', 2},   {'H', 'f', 72},
    {'H', 'g', 80}, {'H', 'o', 67}, {'I', 'n', 49},  {'I', 'r', 77},  {'K', 'r', 36},
    {'L', 'a', 57}, {'L', 'i', 3},  {'L', 'r', 103}, {'L', 'u', 71},  {'M', 'd', 101},
    {'M', 'g', 12}, {'M', 'n', 25}, {'M', 'o', 42},  {'N', 'a', 11},  {'N', 'b', 41},
    {'N', 'd', 60}, {'N', 'e', 10}, {'N', 'i', 28},  {'N', 'o', 102}, {'N', 'p', 93},
    {'O', 's', 76}, {'P', 'a', 91}, {'P', 'b', 82},  {'P', 'd', 46},  {'P', 'm', 61},
    {'P', 'o', 84}, {'P', 'r', 59}, {'P', 't', 78},  {'P', 'u', 94},  {'R', 'a', 88},
    {'R', 'b', 37}, {'R', 'e', 75}, {'R', 'h', 45},  {'R', 'n', 86},  {'R', 'u', 44},
    {'S', 'b', 51}, {'S', 'c', 21}, {'S', 'e', 34},  {'S', 'i', 14},  {'S', 'm', 62},
    {'S', 'n', 50}, {'S', 'r', 38}, {'T', 'a', 73},  {'T', 'b', 65},  {'T', 'c', 43},
    {'T', 'e', 52}, {'T', 'h', 90}, {'T', 'i', 22},  {'T', 'l', 81},  {'T', 'm', 69},
    {'X', 'e', 54}, {'Y', 'b', 70}, {'Z', 'n', 30},  {'Z', 'r', 40},
};

struct OneLetterEntry {
    char letter;
    FirstLetterKind kind;
    int atomicNumber;
};

constexpr OneLetterEntry OneLetterSymbols[] = {
    {'B', FirstLetterKind::OneOrTwoLetters, 5},  {'C', FirstLetterKind::OneOrTwoLetters, 6},
    {'F', FirstLetterKind::OneOrTwoLetters, 9},  {'H', FirstLetterKind::OneOrTwoLetters, 1},
    {'I', FirstLetterKind::OneOrTwoLetters, 53}, {'K', FirstLetterKind::OneOrTwoLetters, 19},
    {'N', FirstLetterKind::OneOrTwoLetters, 7},  {'O', FirstLetterKind::OneOrTwoLetters, 8},
    {'P', FirstLetterKind::OneOrTwoLetters, 15}, {'S', FirstLetterKind::OneOrTwoLetters, 16},
    {'Y', FirstLetterKind::OneOrTwoLetters, 39}, {'U', FirstLetterKind::OneLetterOnly, 92},
    {'V', FirstLetterKind::OneLetterOnly, 23},   {'W', FirstLetterKind::OneLetterOnly, 74},
    {'J', FirstLetterKind::NoElement, 0},        {'Q', FirstLetterKind::NoElement, 0},
};

// The decision table by first letter, built once at compile time from the two lists above;
// letters absent from OneLetterSymbols are two-letter only.
constexpr std::array<FirstLetter, 26> BuildRecognitionTable() {
    std::array<FirstLetter, 26> table{};
    for (auto& entry : table) {
        entry.kind = FirstLetterKind::TwoLetterOnly;
    }
    for (const auto& symbol : OneLetterSymbols) {
        auto& entry = table[static_cast<std::size_t>(symbol.letter - 'A')];
        entry.kind = symbol.kind;
        entry.oneLetterElement = symbol.atomicNumber;
    }
    for (const auto& symbol : TwoLetterSymbols) {
        table[static_cast<std::size_t>(symbol.first - 'A')]
            .secondLetter[static_cast<std::size_t>(symbol.second - 'a')] = symbol.atomicNumber;
    }
    return table;
}

constexpr std::array<FirstLetter, 26> RecognitionTable = BuildRecognitionTable();

constexpr std::size_t FollowingBytes = 256;

constexpr std::array<std::uint8_t, 26 * FollowingBytes> BuildSymbolTable() {
    std::array<std::uint8_t, 26 * FollowingBytes> table{};
    for (std::size_t letter = 0; letter < 26; ++letter) {
        const FirstLetter& first = RecognitionTable[letter];
        for (std::size_t next = 0; next < FollowingBytes; ++next) {
            const bool small = next >= 'a' && next <= 'z';
            // A small letter after a one-letter symbol that makes none with it: an error
            // follows, which RecognizeUnlistedPair deals with.
            std::uint8_t entry = small ? 0 : static_cast<std::uint8_t>(first.oneLetterElement);
            const bool looksAtNext = first.kind == FirstLetterKind::OneOrTwoLetters ||
                                     first.kind == FirstLetterKind::TwoLetterOnly;
            if (looksAtNext && small && first.secondLetter[next - 'a'] != 0) {
                entry = static_cast<std::uint8_t>(first.secondLetter[next - 'a'] |
                                                  SymbolTakesTwoLetters);
            }
            table[letter * FollowingBytes + next] = entry;
        }
    }
    return table;
}

constexpr std::array<std::array<char, 2>, 104> BuildSymbolTexts() {
    std::array<std::array<char, 2>, 104> texts{};
    for (const auto& symbol : OneLetterSymbols) {
        texts[static_cast<std::size_t>(symbol.atomicNumber)] = {symbol.letter, '\0'};
    }
    for (const auto& symbol : TwoLetterSymbols) {
        texts[static_cast<std::size_t>(symbol.atomicNumber)] = {symbol.first, symbol.second};
    }
    return texts;
}

constexpr std::array<std::array<char, 2>, 104> SymbolTexts = BuildSymbolTexts();

constexpr std::array<std::string_view, 104> BuildSymbolViews() {
    std::array<std::string_view, 104> views{};
    for (std::size_t number = 0; number < views.size(); ++number) {
        const auto& text = SymbolTexts[number];
        views[number] =
            std::string_view(text.data(), text[1] == '\0' ? (text[0] == '\0' ? 0 : 1) : 2);
    }
    return views;
}

} // namespace

const std::array<std::uint8_t, 26 * 256> SymbolTable = BuildSymbolTable();
const std::array<std::string_view, 104> SymbolViews = BuildSymbolViews();

SymbolReading RecognizeUnlistedPair(char letter) {
    const FirstLetter& first = RecognitionTable[static_cast<std::size_t>(letter - 'A')];
    // The one-letter symbol is read, and the small letter after it is the error.
    if (first.oneLetterElement != 0) {
        return {first.oneLetterElement, 1};
    }
    return {0, first.kind == FirstLetterKind::NoElement ? 0 : 1};
}

void ReportUnknownSymbol(char letter) {
    std::string message("Atomic number for ");
    message.push_back(letter);
    if (RecognitionTable[static_cast<std::size_t>(letter - 'A')].kind !=
        FirstLetterKind::NoElement) {
        // At the end of the formula there is no character to quote (CharacterAtLookahead
        // is empty), so the message never holds a NUL.
        message.append(CharacterAtLookahead());
    }
    message.append(" not found");
    ReportError(message);
}
