// How a fuzz target stops at a broken promise: it prints which promise and what was seen,
// and aborts, which libFuzzer takes as a finding and saves the input that caused it.
#pragma once

#include <string>
#include <string_view>

// Bytes outside printable ASCII, and the backslash, as \xNN, so that a report shows them.
std::string Printable(std::string_view bytes);

// Stops the run with `promise` and `details` (already printable) on standard error.
[[noreturn]] void BreakPromise(std::string_view promise, std::string_view details);

// Stops the run when `holds` is false.
inline void Require(bool holds, std::string_view promise, std::string_view details) {
    if (!holds) {
        BreakPromise(promise, details);
    }
}
