/*
 * Renders raw bytes as readable text and ends the process with a report on standard error.
 */
#include "tests/fuzz/broken_promise.h"

#include <cstdio>
#include <cstdlib>

std::string Printable(std::string_view bytes) {
    std::string text;
    for (const char c : bytes) {
        // Where char is signed, byte C3 would otherwise widen to FFFFFFC3 and no longer fit the
        // two-digit escape.
        const auto code = static_cast<unsigned char>(c);
        if (code >= 0x20 && code < 0x7F && c != '\\') {
            text.push_back(c);
        } else {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", code);
            text.append(escaped);
        }
    }
    return text;
}

void BreakPromise(std::string_view promise, std::string_view details) {
    std::fprintf(stderr, "\nBROKEN PROMISE: %.*s\n%.*s\n", static_cast<int>(promise.size()),
                 promise.data(), static_cast<int>(details.size()), details.data());
    std::abort();
}
