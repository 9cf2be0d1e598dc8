// Reads a checked formula from its last term back to its first.
//
// A level's weight is the sum of its terms from the last back to the first. Reading the text
// backwards once the forward scan has found it valid gives the terms in exactly that order,
// so the sum needs no list of the terms read so far: only one entry per open group.
#pragma once

#include "formula/elements.h"
#include "formula/scanner.h"

#include <string_view>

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
        // A count always follows an element or a ")", so it never reaches `first`.
        const char* const termEnd = cursor;
        while (IsDecimalDigit(cursor[-1]) || cursor[-1] == '.') {
            --cursor;
        }
        const double count = cursor == termEnd ? 1.0 : CountValue(cursor, termEnd);
        const char c = cursor[-1];
        if (c == ')') {
            visitor.GroupEnd(count);
            --cursor;
        } else if (c == '(') {
            visitor.GroupStart();
            --cursor;
        } else {
            // A small letter is always the second letter of a two-letter symbol.
            cursor -= c >= 'a' && c <= 'z' ? 2 : 1;
            visitor.Element(RecognizeSymbol(cursor).atomicNumber, count);
        }
    }
}
