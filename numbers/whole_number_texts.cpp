/*
 * Builds, before any code runs, the table from which WriteSmallWholeText copies its eight bytes.
 */
#include "numbers/whole_number_texts.h"

constinit const std::array<SmallWholeText, SmallWholeLimit> SmallWholeTexts = [] {
    std::array<SmallWholeText, SmallWholeLimit> texts{};
    for (unsigned value = 0; value < SmallWholeLimit; ++value) {
        SmallWholeText& entry = texts[value];
        char digits[3];
        int count = 0;
        // The count test lets 0 through once, giving "0.0"; 120 yields 0, 2, 1, which the next
        // loop reverses.
        for (unsigned rest = value; count == 0 || rest != 0; rest /= 10) {
            digits[count++] = static_cast<char>('0' + rest % 10);
        }
        int length = 0;
        while (count > 0) {
            entry.text[length++] = digits[--count];
        }
        entry.text[length++] = '.';
        entry.text[length++] = '0';
        entry.length = static_cast<unsigned char>(length);
    }
    return texts;
}();
