// The shortest decimal text of a usual weight, worked out without the general algorithm.
#pragma once

// For a double from 1 up to 2^53 that is not a whole number, and whose shortest
// round-trip text is not a whole number either, writes that text in fixed form ("18.015",
// "132.13400000000001"): the fewest digits that read back to the same double, the closest
// of them to its exact value, a tie going to the even last digit; the same text that
// std::to_chars gives. The same for a double from 2^-10 up to 1 that is not a power of two
// and whose text is at least 0.001 ("0.4001", "0.07"), the share of an
// element in its formula. Writes at most 26 bytes from `out`, scratch included, and returns
// the end. Returns nullptr, having written nothing that counts, for any other double.
char* WriteShortestFixedText(char* out, double value);
