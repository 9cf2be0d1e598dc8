// Reads a checked formula from its last term back to its first.
//
// A level's weight is the sum of its terms from the last back to the first. Reading the text
// backwards once the forward scan has found it valid gives the terms in exactly that order,
// so the sum needs no list of the terms read so far: only one entry per open group.
#pragma once

#include "formula/elements.h"
#include "formula/scanner.h"

#include <cstdint>
#include <string_view>

// The count that ends at `end`, read backwards; `cursor` moves to its first character. 1
// when there is none. A count always follows an element or a ")", so it never reaches the
// start of the text.
inline double ReadCountBackward(const char*& cursor) {
    const char* const end = cursor;
    // Integer counts of up to ExactCountDigits digits, the usual kind, are added up at once.
    std::uint64_t value = 0;
    std::uint64_t place = 1;
    for (int digits = 0; digits < ExactCountDigits && IsDecimalDigit(cursor[-1]); ++digits) {
        --cursor;
        value += static_cast<std::uint64_t>(*cursor - '0') * place;
        place *= 10;
    }
    if (cursor[-1] != '.' && !IsDecimalDigit(cursor[-1])) {
        return cursor == end ? 1.0 : static_cast<double>(value);
    }
    // Decimal counts and longer ones are read forwards, the one exact way.
    while (cursor[-1] == '.' || IsDecimalDigit(cursor[-1])) {
        --cursor;
    }
    return ReadCountAt(cursor).value;
}

// Calls, from the end of `text` back to its start:
//   visitor.Element(atomicNumber, count)  for an element term,
//   visitor.GroupEnd(count)               at the ")" of a group (its count follows it),
//   visitor.GroupStart()                  at its "(".
// A term without a count has the count 1. `text` must be one or more whole levels that the
// forward scan (CheckLevel) has accepted; nothing is checked here.
template <typename Visitor> void ReadBackward(std::string_view text, Visitor& visitor) {
    const char* const first = text.data();
    const char* cursor = first + text.size();
    while (cursor != first) {
        const char c = cursor[-1];
        if (c == '(') {
            visitor.GroupStart();
            --cursor;
            continue;
        }
        const double count = ReadCountBackward(cursor);
        const char last = cursor[-1];
        if (last == ')') {
            visitor.GroupEnd(count);
            --cursor;
        } else {
            // A small letter is always the second letter of a two-letter symbol.
            cursor -= last >= 'a' && last <= 'z' ? 2 : 1;
            visitor.Element(RecognizeSymbol(cursor).atomicNumber, count);
        }
    }
}
