// The texts of small whole numbers with ".0" after them, looked up.
#pragma once

#include <array>
#include <cstring>

// The table's room: nearly every count of atoms in a formula is below 1000.
inline constexpr unsigned SmallWholeLimit = 1000;

// For each whole number below SmallWholeLimit, its text ("0.0" to "999.0") and its length,
// in the last byte, so that one 8-byte copy writes the text.
struct SmallWholeText {
    char text[7];
    unsigned char length;
};
extern const std::array<SmallWholeText, SmallWholeLimit> SmallWholeTexts;

// Writes "`value`.0" for `value` below SmallWholeLimit, and scratch up to 8 bytes from `out`;
// returns the end. One copy, no branch on the number of digits.
inline char* WriteSmallWholeText(char* out, unsigned value) {
    const SmallWholeText& entry = SmallWholeTexts[value];
    std::memcpy(out, &entry, sizeof entry);
    return out + entry.length;
}
