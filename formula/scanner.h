// Character-level machinery of the formula evaluator: the one scan state that every
// evaluation runs on, the single-character lookahead, the count reader and the
// error discipline.
//
// Error discipline: the first error is recorded once (Failed plus ErrorText). From then
// on every routine returns at once without consuming input, so the evaluation runs out
// on its own and the caller reads the outcome from the record. Nothing throws.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct TScanState {
    // The formula being evaluated, leading blanks removed, followed in memory by a NUL.
    // Indices count from 1. Views the caller's text: no copy is made, so it is valid as
    // long as that text is.
    std::string_view Source;
    // Index in Source of the character held in Lookahead: 0 before the first advance,
    // Source.size() + 1 once past the end. 64 bits wide so that formulas beyond 2 GiB
    // cannot overflow it.
    std::int64_t Position = 0;
    // Source[Position], or NUL once past the end.
    char Lookahead = '\0';
    // 0 until the first error of the evaluation, then 1.
    std::int32_t Failed = 0;
    // Empty, or the whole message of the recorded error: "Reason: " + text + "!".
    std::string ErrorText;
};

// The scan state. Each thread has its own, so that threads may evaluate at the same time;
// on one thread, evaluations run one at a time.
extern thread_local TScanState ScanState;

// The evaluator's own way to ScanState: a thread_local object with a destructor is reached
// from other files through a call that checks it is set up, on every use; a plain pointer
// to it is one load. Set on the thread's first evaluation.
extern constinit thread_local TScanState* ThisThreadsScanState;
TScanState& BindScanState();
inline TScanState& CurrentScanState() {
    TScanState* const state = ThisThreadsScanState;
    return state != nullptr ? *state : BindScanState();
}

// Puts the scanner on the character at `position` (counted from 1), NUL past the end.
inline void StandAt(TScanState& state, std::int64_t position) {
    state.Position = position;
    const auto length = static_cast<std::int64_t>(state.Source.size());
    state.Lookahead =
        position > length ? '\0' : state.Source[static_cast<std::size_t>(position - 1)];
}
inline void StandAt(std::int64_t position) {
    StandAt(CurrentScanState(), position);
}

// Advances the lookahead by one character; does nothing once an error is recorded.
inline void NextChar(TScanState& state) {
    if (state.Failed != 0) {
        return;
    }
    StandAt(state, state.Position + 1);
}
inline void NextChar() {
    NextChar(CurrentScanState());
}

inline bool IsUpperLetter(char c) {
    return c >= 'A' && c <= 'Z';
}
inline bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

// Records an error as "Reason: " + message + "!". Always overwrites: callers only call it
// while no error is recorded, which keeps the first error the one that stays.
void ReportError(std::string_view message);

// Records that `what` was expected at the lookahead.
void ReportExpected(std::string_view what);

// Consumes c when it is the lookahead, otherwise records "'c' Expected".
void MatchChar(char c);

// Up to this many digits, value x 10 + digit stays exact in double precision, so a count's
// digits may be added up as an integer: the same value with less work.
inline constexpr int ExactCountDigits = 15;

// A count as read from the text: its value and the first character after it.
struct CountReading {
    double value;
    const char* end;
};

// Goes on reading a count at `cursor` after its first digits, whose value is `value`:
// further digits, then a full stop and the fraction's digits.
CountReading ReadRestOfCount(const char* cursor, double value);

// Reads the count at `cursor`, if one starts there: digits, then optionally a full stop and
// more digits. No sign, no exponent and no limit on the number of digits; the value is built
// in double precision digit by digit, so a huge count overflows to infinity. 1 when there is
// none (a term without a count). The text must end with a NUL.
inline CountReading ReadCountAt(const char* cursor) {
    if (!IsDecimalDigit(*cursor)) {
        return {1.0, cursor};
    }
    std::uint64_t exact = 0;
    for (int digits = 0; digits < ExactCountDigits && IsDecimalDigit(*cursor); ++digits) {
        exact = exact * 10 + static_cast<std::uint64_t>(*cursor - '0');
        ++cursor;
    }
    const double value = static_cast<double>(exact);
    if (IsDecimalDigit(*cursor) || *cursor == '.') {
        return ReadRestOfCount(cursor, value);
    }
    return {value, cursor};
}

// The length of the character at the start of `bytes` (not empty): that of the well-formed
// UTF-8 sequence there, or 1 for any other byte.
std::size_t CharacterLength(std::string_view bytes);

// The character of Source at Position, for quoting in a message: the whole sequence when
// the byte there starts a well-formed UTF-8 sequence, otherwise the single byte. Empty
// past the end of Source.
std::string_view CharacterAtLookahead();
