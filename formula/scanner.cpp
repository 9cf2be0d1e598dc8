/*
 * Character matching, error recording and quoting all work on the calling thread's scan state,
 * while the count reader and the UTF-8 check see only what they are passed. A failed match runs
 * from MatchChar through ReportExpected to ReportError, which sets Failed; MatchChar and NextChar
 * then leave the position alone. That position therefore still marks the error when a caller reads
 * it.
 */
#include "formula/scanner.h"

#include <algorithm>

thread_local TScanState ScanState;
constinit thread_local TScanState* ThisThreadsScanState = nullptr;

TScanState& BindScanState() {
    ThisThreadsScanState = &ScanState;
    return ScanState;
}

void ReportError(std::string_view message) {
    CurrentScanState().Failed = 1;
    CurrentScanState().ErrorText.assign("Reason: ");
    CurrentScanState().ErrorText.append(message);
    CurrentScanState().ErrorText.push_back('!');
}

void ReportExpected(std::string_view what) {
    std::string message(what);
    message.append(" Expected");
    ReportError(message);
}

void MatchChar(char c) {
    if (CurrentScanState().Failed != 0) {
        return;
    }
    if (CurrentScanState().Lookahead == c) {
        NextChar();
        return;
    }
    // The array has no closing NUL, so its size goes with it. A missing ')' ends up as "Reason:
    // ')' Expected!".
    const char quoted[] = {'\'', c, '\''};
    ReportExpected(std::string_view(quoted, sizeof quoted));
}

CountReading ReadRestOfCount(const char* cursor, double value) {
    while (IsDecimalDigit(*cursor)) {
        const int digit = *cursor - '0';
        value = value * 10.0 + digit;
        ++cursor;
    }
    if (*cursor != '.') {
        return {value, cursor};
    }
    // The full stop is consumed even when no digit follows, so "2." reads as 2.
    ++cursor;
    double scale = 0.1;
    while (IsDecimalDigit(*cursor)) {
        const int digit = *cursor - '0';
        // With 12 read before ".34", this gives 12 + 3 x 0.1, then adds 4 x 0.01. The scale is
        // itself rounded at each step, so regrouping the arithmetic could change the last bits.
        value = digit * scale + value;
        scale = scale * 0.1;
        ++cursor;
    }
    return {value, cursor};
}

namespace {

// Length of the well-formed UTF-8 sequence at the start of `bytes`, or 0 when there is none
// (a stray continuation byte, an overlong form, a surrogate, a value past U+10FFFF, or a
// sequence cut short).
std::size_t WellFormedUtf8Length(std::string_view bytes) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead < 0x80) {
        return 1;
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // The second byte's range depends on the lead: after E0 it starts at A0, which shuts out
        // overlong forms, and after ED it ends at 9F, which shuts out surrogates.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The size test must come first, since it keeps byte(1) from reading past a truncated
    // sequence.
    if (bytes.size() < length || byte(1) < low || byte(1) > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (byte(i) < 0x80 || byte(i) > 0xBF) {
            return 0;
        }
    }
    return length;
}

} // namespace

std::size_t CharacterLength(std::string_view bytes) {
    return std::max<std::size_t>(WellFormedUtf8Length(bytes), 1);
}

std::string_view CharacterAtLookahead() {
    const auto length = static_cast<std::int64_t>(CurrentScanState().Source.size());
    // At position 0 the subtraction below would wrap to a huge index and substr would throw.
    if (CurrentScanState().Position < 1 || CurrentScanState().Position > length) {
        return {};
    }
    const std::string_view rest =
        std::string_view(CurrentScanState().Source)
            .substr(static_cast<std::size_t>(CurrentScanState().Position - 1));
    return rest.substr(0, CharacterLength(rest));
}
